/*
 * Reads zip archives from a file or a memory block by giving minizip I/O callbacks over a
 * ZipSource, so that minizip reads only through that source. OpenZip builds a CZipReader and wraps
 * it in a ZipHandle, and each free function checks the handle's kind before forwarding to the
 * reader. The reader records where minizip stands so that later items are reached by walking
 * forward. It keeps at most one item open, so one item can be extracted over several calls. After
 * minizip opens an encrypted item, the reader checks its header against the password itself.
 */
#include "ZipReader.h"

#include <climits>
#include <new>
#include <string.h>

#include "unzip.h"
#include "ZipPasswordCheck.h"

namespace SkinUI {

namespace {

// minizip reads the archive through these, over our byte source. The source belongs to
// the reader, which closes it itself; minizip's close request is therefore a no-op.
voidpf ZCALLBACK SourceOpen(voidpf opaque, const void*, int)
{
    // Returns the opaque pointer, which is &m_source, so every later callback receives the
    // ZipSource as its stream.
    return opaque;
}

uLong ZCALLBACK SourceRead(voidpf, voidpf stream, void* buffer, uLong size)
{
    // Element size 1 makes the count a byte count; fewer bytes come back at the end of the source.
    return ZipSourceRead(*static_cast<ZipSource*>(stream), buffer, 1, size);
}

// The reader never writes, and any write request reports nothing written.
uLong ZCALLBACK SourceWrite(voidpf, voidpf, const void*, uLong)
{
    return 0;
}

ZPOS64_T ZCALLBACK SourceTell(voidpf, voidpf stream)
{
    return static_cast<ZPOS64_T>(ZipSourceTell(*static_cast<ZipSource*>(stream)));
}

long ZCALLBACK SourceSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    // The origin passes through unchanged because the ZIP_SEEK_* values use minizip's numbering.
    return ZipSourceSeek(*static_cast<ZipSource*>(stream), static_cast<LONGLONG>(offset), origin);
}

int ZCALLBACK SourceClose(voidpf, voidpf)
{
    return 0;
}

int ZCALLBACK SourceError(voidpf, voidpf stream)
{
    // The flag is set by a failed file read in ZipSourceRead.
    return static_cast<ZipSource*>(stream)->error ? 1 : 0;
}

unzFile Archive(void* archive)
{
    return static_cast<unzFile>(archive);
}

// A failed allocation also yields null, so the reader then acts as if no password were given, and
// encrypted items report ZIP_BAD_PASSWORD.
char* CopyPassword(const char* password)
{
    if (password == NULL)
        return NULL;
    size_t size = strlen(password) + 1;
    char* copy = new (std::nothrow) char[size];
    if (copy == NULL)
        return NULL;
    memcpy(copy, password, size);
    return copy;
}

bool IsReadingHandle(HZIP zip, ZipResult* failure)
{
    // The failure code is written only when false is returned.
    if (zip == NULL) {
        *failure = ZIP_BAD_ARGUMENT;
        return false;
    }
    if (zip->kind != ZIP_HANDLE_READER) {
        *failure = ZIP_WRONG_HANDLE_KIND;
        return false;
    }
    return true;
}

}  // namespace

CZipReader::CZipReader(const char* password)
    : m_archive(NULL), m_openItem(-1), m_openItemEncrypted(false), m_cachedIndex(-1),
      m_password(CopyPassword(password)), m_sourceOpen(false), m_itemCount(0), m_currentItem(-1)
{
    // The zeroed source has isFile false, so nothing is taken for a file handle before OpenSource
    // runs.
    ZeroMemory(&m_cachedEntry, sizeof(m_cachedEntry));
    ZeroMemory(&m_source, sizeof(m_source));
}

CZipReader::~CZipReader()
{
    Close();
    if (m_password != NULL) {
        // The copy is wiped before it is freed; strlen stops at the terminator, so the terminator
        // itself is not cleared.
        SecureZeroMemory(m_password, strlen(m_password));
        delete[] m_password;
    }
}

