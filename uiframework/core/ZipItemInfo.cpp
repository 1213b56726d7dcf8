// Item information: what a directory record says about an item, in the caller's terms
// (cleaned UTF-16 name, file-attribute bits, UTC times).
#include "ZipReader.h"

#include <new>
#include <string.h>

#include "unzip.h"

namespace SkinUI {

namespace {

bool IsSeparator(wchar_t ch)
{
    return ch == L'\\' || ch == L'/';
}

void DropPrefix(wchar_t* name, size_t count)
{
    memmove(name, name + count, (wcslen(name + count) + 1) * sizeof(wchar_t));
}

// Hosts whose external attributes carry DOS bits in their low byte: MS-DOS/FAT, the
// classic Macintosh port, NTFS-era tools and VFAT (the "version made by" high byte).
bool HostKeepsDosAttributes(unsigned host)
{
    return host == 0 || host == 7 || host == 11 || host == 14;
}

DWORD AttributesOf(const unz_file_info64& info)
{
    const unsigned host = (info.version >> 8) & 0xFF;
    if (HostKeepsDosAttributes(host)) {
        const DWORD kDosBits = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                               FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_ARCHIVE;
        return info.external_fa & kDosBits;
    }
    // Unix-like hosts keep the mode in the high half: S_IFDIR is bit 30, owner-write bit 23.
    const uLong kUnixDirectory = 1UL << 30, kUnixOwnerWrite = 1UL << 23;
    DWORD attributes = FILE_ATTRIBUTE_ARCHIVE;
    if (info.external_fa & kUnixDirectory)
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if (!(info.external_fa & kUnixOwnerWrite))
        attributes |= FILE_ATTRIBUTE_READONLY;
    return attributes;
}

WORD ReadLittleEndian16(const BYTE* p)
{
    return static_cast<WORD>(p[0] | (p[1] << 8));
}

DWORD ReadLittleEndian32(const BYTE* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24);
}

// The local extra field is a run of blocks: 2-byte id, 2-byte data size, data. The first
// "UT" (extended timestamp) block carries a flag byte, then a 32-bit Unix time for each
// flag set, in the order modification (bit 0), access (bit 1), creation (bit 2).
void ApplyExtendedTimestamp(const BYTE* field, int size, ZipEntry& entry)
{
    const WORD kExtendedTimestamp = 0x5455;  // "UT"
    int pos = 0;
    while (size - pos >= 5) {
        const WORD id = ReadLittleEndian16(field + pos);
        const int blockSize = ReadLittleEndian16(field + pos + 2);
        if (id == kExtendedTimestamp) {
            const int blockEnd = (pos + 4 + blockSize < size) ? pos + 4 + blockSize : size;
            const BYTE flags = field[pos + 4];
            int at = pos + 5;
            FILETIME* targets[3] = {&entry.modificationTime, &entry.accessTime, &entry.creationTime};
            for (int bit = 0; bit < 3; ++bit) {
                if (!(flags & (1 << bit)))
                    continue;
                if (blockEnd - at < 4)
                    break;
                *targets[bit] = ZipUnixTimeToFileTime(ReadLittleEndian32(field + at));
                at += 4;
            }
            return;
        }
        if (pos + 4 + blockSize >= size)
            return;
        pos += 4 + blockSize;
    }
}

}  // namespace

FILETIME ZipDosTimeToFileTime(WORD dosDate, WORD dosTime)
{
    FILETIME local = {}, utc = {};
    if (DosDateTimeToFileTime(dosDate, dosTime, &local))
        LocalFileTimeToFileTime(&local, &utc);
    return utc;
}

FILETIME ZipUnixTimeToFileTime(DWORD unixTime)
{
    // 100-ns intervals between 1601-01-01 and 1970-01-01.
    const ULONGLONG kUnixEpochAsFileTime = 116444736000000000ULL;
    ULARGE_INTEGER value;
    value.QuadPart = static_cast<ULONGLONG>(unixTime) * 10000000ULL + kUnixEpochAsFileTime;
    FILETIME result;
    result.dwLowDateTime = value.LowPart;
    result.dwHighDateTime = value.HighPart;
    return result;
}

