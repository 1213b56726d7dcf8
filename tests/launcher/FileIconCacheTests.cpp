/*
 * Checks the launcher's file icon cache from key to stored PNG. IconKeyFor turns a path into a
 * key, PngPathFor turns a key into an escaped file name under the cache folder, and ImageAttribute
 * wraps that file name in an image string. ImageFor runs that whole chain and stores each new
 * key's PNG once, counting its lookups in ShellLookups so reuse can be seen. ParsedImageFile feeds
 * image strings back through the skin framework's parser to prove each file name survives it.
 * SaveIconAsPng is also driven directly, with icons built by MakeAlphaIcon.
 */
#include <doctest/doctest.h>

#include "DPIScaler.h"
#include "FileIconCache.h"
#include "ImageInfo.h"
#include "LauncherTestFiles.h"
#include "RenderPlatform.h"

#include <objbase.h>

#include <gdiplus.h>

#include <vector>

namespace {

// Keeps COM initialised on this thread, apartment-threaded, for the life of one test; every test
// that calls ImageFor creates one first.
struct ComApartment
{
    ComApartment() { CoInitializeEx(NULL, COINIT_APARTMENTTHREADED); }
    ~ComApartment() { CoUninitialize(); }
};

// True only for a file longer than eight bytes that opens with the eight-byte PNG signature; a
// missing or unreadable file reads as empty and gives false.
bool IsPngFile(const std::wstring& path)
{
    const std::string bytes = ReadWholeFile(path);
    return bytes.size() > 8 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0;
}

// The file name an image string names, as the framework reads it.
std::wstring ParsedImageFile(const std::wstring& attribute, const SkinUI::CDPIScaler* scaler = NULL)
{
    SkinUI::ImageDrawInfo info;
    // The optional scaler is passed straight to the parser, which may then pick a scaled file
    // instead, as the last test shows.
    info.ParseImageSpec(attribute.c_str(), L"", scaler);
    // imageName converts to a wide C string, and copying it into the returned std::wstring keeps
    // the text after info is gone.
    return static_cast<const wchar_t*>(info.imageName);
}

// A 16 x 16 icon whose pixels have the given alphas, left half and right half.
HICON MakeAlphaIcon(BYTE leftAlpha, BYTE rightAlpha)
{
    // A 32-bit BI_BITFIELDS header with an explicit alpha mask, so each pixel's top byte is read
    // as alpha rather than ignored.
    BITMAPV5HEADER header = {};
    header.bV5Size = sizeof(header);
    header.bV5Width = 16;
    // A negative height makes the DIB top-down, so memory row 0 is the top row and pixels[y * 16 +
    // x] is pixel (x, y).
    header.bV5Height = -16;
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    void* bits = NULL;
    HDC screen = GetDC(NULL);
    HBITMAP colour = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, NULL, 0);
    ReleaseDC(NULL, screen);
    // Callers REQUIRE a non-NULL icon, so a failed section stops the test there.
    if (colour == NULL)
        return NULL;
    DWORD* pixels = static_cast<DWORD*>(bits);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            pixels[y * 16 + x] = (static_cast<DWORD>(x < 8 ? leftAlpha : rightAlpha) << 24) | 0x00204080;
    // A one-bit mask of the same size, which CreateIconIndirect needs beside the colour bitmap.
    HBITMAP mask = CreateBitmap(16, 16, 1, 1, NULL);
    ICONINFO info = {};
    info.fIcon = TRUE;
    info.hbmColor = colour;
    info.hbmMask = mask;
    HICON icon = CreateIconIndirect(&info);
    // The icon keeps its own copies of the bitmaps, so both are deleted here and only the HICON is
    // left for the caller to destroy.
    DeleteObject(colour);
    DeleteObject(mask);
    return icon;
}

}  // namespace