ZipResult CZipReader::OpenSource(const void* source, DWORD size, int sourceKind)
{
    // A reader opens one source only; Close must run before it can open another.
    if (m_archive != NULL || m_openItem != -1)
        return ZIP_ALREADY_OPEN;
    ZipResult opened = ZipSourceOpen(m_source, source, size, sourceKind);
    if (opened != ZIP_OK)
        return opened;
    // The flag is set before minizip is involved, so the Close on failure below still releases the
    // file handle.
    m_sourceOpen = true;

    zlib_filefunc64_def io;
    io.zopen64_file = SourceOpen;
    io.zread_file = SourceRead;
    io.zwrite_file = SourceWrite;
    io.ztell64_file = SourceTell;
    io.zseek64_file = SourceSeek;
    io.zclose_file = SourceClose;
    io.zerror_file = SourceError;
    io.opaque = &m_source;
    // &m_source is passed as the "path", and SourceOpen hands it back as the stream.
    unzFile archive = unzOpen2_64(&m_source, &io);
    unz_global_info64 global;
    if (archive == NULL || unzGetGlobalInfo64(archive, &global) != UNZ_OK) {
        if (archive != NULL)
            unzClose(archive);
        // Close resets counters and closes the source; the minizip handle was closed just above
        // because m_archive is not yet set.
        Close();
        return ZIP_CANNOT_OPEN;
    }
    m_archive = archive;
    // E.g. 3,000,000,000 recorded entries are reported as INT_MAX.
    m_itemCount = global.number_entry > INT_MAX ? INT_MAX : static_cast<int>(global.number_entry);
    m_currentItem = -1;
    m_cachedIndex = -1;
    return ZIP_OK;
}

ZipResult CZipReader::Close()
{
    // Any open item is closed first, while the archive handle it needs still exists.
    CloseOpenItem();
    int closed = UNZ_OK;
    if (m_archive != NULL)
        closed = unzClose(Archive(m_archive));
    m_archive = NULL;
    // The source is closed even when unzClose failed, and the state is reset whatever the result.
    if (m_sourceOpen)
        ZipSourceClose(m_source);
    m_sourceOpen = false;
    m_itemCount = 0;
    m_currentItem = -1;
    m_cachedIndex = -1;
    return closed == UNZ_OK ? ZIP_OK : ZIP_CANNOT_OPEN;
}

void CZipReader::CloseOpenItem()
{
    if (m_openItem != -1)
        unzCloseCurrentFile(Archive(m_archive));
    m_openItem = -1;
}

bool CZipReader::MoveToItem(int index)
{
    unzFile archive = Archive(m_archive);
    // minizip walks only forward, so going back restarts at the first item. E.g. standing at 5 and
    // asking for 3 gives one restart and three steps; standing at 2 and asking for 7 gives five
    // steps.
    if (m_currentItem < 0 || index < m_currentItem) {
        m_currentItem = -1;
        if (unzGoToFirstFile(archive) != UNZ_OK)
            return false;
        m_currentItem = 0;
    }
    while (m_currentItem < index) {
        if (unzGoToNextFile(archive) != UNZ_OK) {
            // An unknown position forces a restart on the next call.
            m_currentItem = -1;
            return false;
        }
        ++m_currentItem;
    }
    return true;
}

