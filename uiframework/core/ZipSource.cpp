/*
 * Presents a file or a memory block as one seekable byte stream with stdio-style read, seek and
 * tell. File positions count from the position the file had when it was opened. Memory positions
 * are 64-bit and may be moved past the block's end, after which reads return nothing.
 * ZipSourceOpen must run first, and ZipSourceClose releases only a handle the source owns.
 */
#include "ZipSource.h"

#include <climits>

namespace SkinUI {

ZipResult ZipSourceOpen(ZipSource& source, const void* data, DWORD size, int kind)
{
    // Zeroing first leaves nothing from an earlier use, and the file handle is marked invalid for
    // ZipSourceClose.
    ZeroMemory(&source, sizeof(source));
    source.file = INVALID_HANDLE_VALUE;
    if (kind == ZIP_SOURCE_MEMORY) {
        // A failed LockResource hands over null with the resource's size: refuse it here
        // rather than fault at the first read.
        if (data == NULL && size != 0)
            return ZIP_BAD_ARGUMENT;
        source.memory = static_cast<const BYTE*>(data);
        source.memorySize = size;
        return ZIP_OK;
    }
    if (kind != ZIP_SOURCE_FILE_NAME || data == NULL)
        return ZIP_BAD_ARGUMENT;

    HANDLE file = CreateFileW(static_cast<const wchar_t*>(data), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return ZIP_CANNOT_OPEN;
    source.isFile = true;
    source.file = file;
    source.ownsHandle = true;
    LARGE_INTEGER zero = {}, here = {};
    // A zero-length move tests whether the file can seek and also reads the current position,
    // which becomes the base.
    source.seekable = SetFilePointerEx(file, zero, &here, FILE_CURRENT) != FALSE;
    source.base = source.seekable ? here.QuadPart : 0;
    return ZIP_OK;
}

DWORD ZipSourceRead(ZipSource& source, void* buffer, DWORD elementSize, DWORD count)
{
    if (elementSize == 0 || count == 0)
        return 0;
    // The product is taken in 64 bits so that it cannot wrap.
    ULONGLONG wanted = static_cast<ULONGLONG>(elementSize) * count;
    if (source.isFile) {
        if (wanted > 0xFFFFFFFFull)
            wanted = 0xFFFFFFFFull - 0xFFFFFFFFull % elementSize;
        DWORD got = 0;
        if (!ReadFile(source.file, buffer, static_cast<DWORD>(wanted), &got, NULL))
            source.error = true;
        // A trailing partial element is read but not counted.
        return got / elementSize;
    }
    if (source.memoryPosition >= source.memorySize)
        return 0;
    ULONGLONG left = source.memorySize - source.memoryPosition;
    // E.g. 10 bytes left, 4-byte elements and 12 bytes wanted copies 8 bytes and returns 2.
    if (wanted > left)
        wanted = left - left % elementSize;
    CopyMemory(buffer, source.memory + source.memoryPosition, static_cast<SIZE_T>(wanted));
    source.memoryPosition += wanted;
    return static_cast<DWORD>(wanted / elementSize);
}

int ZipSourceSeek(ZipSource& source, LONGLONG offset, int origin)
{
    if (source.isFile) {
        if (!source.seekable)
            return ZIP_SEEK_NOT_SEEKABLE;
        DWORD method;
        switch (origin) {
        case ZIP_SEEK_SET:
            method = FILE_BEGIN;
            // Only absolute seeks add the base; relative and end seeks use the file's own
            // positions.
            offset += source.base;
            break;
        case ZIP_SEEK_CUR:
            method = FILE_CURRENT;
            break;
        case ZIP_SEEK_END:
            method = FILE_END;
            break;
        default:
            return ZIP_SEEK_BAD_ORIGIN;
        }
        LARGE_INTEGER distance;
        distance.QuadPart = offset;
        return SetFilePointerEx(source.file, distance, NULL, method) ? 0 : ZIP_SEEK_BAD_POSITION;
    }
    LONGLONG from;
    switch (origin) {
    case ZIP_SEEK_SET:
        from = 0;
        break;
    case ZIP_SEEK_CUR:
        from = static_cast<LONGLONG>(source.memoryPosition);
        break;
    case ZIP_SEEK_END:
        from = source.memorySize;
        break;
    default:
        return ZIP_SEEK_BAD_ORIGIN;
    }
    // Offsets come from the archive itself; keep the sum from wrapping.
    if ((offset > 0 && from > LLONG_MAX - offset) || from + offset < 0)
        return ZIP_SEEK_BAD_POSITION;
    source.memoryPosition = static_cast<ULONGLONG>(from + offset);
    return 0;
}

LONGLONG ZipSourceTell(ZipSource& source)
{
    if (!source.isFile)
        return static_cast<LONGLONG>(source.memoryPosition);
    // A file that cannot seek reports position 0 rather than failing.
    if (!source.seekable)
        return 0;
    LARGE_INTEGER zero = {}, here = {};
    if (!SetFilePointerEx(source.file, zero, &here, FILE_CURRENT))
        return 0;
    return here.QuadPart - source.base;
}

void ZipSourceClose(ZipSource& source)
{
    // Only a handle the source opened itself is closed.
    if (source.isFile && source.ownsHandle && source.file != INVALID_HANDLE_VALUE)
        CloseHandle(source.file);
    source.file = INVALID_HANDLE_VALUE;
    source.isFile = false;
    source.memory = NULL;
    source.memorySize = 0;
    source.memoryPosition = 0;
}

}  // namespace SkinUI