TEST_CASE("icon keys: the extension, folder, unknown, and the whole name of programs and shortcuts")
{
    struct Case
    {
        const wchar_t* path;
        bool directory;
        const wchar_t* key;
    };
    // Directories are always "folder". Files give the text after the last dot of the file name
    // with case kept, "unknown" without one, and the whole file name for names ending in
    // lower-case .exe or .lnk. APP.EXE shows an upper-case extension is treated like any other,
    // and dir.d\README that a dot in a parent folder does not count.
    const Case cases[] = {
        {L"C:\\a\\b.txt", false, L"txt"},
        {L"C:\\a\\B.TXT", false, L"TXT"},
        {L"C:\\a\\archive.tar.gz", false, L"gz"},
        {L"C:\\Windows\\notepad.exe", false, L"notepad.exe"},
        {L"C:\\Windows\\System32\\calc.exe", false, L"calc.exe"},
        {L"C:\\Users\\me\\Desktop\\Tool.lnk", false, L"Tool.lnk"},
        {L"C:\\a\\APP.EXE", false, L"EXE"},
        {L"C:\\a\\README", false, L"unknown"},
        {L"C:\\dir.d\\README", false, L"unknown"},
        {L"C:\\a\\photos", true, L"folder"},
        {L"C:\\a\\photos.old", true, L"folder"},
        {L"C:\\a\\it's.exe", false, L"it's.exe"},
        {L"C:\\a\\b.o'k", false, L"o'k"},
    };
    // CAPTURE prints the path alongside any failed CHECK in the loop.
    for (const Case& c : cases) {
        CAPTURE(c.path);
        CHECK(FileIconCache::IconKeyFor(c.path, c.directory) == c.key);
    }
}

TEST_CASE("icon file names: apostrophes and percent signs escaped, so the image string still names the file")
{
    struct Case
    {
        const wchar_t* key;
        const wchar_t* png;
    };
    // Each ' becomes %27 and each % becomes %25, so an escaped-looking name cannot collide with a
    // real one: "it%27s.exe" becomes "it%2527s.exe", not the file "it's.exe" gets. Non-ASCII
    // characters pass through unchanged.
    const Case cases[] = {
        {L"txt", L"file_ico\\txt.png"},
        {L"it's.exe", L"file_ico\\it%27s.exe.png"},
        {L"it%27s.exe", L"file_ico\\it%2527s.exe.png"},
        {L"'''.lnk", L"file_ico\\%27%27%27.lnk.png"},
        {L"\u8bb0\u4e8b\u672c.exe", L"file_ico\\\u8bb0\u4e8b\u672c.exe.png"},
    };
    // PngPathFor appends the escaped key and ".png" to this folder prefix, as the expected values
    // show.
    const FileIconCache cache(L"file_ico\\");
    for (const Case& c : cases) {
        CAPTURE(c.png);
        const std::wstring png = cache.PngPathFor(c.key);
        CHECK(png == c.png);
        // Round trip: the image string, parsed as the framework parses it, must name the very same
        // file, which a raw quote or percent sign would break.
        CHECK(ParsedImageFile(FileIconCache::ImageAttribute(png)) == png);
    }
}

TEST_CASE("a 255-character program name gives a file name the file system takes, distinct per name")
{
    const FileIconCache cache(L"file_ico");
    // first is 255 characters, so key plus ".png" would be 259, over the 255 a path component may
    // hold. The two differ only at index 250, so cutting either to 250 characters or fewer would
    // make them collide.
    const std::wstring first = std::wstring(251, L'a') + L".exe";
    const std::wstring second = std::wstring(250, L'a') + L"b.exe";
    const std::wstring firstPng = cache.PngPathFor(first);
    const std::wstring secondPng = cache.PngPathFor(second);
    CHECK(firstPng != secondPng);
    for (const std::wstring& png : {firstPng, secondPng}) {
        // Only the last path component is limited by the file system, so only it is measured.
        const std::wstring name = png.substr(png.find_last_of(L'\\') + 1);
        CHECK(name.size() <= 255);
        CHECK(name.substr(name.size() - 4) == L".png");
        CHECK(ParsedImageFile(FileIconCache::ImageAttribute(png)) == png);
    }
}

