#pragma once

namespace SkinUI {

// Result codes of the skin zip reader. Every entry point returns one of these; openers
// return a null handle instead. The values are fixed: loaders compare against them.
typedef unsigned long ZipResult;

const ZipResult ZIP_OK = 0;
const ZipResult ZIP_CANNOT_OPEN = 0x200;  // file not opened, or no readable directory
const ZipResult ZIP_NOT_FOUND = 0x500;
const ZipResult ZIP_MORE_DATA = 0x600;       // buffer full: call again with the same index
const ZipResult ZIP_CORRUPT_HEADER = 0x700;  // local header disagrees with the directory
const ZipResult ZIP_EXTRA_FIELD_FAILED = 0x800;
const ZipResult ZIP_BAD_PASSWORD = 0x1000;
const ZipResult ZIP_BAD_ARGUMENT = 0x10000;
const ZipResult ZIP_WRONG_HANDLE_KIND = 0x80000;
const ZipResult ZIP_ALREADY_OPEN = 0x1000000;
const ZipResult ZIP_INFLATE_FAILED = 0x5000000;

}  // namespace SkinUI
