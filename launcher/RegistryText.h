// Text values of the registry, read within the bytes the value holds.
#pragma once

#include <windows.h>

#include <string>

// Reads the REG_SZ value `name` of root\keyPath. The registry keeps a value's bytes as they
// were written: a terminator may be missing, the size may be odd, and a NUL may stand inside.
// The text is the value's whole characters up to its first NUL. False, with `text` empty,
// when the key or the value is missing or the value is of another type.
bool ReadRegistryText(HKEY root, const std::wstring& keyPath, const wchar_t* name, std::wstring& text);
