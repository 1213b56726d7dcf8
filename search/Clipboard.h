#pragma once

#include <string>

// Puts UTF-8 text on the clipboard as CF_UNICODETEXT, so that any program reads it correctly
// whatever its code page. True on success.
bool CopyTextToClipboard(const std::string& utf8Text);
