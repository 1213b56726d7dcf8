// Shell icons stored as PNG files and handed out as image strings.
#include "FileIconCache.h"

#include "FileSystemUtil.h"
#include "PathUtil.h"
#include "RenderPlatform.h"
#include "TextUtil.h"

#include <shellapi.h>

#include <gdiplus.h>

#include <vector>

namespace {

// Longest file name (without ".png") kept as it is; longer ones are shortened.
const size_t kMaxIconFileStem = 200;

// Writes apostrophes as "%27", so a key can sit inside the quoted file='...' attribute. It also
// writes "%" as "%25", so a key that already holds "%27" stays apart from one holding an
// apostrophe.
std::wstring EscapeKey(const std::wstring& key)
{
    std::wstring escaped;
    escaped.reserve(key.size());
    for (const wchar_t c : key) {
        if (c == L'\'')
            escaped += L"%27";
        else if (c == L'%')
            escaped += L"%25";
        else
            escaped += c;
    }
    if (escaped.size() <= kMaxIconFileStem)
        return escaped;
    // FNV-1a over the whole key keeps long names apart.
    unsigned long hash = 2166136261UL;
    for (const wchar_t c : key) {
        hash ^= static_cast<unsigned long>(c);
        hash = (hash * 16777619UL) & 0xFFFFFFFFUL;
    }
    wchar_t suffix[16];
    // The suffix is "~" plus eight hex digits, 9 characters. Cutting at 200 - 9 = 191 makes the
    // stem exactly 200 long.
    wsprintfW(suffix, L"~%08lx", hash);
    size_t cut = kMaxIconFileStem - 9;
    // Never split a surrogate pair.
    if (cut > 0 && escaped[cut - 1] >= 0xD800 && escaped[cut - 1] <= 0xDBFF)
        --cut;
    return escaped.substr(0, cut) + suffix;
}

// The icon's pixels as straight ARGB rows, top row first; false when they cannot be read.
bool ReadIconPixels(const ICONINFO& info, int width, int height, std::vector<DWORD>& pixels)
{
    // The screen DC serves only as the device context that GetDIBits needs.
    HDC screen = GetDC(NULL);
    if (screen == NULL)
        return false;
    BITMAPINFO header = {};
    header.bmiHeader.biSize = sizeof(header.bmiHeader);
    header.bmiHeader.biWidth = width;
    // A negative height asks for top-down rows, so row 0 of the vector is the icon's top row.
    header.bmiHeader.biHeight = -height;
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    header.bmiHeader.biCompression = BI_RGB;
    pixels.assign(static_cast<size_t>(width) * height, 0);
    // GetDIBits returns the number of rows copied. Anything short of all rows counts as
    // unreadable.
    bool read = GetDIBits(screen, info.hbmColor, 0, height, pixels.data(), &header, DIB_RGB_COLORS) == height;
    bool hasAlpha = false;
    // A single nonzero alpha byte means the icon carries its own alpha, and the mask is then not
    // used.
    for (const DWORD pixel : pixels)
        hasAlpha = hasAlpha || (pixel >> 24) != 0;
    if (read && !hasAlpha && info.hbmMask != NULL) {
        // An icon without an alpha channel: its mask says which pixels are transparent.
        std::vector<DWORD> mask(pixels.size(), 0);
        read = GetDIBits(screen, info.hbmMask, 0, height, mask.data(), &header, DIB_RGB_COLORS) == height;
        // A set mask pixel is transparent (all zero); any other pixel becomes fully opaque.
        for (size_t i = 0; read && i < pixels.size(); ++i)
            pixels[i] = (mask[i] & 0x00FFFFFF) != 0 ? 0 : (pixels[i] | 0xFF000000);
    }
    ReleaseDC(NULL, screen);
    return read;
}

}  // namespace

// Returns 1 with the CLSID set, 0 when GDI+ has no PNG encoder, and -1 when the encoder list
// cannot be read.
int GetPngEncoderClsid(CLSID* clsid)
{
    SkinUI::EnsureGdiplus();
    UINT count = 0;
    UINT size = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &size) != Gdiplus::Ok || count == 0 || size == 0)
        return -1;
    // The codec records and their strings share one block of `size` bytes, so the array is cast
    // from raw bytes.
    std::vector<BYTE> buffer(size);
    Gdiplus::ImageCodecInfo* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (Gdiplus::GetImageEncoders(count, size, codecs) != Gdiplus::Ok)
        return -1;
    for (UINT i = 0; i < count; ++i) {
        if (codecs[i].MimeType != NULL && lstrcmpiW(codecs[i].MimeType, L"image/png") == 0) {
            *clsid = codecs[i].Clsid;
            return 1;
        }
    }
    return 0;
}

