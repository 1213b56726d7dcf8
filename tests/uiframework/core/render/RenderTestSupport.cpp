// Canvas, PNG writer and scratch folders for the render tests.

#include "RenderTestSupport.h"

#include "PaintManagerUI.h"

#include <stdlib.h>

namespace RenderTest {

namespace {

// Bit-at-a-time reflected CRC-32. Passing an earlier result as crc continues it across calls,
// because the value is inverted on entry and again on exit.
unsigned long Crc32(const unsigned char* data, size_t length, unsigned long crc = 0)
{
    crc = ~crc & 0xFFFFFFFFUL;
    for (size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320UL & (0UL - (crc & 1)));
    }
    return ~crc & 0xFFFFFFFFUL;
}

void PutBigEndian(std::string& out, unsigned long value)
{
    // PNG and zlib store multibyte integers most significant byte first.
    out += static_cast<char>((value >> 24) & 0xFF);
    out += static_cast<char>((value >> 16) & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
    out += static_cast<char>(value & 0xFF);
}

void PutChunk(std::string& out, const char* type, const std::string& data)
{
    PutBigEndian(out, static_cast<unsigned long>(data.size()));
    // The chunk CRC covers type and data but not the length, so type and data are joined into body
    // before hashing.
    std::string body(type, 4);
    body += data;
    out += body;
    PutBigEndian(out, Crc32(reinterpret_cast<const unsigned char*>(body.data()), body.size()));
}

// A zlib stream of stored blocks.
std::string StoredZlib(const std::string& raw)
{
    // Each stored block holds at most 65535 bytes. It starts with a final-block flag byte, then
    // its length and the one's complement of the length, both little-endian.
    std::string out("\x78\x01", 2);
    size_t offset = 0;
    // A do-while, so empty input still gets one empty final block.
    do {
        const size_t length = raw.size() - offset < 65535 ? raw.size() - offset : 65535;
        const bool last = offset + length == raw.size();
        out += static_cast<char>(last ? 1 : 0);
        out += static_cast<char>(length & 0xFF);
        out += static_cast<char>((length >> 8) & 0xFF);
        out += static_cast<char>(~length & 0xFF);
        out += static_cast<char>((~length >> 8) & 0xFF);
        out += raw.substr(offset, length);
        offset += length;
    } while (offset < raw.size());
    // The Adler-32 sums of the raw bytes, stored big-endian after the blocks as zlib requires.
    unsigned long a = 1, b = 0;
    for (size_t i = 0; i < raw.size(); ++i) {
        a = (a + static_cast<unsigned char>(raw[i])) % 65521;
        b = (b + a) % 65521;
    }
    PutBigEndian(out, (b << 16) | a);
    return out;
}

// Bits in deflate's order: fields from their lowest bit, Huffman codes from their highest.
class BitWriter
{
public:
    void Field(unsigned value, int bits)
    {
        for (int i = 0; i < bits; ++i)
            Bit((value >> i) & 1);
    }
    void Code(unsigned code, int bits)
    {
        for (int i = bits - 1; i >= 0; --i)
            Bit((code >> i) & 1);
    }
    // Pads a partial last byte with zero bits and resets the bit state. m_out is not cleared, so a
    // later call returns these bytes again followed by any new ones.
    std::string Finish()
    {
        if (m_used > 0)
            m_out += static_cast<char>(m_byte);
        m_byte = 0;
        m_used = 0;
        return m_out;
    }

private:
    void Bit(unsigned bit)
    {
        // Each byte fills from its lowest bit upward.
        m_byte |= bit << m_used;
        if (++m_used == 8) {
            m_out += static_cast<char>(m_byte);
            m_byte = 0;
            m_used = 0;
        }
    }
    std::string m_out;
    unsigned m_byte = 0;
    int m_used = 0;
};

// One fixed-code deflate block of `count` zero bytes: a literal, then copies of 258 bytes
// from one byte back (13 bits each), so even hundreds of megabytes take little room.
std::string DeflateZeros(size_t count)
{
    BitWriter bits;
    bits.Field(1, 1);  // last block
    bits.Field(1, 2);  // fixed codes
    size_t left = count;
    if (left > 0) {
        // The first zero must be a literal so the distance-1 copies have a byte to repeat.
        bits.Code(0x30, 8);  // literal 0
        --left;
    }
    // Example: 600 zeros become 1 literal, two 258-byte copies (516 bytes), and 83 trailing
    // literals.
    for (; left >= 258; left -= 258) {
        bits.Code(0xC5, 8);  // length 258
        bits.Code(0, 5);     // distance 1
    }
    for (; left > 0; --left)
        bits.Code(0x30, 8);
    bits.Code(0, 7);  // end of block
    return bits.Finish();
}

// Table-driven CRC-32 of count zero bytes without allocating them. It gives the same value Crc32
// would, so a ZIP header can carry the checksum of data too large to build; the table is rebuilt
// on each call.
unsigned long Crc32OfZeros(size_t count)
{
    unsigned long table[256];
    for (unsigned long n = 0; n < 256; ++n) {
        unsigned long c = n;
        for (int bit = 0; bit < 8; ++bit)
            c = (c >> 1) ^ (0xEDB88320UL & (0UL - (c & 1)));
        table[n] = c;
    }
    unsigned long crc = 0xFFFFFFFFUL;
    for (size_t i = 0; i < count; ++i)
        crc = table[crc & 0xFF] ^ (crc >> 8);
    return ~crc & 0xFFFFFFFFUL;
}

void PutLittleEndian(std::string& out, unsigned long value, int bytes)
{
    // Writes the low `bytes` bytes of value, least significant first, as ZIP fields require.
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The signature and header of a PNG of 8-bit RGBA pixels.
std::string PngStart(int width, int height)
{
    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    PutBigEndian(header, static_cast<unsigned long>(width));
    PutBigEndian(header, static_cast<unsigned long>(height));
    header += std::string("\x08\x06\x00\x00\x00", 5);
    PutChunk(out, "IHDR", header);
    return out;
}

}  // namespace

std::string MakeBlankPng(int width, int height)
{
    std::string out = PngStart(width, height);
    // Every row is its filter byte 0 and zero pixels: the whole raw stream is zeros.
    const size_t rawSize = static_cast<size_t>(height) * (1 + static_cast<size_t>(width) * 4);
    std::string zlib("\x78\x01", 2);
    zlib += DeflateZeros(rawSize);
    // For all-zero data the Adler-32 low sum stays 1, and the high sum grows by 1 per byte, giving
    // rawSize mod 65521.
    PutBigEndian(zlib, (static_cast<unsigned long>(rawSize % 65521) << 16) | 1);
    PutChunk(out, "IDAT", zlib);
    PutChunk(out, "IEND", std::string());
    return out;
}

std::string MakeZipOfZeros(const std::string& name, size_t count)
{
    // The archive holds one local header with the deflated zeros, one central directory entry
    // pointing at offset 0, and an end record counting one entry.
    const std::string data = DeflateZeros(count);
    const unsigned long crc = Crc32OfZeros(count);
    std::string zip;
    PutLittleEndian(zip, 0x04034b50, 4);
    PutLittleEndian(zip, 20, 2);    // version needed
    PutLittleEndian(zip, 0, 2);     // flags
    PutLittleEndian(zip, 8, 2);     // deflated
    PutLittleEndian(zip, 0, 2);     // time
    PutLittleEndian(zip, 0x21, 2);  // date: 1980-01-01
    PutLittleEndian(zip, crc, 4);
    PutLittleEndian(zip, static_cast<unsigned long>(data.size()), 4);
    PutLittleEndian(zip, static_cast<unsigned long>(count), 4);
    PutLittleEndian(zip, static_cast<unsigned long>(name.size()), 2);
    PutLittleEndian(zip, 0, 2);
    zip += name;
    zip += data;
    // The end record needs the directory's start offset and its length, so the start is noted
    // here.
    const size_t directoryStart = zip.size();
    PutLittleEndian(zip, 0x02014b50, 4);
    PutLittleEndian(zip, 20, 2);
    PutLittleEndian(zip, 20, 2);
    PutLittleEndian(zip, 0, 2);
    PutLittleEndian(zip, 8, 2);
    PutLittleEndian(zip, 0, 2);
    PutLittleEndian(zip, 0x21, 2);
    PutLittleEndian(zip, crc, 4);
    PutLittleEndian(zip, static_cast<unsigned long>(data.size()), 4);
    PutLittleEndian(zip, static_cast<unsigned long>(count), 4);
    PutLittleEndian(zip, static_cast<unsigned long>(name.size()), 2);
    PutLittleEndian(zip, 0, 2);     // extra
    PutLittleEndian(zip, 0, 2);     // comment
    PutLittleEndian(zip, 0, 2);     // disk
    PutLittleEndian(zip, 0, 2);     // internal attributes
    PutLittleEndian(zip, 0x20, 4);  // archive
    PutLittleEndian(zip, 0, 4);     // local header offset
    zip += name;
    const size_t directorySize = zip.size() - directoryStart;
    PutLittleEndian(zip, 0x06054b50, 4);
    PutLittleEndian(zip, 0, 2);
    PutLittleEndian(zip, 0, 2);
    // One entry on this disk and one in total.
    PutLittleEndian(zip, 1, 2);
    PutLittleEndian(zip, 1, 2);
    PutLittleEndian(zip, static_cast<unsigned long>(directorySize), 4);
    PutLittleEndian(zip, static_cast<unsigned long>(directoryStart), 4);
    PutLittleEndian(zip, 0, 2);
    return zip;
}

Canvas::Canvas(int width, int height, DWORD fill)
    : m_dc(CreateCompatibleDC(NULL)), m_bitmap(NULL), m_old(NULL), m_pixels(NULL), m_width(width), m_height(height)
{
    BITMAPINFO info;
    ZeroMemory(&info, sizeof(info));
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the DIB top-down, so m_pixels[y * m_width + x] is pixel x,y with row
    // 0 at the top.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = NULL;
    m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    m_pixels = static_cast<DWORD*>(bits);
    m_old = SelectObject(m_dc, m_bitmap);
    Fill(fill);
}

Canvas::~Canvas()
{
    // The original bitmap is selected back so the DIB is no longer selected into the DC when it is
    // deleted.
    SelectObject(m_dc, m_old);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
}

void Canvas::Fill(DWORD pixel)
{
    // GDI may batch drawing, so flushing first makes direct memory access see every earlier call.
    GdiFlush();
    for (int i = 0; i < m_width * m_height; ++i)
        m_pixels[i] = pixel;
}

DWORD Canvas::Pixel(int x, int y) const
{
    GdiFlush();
    // Returns the raw DWORD, alpha included.
    return m_pixels[y * m_width + x];
}

// Compares RGB only, ignoring alpha, over area with left and top inclusive and right and bottom
// exclusive.
int Canvas::CountNot(DWORD pixel, const RECT& area) const
{
    GdiFlush();
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if ((m_pixels[y * m_width + x] & 0x00FFFFFF) != (pixel & 0x00FFFFFF))
                ++count;
    return count;
}

int Canvas::CountNot(DWORD pixel) const
{
    const RECT all = {0, 0, m_width, m_height};
    return CountNot(pixel, all);
}

// Returns -1 when every column matches.
int Canvas::FirstColumnNot(DWORD pixel) const
{
    for (int x = 0; x < m_width; ++x) {
        const RECT column = {x, 0, x + 1, m_height};
        if (CountNot(pixel, column) > 0)
            return x;
    }
    return -1;
}

int Canvas::LastColumnNot(DWORD pixel) const
{
    for (int x = m_width - 1; x >= 0; --x) {
        const RECT column = {x, 0, x + 1, m_height};
        if (CountNot(pixel, column) > 0)
            return x;
    }
    return -1;
}

bool Canvas::SaveBitmap(const std::wstring& path) const
{
    GdiFlush();
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof(info);
    info.biWidth = m_width;
    info.biHeight = -m_height;
    info.biPlanes = 1;
    info.biBitCount = 32;
    info.biCompression = BI_RGB;
    // Pixel bytes are written exactly as stored, top-down, with the negative height telling
    // readers so.
    const DWORD pixelBytes = static_cast<DWORD>(m_width * m_height * 4);
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + pixelBytes;
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof(file));
    bytes.append(reinterpret_cast<const char*>(&info), sizeof(info));
    bytes.append(reinterpret_cast<const char*>(m_pixels), pixelBytes);
    return WriteFileBytes(path, bytes);
}

int Red(DWORD pixel)
{
    return (pixel >> 16) & 0xFF;
}

int Green(DWORD pixel)
{
    return (pixel >> 8) & 0xFF;
}

int Blue(DWORD pixel)
{
    return pixel & 0xFF;
}

int Alpha(DWORD pixel)
{
    return (pixel >> 24) & 0xFF;
}

bool Near(DWORD pixel, DWORD expected, int tolerance)
{
    // Alpha is ignored; each colour channel may differ by at most tolerance.
    return abs(Red(pixel) - Red(expected)) <= tolerance && abs(Green(pixel) - Green(expected)) <= tolerance &&
           abs(Blue(pixel) - Blue(expected)) <= tolerance;
}

std::string MakePng(int width, int height, const std::vector<DWORD>& pixels)
{
    std::string out = PngStart(width, height);
    std::string raw;
    for (int y = 0; y < height; ++y) {
        // Each row starts with filter byte 0, then its pixels as R, G, B, A bytes, reordered from
        // the ARGB DWORD.
        raw += '\0';
        for (int x = 0; x < width; ++x) {
            const DWORD pixel = pixels[y * width + x];
            raw += static_cast<char>(Red(pixel));
            raw += static_cast<char>(Green(pixel));
            raw += static_cast<char>(Blue(pixel));
            raw += static_cast<char>(Alpha(pixel));
        }
    }
    PutChunk(out, "IDAT", StoredZlib(raw));
    PutChunk(out, "IEND", std::string());
    return out;
}

DWORD CoordinatePixel(int x, int y)
{
    // Red is x * 16 and green is y * 16, with opaque alpha and blue 0x40. For example, 3,5 gives
    // 0xFF305040. Values stay distinct only for coordinates 0 to 15.
    return 0xFF000000 | (static_cast<DWORD>(x * 16) << 16) | (static_cast<DWORD>(y * 16) << 8) | 0x40;
}

std::vector<DWORD> CoordinatePixels(int width, int height)
{
    std::vector<DWORD> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(CoordinatePixel(x, y));
    return pixels;
}

bool WriteFileBytes(const std::wstring& path, const std::string& bytes)
{
    // Creates only the immediate parent folder, and CREATE_ALWAYS replaces any existing file.
    // Success requires every byte to be written.
    const size_t slash = path.find_last_of(L"\\/");
    if (slash != std::wstring::npos)
        CreateDirectoryW(path.substr(0, slash).c_str(), NULL);
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool ok =
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, NULL) && written == bytes.size();
    CloseHandle(file);
    return ok;
}