void ZipSanitizeItemName(wchar_t* name)
{
    for (bool changed = true; changed;) {
        changed = false;
        if (name[0] != L'\0' && name[1] == L':') {
            DropPrefix(name, 2);
            changed = true;
        }
        if (IsSeparator(name[0])) {
            DropPrefix(name, 1);
            changed = true;
        }
        // A leading parent step ("../x", "..\x", or ".." alone) would climb as well as an
        // embedded one.
        if (name[0] == L'.' && name[1] == L'.' && (name[2] == L'\0' || IsSeparator(name[2]))) {
            DropPrefix(name, name[2] == L'\0' ? 2 : 3);
            changed = true;
        }
        for (size_t i = 0; name[i] != L'\0' && name[i + 1] != L'\0' && name[i + 2] != L'\0'; ++i) {
            if (IsSeparator(name[i]) && name[i + 1] == L'.' && name[i + 2] == L'.' && IsSeparator(name[i + 3])) {
                DropPrefix(name, i + 4);
                changed = true;
                break;
            }
        }
    }
}

ZipResult CZipReader::ReadLocalExtraField(BYTE** field, int* size)
{
    unzFile archive = static_cast<unzFile>(m_archive);
    *field = NULL;
    *size = 0;
    // Opening raw checks the local header against the directory without inflating or
    // decrypting anything.
    if (unzOpenCurrentFile2(archive, NULL, NULL, 1) != UNZ_OK) {
        unzCloseCurrentFile(archive);
        return ZIP_CORRUPT_HEADER;
    }
    ZipResult result = ZIP_OK;
    int wanted = unzGetLocalExtrafield(archive, NULL, 0);
    if (wanted > 0) {
        *field = new (std::nothrow) BYTE[wanted];
        if (*field == NULL || unzGetLocalExtrafield(archive, *field, wanted) != wanted) {
            delete[] * field;
            *field = NULL;
            result = ZIP_EXTRA_FIELD_FAILED;
        } else {
            *size = wanted;
        }
    } else if (wanted < 0) {
        result = ZIP_EXTRA_FIELD_FAILED;
    }
    unzCloseCurrentFile(archive);
    return result;
}

ZipResult CZipReader::GetItemInfo(int index, ZipEntry* entry)
{
    if (entry == NULL || m_archive == NULL || index < -1 || index >= m_itemCount)
        return ZIP_BAD_ARGUMENT;
    CloseOpenItem();
    if (index == -1) {
        ZeroMemory(entry, sizeof(*entry));
        entry->index = m_itemCount;
        return ZIP_OK;
    }
    if (index == m_cachedIndex) {
        *entry = m_cachedEntry;
        return ZIP_OK;
    }

    unz_file_info64 info;
    char utf8Name[MAX_PATH];
    if (!MoveToItem(index) || unzGetCurrentFileInfo64(static_cast<unzFile>(m_archive), &info, utf8Name,
                                                      sizeof(utf8Name) - 1, NULL, 0, NULL, 0) != UNZ_OK)
        return ZIP_CANNOT_OPEN;
    // minizip terminates the name only when it fits with room to spare.
    utf8Name[info.size_filename < sizeof(utf8Name) - 1 ? info.size_filename : sizeof(utf8Name) - 1] = '\0';

    BYTE* extraField;
    int extraSize;
    ZipResult extraRead = ReadLocalExtraField(&extraField, &extraSize);
    if (extraRead != ZIP_OK)
        return extraRead;

    ZipEntry found;
    ZeroMemory(&found, sizeof(found));
    found.index = index;
    if (MultiByteToWideChar(CP_UTF8, 0, utf8Name, -1, found.name, MAX_PATH) == 0)
        found.name[0] = L'\0';
    ZipSanitizeItemName(found.name);
    found.attributes = AttributesOf(info);
    const FILETIME dosTime = ZipDosTimeToFileTime(HIWORD(info.dosDate), LOWORD(info.dosDate));
    found.accessTime = found.creationTime = found.modificationTime = dosTime;
    ApplyExtendedTimestamp(extraField, extraSize, found);
    delete[] extraField;
    found.compressedSize = static_cast<DWORD>(info.compressed_size);
    found.unpackedSize = static_cast<DWORD>(info.uncompressed_size);

    m_cachedEntry = found;
    m_cachedIndex = index;
    *entry = found;
    return ZIP_OK;
}

}  // namespace SkinUI