bool SaveIconAsPng(HICON icon, const std::wstring& file)
{
    if (icon == NULL || file.empty())
        return false;
    CLSID png;
    if (GetPngEncoderClsid(&png) != 1)
        return false;
    ICONINFO info = {};
    if (!GetIconInfo(icon, &info))
        return false;
    bool saved = false;
    BITMAP colour = {};
    if (info.hbmColor != NULL && GetObjectW(info.hbmColor, sizeof(colour), &colour) == sizeof(colour) &&
        colour.bmWidth > 0 && colour.bmHeight > 0) {
        std::vector<DWORD> pixels;
        if (ReadIconPixels(info, colour.bmWidth, colour.bmHeight, pixels)) {
            // The bitmap uses the pixel vector as its memory with a stride of width * 4. It is
            // saved inside this scope, while the vector still lives.
            Gdiplus::Bitmap bitmap(colour.bmWidth, colour.bmHeight, colour.bmWidth * 4, PixelFormat32bppARGB,
                                   reinterpret_cast<BYTE*>(pixels.data()));
            saved = bitmap.GetLastStatus() == Gdiplus::Ok && bitmap.Save(file.c_str(), &png, NULL) == Gdiplus::Ok;
        }
    } else if (info.hbmColor == NULL) {
        // A two-colour icon: GDI+ reads it from its mask alone.
        Gdiplus::Bitmap* bitmap = Gdiplus::Bitmap::FromHICON(icon);
        if (bitmap != NULL) {
            saved = bitmap->GetLastStatus() == Gdiplus::Ok && bitmap->Save(file.c_str(), &png, NULL) == Gdiplus::Ok;
            delete bitmap;
        }
    }
    // GetIconInfo hands both bitmaps to the caller, on every branch.
    if (info.hbmColor != NULL)
        DeleteObject(info.hbmColor);
    if (info.hbmMask != NULL)
        DeleteObject(info.hbmMask);
    // A failed save deletes whatever file was partly written under the target name.
    if (!saved)
        DeleteFileW(file.c_str());
    return saved;
}

FileIconCache& FileIconCache::Instance()
{
    // The relative folder is resolved against the process's current directory whenever a path is
    // used.
    static FileIconCache* cache = new FileIconCache(L"file_ico");
    return *cache;
}

FileIconCache::FileIconCache(const std::wstring& folder) : m_folder(folder), m_shellLookups(0)
{
    // Trailing separators are stripped so that PngPathFor joins with exactly one backslash.
    while (!m_folder.empty() && (m_folder.back() == L'\\' || m_folder.back() == L'/'))
        m_folder.pop_back();
}

// One icon serves every file of a type. Programs and shortcuts are keyed by their full file name,
// because each can carry its own icon.
std::wstring FileIconCache::IconKeyFor(const std::wstring& path, bool isDirectory)
{
    if (isDirectory)
        return L"folder";
    const std::wstring name = FileNamePartWide(path);
    const std::wstring extension = ExtensionPartWide(name);
    if (extension.empty())
        return L"unknown";
    if (extension == L"exe" || extension == L"lnk")
        return name;
    return extension;
}

std::wstring FileIconCache::PngPathFor(const std::wstring& key) const
{
    return m_folder + L"\\" + EscapeKey(key) + L".png";
}

std::wstring FileIconCache::ImageAttribute(const std::wstring& pngPath)
{
    return L"file='" + pngPath + L"'";
}

std::wstring FileIconCache::ImageFor(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    const bool isDirectory = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const std::wstring key = IconKeyFor(path, isDirectory);
    // Each key is looked up in the shell at most once per successful save. A failed lookup is not
    // stored, so it is tried again on the next call.
    const auto cached = m_pngPaths.find(key);
    if (cached != m_pngPaths.end())
        return ImageAttribute(cached->second);

    if (GetFileAttributesW(m_folder.c_str()) == INVALID_FILE_ATTRIBUTES)
        MakeDirectories(WideToUtf8(m_folder));
    const std::wstring pngPath = PngPathFor(key);
    SHFILEINFOW shellInfo = {};
    // Counts shell queries, whether or not they succeed.
    ++m_shellLookups;
    // A file that is gone since it was indexed still has a type: its icon then comes from the
    // name alone, so the shell is not asked again for every row of that type.
    const bool exists = GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    const UINT flags = exists ? SHGFI_ICON : SHGFI_ICON | SHGFI_USEFILEATTRIBUTES;
    if (SHGetFileInfoW(path.c_str(), exists ? 0 : FILE_ATTRIBUTE_NORMAL, &shellInfo, sizeof(shellInfo), flags) != 0 &&
        shellInfo.hIcon != NULL) {
        const bool saved = SaveIconAsPng(shellInfo.hIcon, pngPath);
        DestroyIcon(shellInfo.hIcon);
        if (saved) {
            m_pngPaths[key] = pngPath;
            return ImageAttribute(pngPath);
        }
    }
    // On any failure the row points at the "unknown" icon's file, which this method itself never
    // writes.
    return ImageAttribute(PngPathFor(L"unknown"));
}
