#pragma once

namespace SkinUI {

// A new ANSI copy (system code page) of a wide text, for the zip reader's password.
// The caller frees it with delete[]. Null for a null text.
char* WideToAnsi(const wchar_t* text);

}  // namespace SkinUI