ZipResult CZipReader::FindItem(const wchar_t* name, bool ignoreCase, int* index, ZipEntry* entry)
{
    // The outputs are reset first, so every failure leaves the index at -1.
    if (index != NULL)
        *index = -1;
    if (entry != NULL) {
        ZeroMemory(entry, sizeof(*entry));
        entry->index = -1;
    }
    if (name == NULL || m_archive == NULL)
        return ZIP_BAD_ARGUMENT;

    char utf8Name[MAX_PATH];
    // A name whose UTF-8 form does not fit MAX_PATH bytes fails the conversion and is reported as
    // not found.
    int converted = WideCharToMultiByte(CP_UTF8, 0, name, -1, utf8Name, sizeof(utf8Name), NULL, NULL);
    const int kCaseSensitive = 1, kCaseInsensitive = 2;
    unz64_file_pos position;
    if (converted == 0 ||
        unzLocateFile(Archive(m_archive), utf8Name, ignoreCase ? kCaseInsensitive : kCaseSensitive) != UNZ_OK ||
        unzGetFilePos64(Archive(m_archive), &position) != UNZ_OK)
        return ZIP_NOT_FOUND;

    CloseOpenItem();
    // The located item's number keeps m_currentItem in step with minizip, so MoveToItem can walk
    // on from here.
    m_currentItem = static_cast<int>(position.num_of_file);
    if (index != NULL)
        *index = m_currentItem;
    if (entry != NULL)
        return GetItemInfo(m_currentItem, entry);
    return ZIP_OK;
}

bool CZipReader::PasswordFitsOpenItem(unsigned char checkByte)
{
    // minizip has read past the encryption header already: look at it ourselves.
    const LONGLONG kHeaderSize = 12;
    // The data stream starts right after the header. E.g. a stream position of 1000 puts the
    // header at 988.
    LONGLONG header = static_cast<LONGLONG>(unzGetCurrentFileZStreamPos64(Archive(m_archive))) - kHeaderSize;
    unsigned char bytes[kHeaderSize];
    // This reads through the source directly; a seek or short-read failure counts as a wrong
    // password.
    if (header < 0 || ZipSourceSeek(m_source, header, ZIP_SEEK_SET) != 0 ||
        ZipSourceRead(m_source, bytes, 1, kHeaderSize) != kHeaderSize)
        return false;
    return ZipPasswordMatches(m_password, bytes, checkByte);
}

ZipResult CZipReader::OpenItemForReading(int index)
{
    unzFile archive = Archive(m_archive);
    unz_file_info64 info;
    if (!MoveToItem(index) || unzGetCurrentFileInfo64(archive, &info, NULL, 0, NULL, 0, NULL, 0) != UNZ_OK)
        return ZIP_CANNOT_OPEN;
    const uLong kStored = 0, kEncrypted = 0x01;
    // Only stored and deflated items can be read.
    if (info.compression_method != kStored && info.compression_method != Z_DEFLATED)
        return ZIP_INFLATE_FAILED;
    bool encrypted = (info.flag & kEncrypted) != 0;
    // An encrypted item with no password is refused before minizip opens it.
    if (encrypted && m_password == NULL)
        return ZIP_BAD_PASSWORD;
    // minizip decrypts whenever it is given a password, so only encrypted items get it.
    if (unzOpenCurrentFilePassword(archive, encrypted ? m_password : NULL) != UNZ_OK) {
        unzCloseCurrentFile(archive);
        return ZIP_CORRUPT_HEADER;
    }
    // The check byte comes from the directory entry; a mismatch closes the item again.
    if (encrypted && !PasswordFitsOpenItem(ZipPasswordCheckByte(info.flag, info.crc, info.dosDate))) {
        unzCloseCurrentFile(archive);
        return ZIP_BAD_PASSWORD;
    }
    m_openItem = index;
    m_openItemEncrypted = encrypted;
    return ZIP_OK;
}

