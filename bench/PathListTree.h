// A volume made from a list of full paths, for benchmarking on a real tree's names.
#pragma once

#include <cstddef>
#include <string>

class CEmulatedVolume;

// Reads UTF-8 paths, one per line ("C:\a\b.txt" or "/a/b.txt"; a drive prefix is dropped,
// "\" and "/" both separate), and adds every entry, the folders on the way implied. Returns
// the number of entries added; false when the file cannot be read.
bool BuildTreeFromPathList(CEmulatedVolume& volume, const std::wstring& listFile, size_t* entries);
