#pragma once

#include <windows.h>

#include "ZipResult.h"
#include "ZipSource.h"

namespace SkinUI {

// One item of an archive as the caller sees it. For the query of index -1 the index holds
// the number of items and everything else is empty.
struct ZipEntry
{
    int index;
    wchar_t name[MAX_PATH];  // "/" separated, cleaned so it cannot leave a target folder
    DWORD attributes;        // FILE_ATTRIBUTE_* bits
    FILETIME accessTime;     // UTC
    FILETIME creationTime;
    FILETIME modificationTime;
    DWORD compressedSize;
    DWORD unpackedSize;
};

class CZipReader;

// What the openers hand out. The kind is checked at every entry point, so a stray pointer
// of another kind fails cleanly instead of being taken for a reader.
struct ZipHandle
{
    DWORD kind;
    CZipReader* reader;
};
typedef ZipHandle* HZIP;

const DWORD ZIP_HANDLE_READER = 1;
const int ZIP_TARGET_MEMORY = 3;

// The framework's layer over minizip: minizip walks the directory, reads local headers,
// inflates and decrypts; this class adds the byte source, item lookup by name, cleaned
// names, times and attributes, and extraction in several calls. UI thread only.
class CZipReader
{
public:
    explicit CZipReader(const char* password);
    ~CZipReader();

    ZipResult OpenSource(const void* source, DWORD size, int sourceKind);
    ZipResult Close();
    ZipResult FindItem(const wchar_t* name, bool ignoreCase, int* index, ZipEntry* entry);
    ZipResult GetItemInfo(int index, ZipEntry* entry);
    ZipResult ExtractItem(int index, void* target, DWORD size, int targetKind);

private:
    CZipReader(const CZipReader&);
    CZipReader& operator=(const CZipReader&);

    bool MoveToItem(int index);
    void CloseOpenItem();
    ZipResult OpenItemForReading(int index);
    ZipResult ReadLocalExtraField(BYTE** field, int* size);
    // `checkByte`: ZipPasswordCheckByte of the open item's directory fields.
    bool PasswordFitsOpenItem(unsigned char checkByte);

    void* m_archive;  // minizip's unzFile
    int m_openItem;   // item open for streaming extraction, -1 none
    bool m_openItemEncrypted;
    ZipEntry m_cachedEntry;
    int m_cachedIndex;  // -1 none
    char* m_password;   // owned ANSI copy, null when none was given
    ZipSource m_source;
    bool m_sourceOpen;
    int m_itemCount;
    int m_currentItem;  // where minizip stands, so later items are reached by walking on
};

HZIP OpenZipFile(const wchar_t* fileName, const char* password);
// The memory must stay valid until the handle is closed. A null block with a size is refused.
HZIP OpenZipFromMemory(const void* data, DWORD size, const char* password);
HZIP OpenZip(const void* source, DWORD size, int sourceKind, const char* password);
ZipResult CloseZip(HZIP zip);

ZipResult FindZipItem(HZIP zip, const wchar_t* name, bool ignoreCase, int* index, ZipEntry* entry);
ZipResult GetZipItem(HZIP zip, int index, ZipEntry* entry);
// Fills the buffer with the item's next bytes. ZIP_OK at the end of the item, ZIP_MORE_DATA
// when the buffer is full and more remains (call again with the same index).
ZipResult UnzipItemToMemory(HZIP zip, int index, void* buffer, DWORD size);
ZipResult UnzipItem(HZIP zip, int index, void* target, DWORD size, int targetKind);

// A DOS date and time taken as local time, converted to UTC.
FILETIME ZipDosTimeToFileTime(WORD dosDate, WORD dosTime);
FILETIME ZipUnixTimeToFileTime(DWORD unixTime);

// Drops drive prefixes, leading separators and parent steps so the name stays inside
// whatever folder it is extracted to. Works in place.
void ZipSanitizeItemName(wchar_t* name);

}  // namespace SkinUI