std::string ReadFileBytes(const std::wstring& path)
{
    std::string bytes;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    // A file that cannot be opened returns the same empty string as an empty file.
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof(buffer), &read, NULL) && read > 0)
        bytes.append(buffer, read);
    CloseHandle(file);
    return bytes;
}

std::wstring MakeScratchFolder(const wchar_t* name)
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // Clears any earlier run's folder of the same name, then recreates it. The returned path ends
    // with a backslash, the form RemoveFolderTree expects.
    std::wstring folder = std::wstring(temp) + L"render-tests-" + name;
    RemoveFolderTree(folder + L"\\");
    CreateDirectoryW(folder.c_str(), NULL);
    return folder + L"\\";
}

void RemoveFolderTree(const std::wstring& folder)
{
    WIN32_FIND_DATAW found;
    // folder must end in a separator: "*" is appended to search it, and the last character is
    // dropped to remove the folder itself after its contents.
    HANDLE search = FindFirstFileW((folder + L"*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..")
                continue;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveFolderTree(folder + name + L"\\");
            else
                DeleteFileW((folder + name).c_str());
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(folder.substr(0, folder.size() - 1).c_str());
}

SkinFolderScope::SkinFolderScope(const std::wstring& folder)
{
    // Closes any open skin zip before switching folders. The destructor closes it again and clears
    // the folder, so an inner scope's exit leaves no folder set rather than the outer one.
    SkinUI::CPaintManagerUI::CloseSkinZip();
    SkinUI::CPaintManagerUI::SetSkinFolder(folder.c_str());
}

SkinFolderScope::~SkinFolderScope()
{
    SkinUI::CPaintManagerUI::CloseSkinZip();
    SkinUI::CPaintManagerUI::SetSkinFolder(L"");
}

std::wstring FixtureFolder()
{
    wchar_t value[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"LUMORO_TEST_FIXTURES", value, MAX_PATH);
    // Empty when the variable is unset or does not fit in MAX_PATH characters. Otherwise the
    // result is the render subfolder with a trailing backslash.
    if (length == 0 || length >= MAX_PATH)
        return std::wstring();
    return std::wstring(value) + L"\\render\\";
}

}  // namespace RenderTest
