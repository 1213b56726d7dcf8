// The parts of a Windows path, taken on the text alone (nothing is looked up on disk).
#pragma once

#include <string>

// The text before the last backslash; empty when there is none.
std::string DirectoryPart(const std::string& path);
std::wstring DirectoryPartWide(const std::wstring& path);

// The text after the last backslash; when that is empty (C:\), the text before the first colon.
std::string FileNamePart(const std::string& path);
std::wstring FileNamePartWide(const std::wstring& path);

// The text after the last dot, letter case kept; empty without a dot.
std::string ExtensionPart(const std::string& path);
std::wstring ExtensionPartWide(const std::wstring& path);
