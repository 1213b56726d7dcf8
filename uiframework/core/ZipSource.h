#pragma once

#include <windows.h>

#include "ZipResult.h"

namespace SkinUI {

// Source kinds: what the "source" pointer handed to OpenZip / ZipSourceOpen is.
const int ZIP_SOURCE_FILE_NAME = 2;  // a terminated UTF-16 path
const int ZIP_SOURCE_MEMORY = 3;     // a block of bytes that outlives the archive handle

// The bytes of an archive: a file on disk or a block in memory. minizip reads the archive
// only through the ZipSource* functions, so both sources behave alike.
struct ZipSource
{
    bool isFile;
    bool seekable;
    HANDLE file;
    bool error;       // a file read failed
    LONGLONG base;    // file position at opening; archive offsets count from it
    bool ownsHandle;  // close the handle with the source
    const BYTE* memory;
    DWORD memorySize;
    ULONGLONG memoryPosition;  // 64-bit: a corrupt directory may ask for any offset
};

// Seek origins, as stdio and minizip number them.
const int ZIP_SEEK_SET = 0;
const int ZIP_SEEK_CUR = 1;
const int ZIP_SEEK_END = 2;

// Seek failures (errno numbers, as the C runtime would report them).
const int ZIP_SEEK_BAD_ORIGIN = 19;
const int ZIP_SEEK_BAD_POSITION = 22;
const int ZIP_SEEK_NOT_SEEKABLE = 29;

// Opens a file (read access, shared reading, existing file only) or a memory block.
// ZIP_CANNOT_OPEN when the file cannot be opened, ZIP_BAD_ARGUMENT for an unknown kind and
// for a null block that claims a size.
ZipResult ZipSourceOpen(ZipSource& source, const void* data, DWORD size, int kind);
// Reads up to count elements; returns the number of whole elements read.
DWORD ZipSourceRead(ZipSource& source, void* buffer, DWORD elementSize, DWORD count);
// 0 on success, else one of the ZIP_SEEK_* failures.
int ZipSourceSeek(ZipSource& source, LONGLONG offset, int origin);
// Position relative to the base; 0 for a file that cannot seek.
LONGLONG ZipSourceTell(ZipSource& source);
void ZipSourceClose(ZipSource& source);

}  // namespace SkinUI
