// The places where programs and shortcuts live, listed once at start-up for the system stage
// of every search.
#pragma once

#include <string>
#include <vector>

// Where a special folder is: true with its path for a CSIDL id, as SHGetSpecialFolderPathW
// answers (without creating it); false when it has none.
using SpecialFolderSource = bool (*)(int csidl, std::wstring* path);

// The shell's answer, which the program uses.
bool ShellSpecialFolder(int csidl, std::wstring* path);

// The entries of the Windows folder, the system folders and the desktop (not entered), then
// the two start menus (entered), as UTF-8 full paths. A folder that two ids name is listed
// once, and no path is listed twice.
std::vector<std::string> ListSystemFolders(SpecialFolderSource source);