ZipResult CZipReader::ExtractItem(int index, void* target, DWORD size, int targetKind)
{
    if (targetKind != ZIP_TARGET_MEMORY || (target == NULL && size != 0) || m_archive == NULL)
        return ZIP_BAD_ARGUMENT;
    // Only a call with the index of the open item continues it. A different index closes that item
    // and starts the new one from its first byte. A negative index closes it and fails.
    if (index < 0 || index != m_openItem) {
        CloseOpenItem();
        if (index < 0 || index >= m_itemCount)
            return ZIP_BAD_ARGUMENT;
        ZipResult opened = OpenItemForReading(index);
        if (opened != ZIP_OK)
            return opened;
    }

    // The header check lets about one wrong password in 256 through, and what such a
    // password decrypts is noise that inflating or the CRC rejects: for an encrypted item
    // bad data is the password's fault as far as anyone can tell.
    const ZipResult badData = m_openItemEncrypted ? ZIP_BAD_PASSWORD : ZIP_INFLATE_FAILED;
    unzFile archive = Archive(m_archive);
    // got is the number of bytes placed in the target, or negative on error.
    int got = unzReadCurrentFile(archive, target, size);
    if (got >= 0 && unzeof(archive) == 1) {
        // The whole item has been handed out: closing it is where minizip checks the CRC,
        // which catches damage that inflating alone lets through (stored items above all).
        m_openItem = -1;
        return unzCloseCurrentFile(archive) == UNZ_OK ? ZIP_OK : badData;
    }
    // Only a full buffer with data left returns ZIP_MORE_DATA. E.g. a 10-byte item read into
    // 4-byte buffers gives MORE_DATA, MORE_DATA, then 2 bytes and ZIP_OK.
    if (got < 1 || static_cast<DWORD>(got) < size) {
        // Nothing more, or the data stopped before the item's recorded size.
        CloseOpenItem();
        return badData;
    }
    return ZIP_MORE_DATA;
}

HZIP OpenZip(const void* source, DWORD size, int sourceKind, const char* password)
{
    CZipReader* reader = new (std::nothrow) CZipReader(password);
    HZIP zip = new (std::nothrow) ZipHandle;
    // On any failure both objects are freed; the reader's destructor closes whatever OpenSource
    // left open.
    if (reader == NULL || zip == NULL || reader->OpenSource(source, size, sourceKind) != ZIP_OK) {
        delete reader;
        delete zip;
        return NULL;
    }
    zip->kind = ZIP_HANDLE_READER;
    zip->reader = reader;
    return zip;
}

HZIP OpenZipFile(const wchar_t* fileName, const char* password)
{
    return OpenZip(fileName, 0, ZIP_SOURCE_FILE_NAME, password);
}

HZIP OpenZipFromMemory(const void* data, DWORD size, const char* password)
{
    return OpenZip(data, size, ZIP_SOURCE_MEMORY, password);
}

ZipResult CloseZip(HZIP zip)
{
    ZipResult failure;
    if (!IsReadingHandle(zip, &failure))
        return failure;
    ZipResult closed = zip->reader->Close();
    delete zip->reader;
    // The kind is cleared before the handle is freed.
    zip->kind = 0;
    delete zip;
    return closed;
}

ZipResult FindZipItem(HZIP zip, const wchar_t* name, bool ignoreCase, int* index, ZipEntry* entry)
{
    ZipResult failure;
    if (!IsReadingHandle(zip, &failure))
        return failure;
    return zip->reader->FindItem(name, ignoreCase, index, entry);
}

ZipResult GetZipItem(HZIP zip, int index, ZipEntry* entry)
{
    ZipResult failure;
    if (!IsReadingHandle(zip, &failure))
        return failure;
    return zip->reader->GetItemInfo(index, entry);
}

ZipResult UnzipItem(HZIP zip, int index, void* target, DWORD size, int targetKind)
{
    ZipResult failure;
    // Each entry point validates the handle in the same way before forwarding to the reader.
    if (!IsReadingHandle(zip, &failure))
        return failure;
    return zip->reader->ExtractItem(index, target, size, targetKind);
}

ZipResult UnzipItemToMemory(HZIP zip, int index, void* buffer, DWORD size)
{
    return UnzipItem(zip, index, buffer, size, ZIP_TARGET_MEMORY);
}

}  // namespace SkinUI