TEST_CASE("icons are stored once per key as PNG files and reused")
{
    ComApartment com;
    ScratchFolder scratch(L"icon_cache");
    const std::wstring icons = scratch.Path() + L"\\file_ico";
    FileIconCache cache(icons);
    const std::wstring a = scratch.MakeFile(L"a.txt");
    const std::wstring b = scratch.MakeFile(L"b.txt");
    const std::wstring notepad = scratch.MakeFile(L"notepad.exe");
    const std::wstring calc = scratch.MakeFile(L"calc.exe");
    const std::wstring plain = scratch.MakeFile(L"README");
    const std::wstring quoted = scratch.MakeFile(L"it's.exe");

    // The folder is made when the first icon needs it.
    CHECK_FALSE(FileExists(icons));
    // The first .txt file stores txt.png and creates the folder; b.txt then reuses the same key
    // without a second lookup.
    CHECK(cache.ImageFor(a) == L"file='" + icons + L"\\txt.png'");
    CHECK(IsPngFile(icons + L"\\txt.png"));
    // One lookup per new key: txt, notepad.exe, calc.exe, folder, unknown and it's.exe give the 6
    // checked at the end.
    CHECK(cache.ShellLookups() == 1);
    CHECK(cache.ImageFor(b) == L"file='" + icons + L"\\txt.png'");
    CHECK(cache.ShellLookups() == 1);

    // Programs are keyed by their whole name, so two .exe files give two PNGs and two lookups.
    CHECK(cache.ImageFor(notepad) == L"file='" + icons + L"\\notepad.exe.png'");
    CHECK(cache.ImageFor(calc) == L"file='" + icons + L"\\calc.exe.png'");
    CHECK(IsPngFile(icons + L"\\notepad.exe.png"));
    CHECK(IsPngFile(icons + L"\\calc.exe.png"));
    // The scratch folder itself is a directory and maps to folder.png.
    CHECK(cache.ImageFor(scratch.Path()) == L"file='" + icons + L"\\folder.png'");
    CHECK(IsPngFile(icons + L"\\folder.png"));
    CHECK(cache.ImageFor(plain) == L"file='" + icons + L"\\unknown.png'");
    CHECK(IsPngFile(icons + L"\\unknown.png"));

    // The image string holds the escaped name, and parsing it back must reach a real PNG on disk.
    const std::wstring quotedImage = cache.ImageFor(quoted);
    CHECK(quotedImage == L"file='" + icons + L"\\it%27s.exe.png'");
    CHECK(IsPngFile(ParsedImageFile(quotedImage)));
    CHECK(cache.ShellLookups() == 6);
}

TEST_CASE("an icon that cannot be stored is not cached: the row shows the unknown picture and asks again")
{
    ComApartment com;
    ScratchFolder scratch(L"icon_fail");
    const std::wstring icons = scratch.Path() + L"\\file_ico";
    FileIconCache cache(icons);
    const std::wstring file = scratch.MakeFile(L"x.zzq");
    // A folder where the PNG should go: the save must fail.
    REQUIRE(CreateDirectoryW(icons.c_str(), NULL));
    REQUIRE(CreateDirectoryW((icons + L"\\zzq.png").c_str(), NULL));
    // The save fails, so ImageFor answers with unknown.png and leaves zzq uncached, though the
    // lookup is still counted.
    CHECK(cache.ImageFor(file) == L"file='" + icons + L"\\unknown.png'");
    CHECK_FALSE(cache.IsCached(L"zzq"));
    CHECK(cache.ShellLookups() == 1);

    // With the blocking folder gone, the same file is looked up again (count 2), and this time it
    // is stored and cached.
    RemoveDirectoryW((icons + L"\\zzq.png").c_str());
    CHECK(cache.ImageFor(file) == L"file='" + icons + L"\\zzq.png'");
    CHECK(cache.IsCached(L"zzq"));
    CHECK(IsPngFile(icons + L"\\zzq.png"));
    CHECK(cache.ShellLookups() == 2);
}

TEST_CASE("a file that is gone gets its type's icon from its name alone, asked of the shell once")
{
    ComApartment com;
    ScratchFolder scratch(L"icon_missing");
    FileIconCache cache(scratch.Path() + L"\\file_ico");
    // The name part is 255 'n' plus ".qqz", 259 characters, and the file never exists, so only the
    // name can lead to an icon.
    const std::wstring missing = scratch.Path() + L"\\" + std::wstring(255, L'n') + L".qqz";
    const std::wstring image = cache.ImageFor(missing);
    // Any image but unknown.png shows the type's icon was found from the extension.
    CHECK(image != L"file='" + scratch.Path() + L"\\file_ico\\unknown.png'");
    CHECK(cache.IsCached(L"qqz"));
    // A second, equally missing .qqz path reuses the cached key with no new lookup.
    CHECK(cache.ImageFor(scratch.Path() + L"\\other.qqz") == image);
    CHECK(cache.ShellLookups() == 1);
}

