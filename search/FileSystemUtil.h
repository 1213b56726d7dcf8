// Directory creation, file size and directory walking.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Creates every missing folder of a UTF-8 path, outermost first; true when it exists at the end.
bool MakeDirectories(const std::string& path);

// Size in bytes of a file named by a narrow path; 0 when it cannot be examined.
uint64_t FileSize(const std::string& path);

// Appends the UTF-8 full path of every entry of the folder, in the file system's order. With
// `recursive`, a folder's contents come before the folder's own path.
void ListDirectory(const std::wstring& folder, std::vector<std::string>* out, bool recursive);