TEST_CASE("SaveIconAsPng reports its real status")
{
    ScratchFolder scratch(L"icon_save");
    HICON icon = MakeAlphaIcon(255, 0);
    REQUIRE(icon != NULL);
    // A NULL icon fails and leaves no file behind; below, a missing parent folder and an empty
    // path fail too.
    CHECK_FALSE(SaveIconAsPng(NULL, scratch.Path() + L"\\none.png"));
    CHECK_FALSE(FileExists(scratch.Path() + L"\\none.png"));
    CHECK_FALSE(SaveIconAsPng(icon, scratch.Path() + L"\\no such folder\\x.png"));
    CHECK_FALSE(SaveIconAsPng(icon, L""));
    CHECK(SaveIconAsPng(icon, scratch.Path() + L"\\ok.png"));
    CHECK(IsPngFile(scratch.Path() + L"\\ok.png"));
    DestroyIcon(icon);
}

TEST_CASE("stored icons keep their alpha channel")
{
    ScratchFolder scratch(L"icon_alpha");
    struct Case
    {
        BYTE left;
        BYTE right;
    };
    // Each pair puts different alphas in the two halves, covering 0, partial and full, so a
    // dropped or flattened channel shows.
    const Case cases[] = {{255, 0}, {128, 255}, {0, 64}};
    // GDI+ is started before this test's own Gdiplus::Bitmap is used.
    SkinUI::EnsureGdiplus();
    for (const Case& c : cases) {
        CAPTURE(int(c.left));
        CAPTURE(int(c.right));
        HICON icon = MakeAlphaIcon(c.left, c.right);
        REQUIRE(icon != NULL);
        const std::wstring file = scratch.Path() + L"\\alpha.png";
        REQUIRE(SaveIconAsPng(icon, file));
        DestroyIcon(icon);
        {
            // The block ends the Bitmap before DeleteFileW, since a GDI+ Bitmap loaded from a file
            // keeps that file open while it lives.
            Gdiplus::Bitmap bitmap(file.c_str());
            REQUIRE(bitmap.GetLastStatus() == Gdiplus::Ok);
            CHECK(bitmap.GetWidth() == 16);
            Gdiplus::Color left, right;
            // x = 2 lies in the left half (x < 8) and x = 13 in the right, both on row 8.
            bitmap.GetPixel(2, 8, &left);
            bitmap.GetPixel(13, 8, &right);
            CHECK(left.GetA() == c.left);
            CHECK(right.GetA() == c.right);
        }
        // Removing the file lets the next case write afresh under the same name.
        DeleteFileW(file.c_str());
    }
}

TEST_CASE("the PNG encoder is found")
{
    CLSID clsid = {};
    // The test expects exactly 1, not merely a nonzero result.
    CHECK(GetPngEncoderClsid(&clsid) == 1);
}

TEST_CASE("at a larger scale an icon without a scaled copy is drawn from its unscaled file")
{
    ComApartment com;
    ScratchFolder scratch(L"icon_scale");
    FileIconCache cache(scratch.Path() + L"\\file_ico");
    const std::wstring image = cache.ImageFor(scratch.MakeFile(L"a.txt"));
    SkinUI::CDPIScaler scaler;
    scaler.SetAwareness(SkinUI::CDPIScaler::kPerMonitorAware);
    // 144 DPI over the 96 DPI baseline is 150 percent, which the REQUIRE confirms.
    scaler.SetDPI(144);
    REQUIRE(scaler.GetScale() == 150);
    const std::wstring png = scratch.Path() + L"\\file_ico\\txt.png";
    CHECK(ParsedImageFile(image, &scaler) == png);
    // With a scaled copy beside it, the scaled copy.
    REQUIRE(CopyFileW(png.c_str(), (scratch.Path() + L"\\file_ico\\txt@150.png").c_str(), FALSE));
    // The copy carries @150 before the extension, and the parser now picks it for the same image
    // string.
    CHECK(ParsedImageFile(image, &scaler) == scratch.Path() + L"\\file_ico\\txt@150.png");
}
