/*
 * Checks how image draw strings parse into an ImageDrawInfo, how a DPI scaler resizes their
 * rectangles and picks an "@scale" file name, and how pictures load from a skin folder, a full
 * path, a skin zip on disk or in memory, and a module's resources. Most tests write their pictures
 * with SolidPng into a scratch folder or a copied module and remove it at the end. The loaders are
 * expected to return NULL for missing, empty, folder, non-picture or undecodable input. Each
 * record they do return goes back through ReleaseImageRecord.
 */
#include <doctest/doctest.h>

#include <string>

#include <windows.h>

#include <gdiplus.h>

#include "DPIScaler.h"
#include "ImageInfo.h"
#include "PaintManagerUI.h"
#include "RenderTestSupport.h"
#include "UIRender.h"

using namespace SkinUI;
using RenderTest::SkinFolderScope;

namespace {

// RECT has no equality operator, so the four edges are compared one by one.
bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Makes wide test text printable for CAPTURE by keeping ASCII characters and turning every other
// character into '?'. For example, "é.png" becomes "?.png".
std::string Narrow(const wchar_t* text)
{
    std::string out;
    for (; *text != L'\0'; ++text)
        out += *text < 128 ? static_cast<char>(*text) : '?';
    return out;
}

// A square PNG of one colour, size by size pixels. Its side shows later which of two files was
// read.
std::string SolidPng(int size, DWORD color)
{
    return RenderTest::MakePng(size, size, std::vector<DWORD>(size * size, color));
}

}  // namespace

TEST_CASE("image strings parse into a draw record")
{
    // One parse case: the string, an optional modifier, and every field the parse is expected to
    // leave.
    struct Case
    {
        const wchar_t* text;
        // Key list applied after the string, whose keys win. NULL means none.
        const wchar_t* modifier;
        // Expected image name. Where the file key is empty, the case expects the whole string to
        // be kept as the name, while keys such as fade still apply.
        const wchar_t* name;
        RECT dest;
        RECT source;
        // Insets given with fewer than four numbers leave the missing ones at zero. A trailing
        // comma changes nothing.
        RECT corner;
        DWORD mask;
        // 255 wherever the string has no fade key.
        BYTE fade;
        // Only "true" in any case sets a flag here: "TRUE" and "true" do, "yes" does not.
        bool hole, xtiled, ytiled;
        // Empty for files; the restype key sets it and the res key gives the name.
        const wchar_t* resourceType;
    } cases[] = {
        {L"a.png", NULL, L"a.png", {}, {}, {}, 0, 255, false, false, false, L""},
        {L"file='a.png' dest='0,0,16,16'", NULL, L"a.png", {0, 0, 16, 16}, {}, {}, 0, 255, false, false, false, L""},
        // No blank after the closing quote: the list ends there.
        {L"file='a.png'source='0,0,8,8'", NULL, L"a.png", {}, {}, {}, 0, 255, false, false, false, L""},
        {L"file='a.png' source='0 0 8 8' corner='1,2,3,4'",
         NULL,
         L"a.png",
         {},
         {0, 0, 8, 8},
         {1, 2, 3, 4},
         0,
         255,
         false,
         false,
         false,
         L""},
        {L"file='a.png' corner='4,4,4'", NULL, L"a.png", {}, {}, {4, 4, 4, 0}, 0, 255, false, false, false, L""},
        {L"file='a.png' corner='4,4,4,'", NULL, L"a.png", {}, {}, {4, 4, 4, 0}, 0, 255, false, false, false, L""},
        {L"file='a.png' corner='7'", NULL, L"a.png", {}, {}, {7, 0, 0, 0}, 0, 255, false, false, false, L""},
        {L"file='a.png' mask='#FFFF00FF' fade='128'",
         NULL,
         L"a.png",
         {},
         {},
         {},
         0xFFFF00FF,
         128,
         false,
         false,
         false,
         L""},
        {L"file='a.png' mask='FF00FF'", NULL, L"a.png", {}, {}, {}, 0x00FF00FF, 255, false, false, false, L""},
        {L"file='a.png' hole='TRUE' xtiled='true' ytiled='yes'",
         NULL,
         L"a.png",
         {},
         {},
         {},
         0,
         255,
         true,
         true,
         false,
         L""},
        {L"res='101' restype='PNG'", NULL, L"101", {}, {}, {}, 0, 255, false, false, false, L"PNG"},
        // The modifier's keys overwrite the string's.
        {L"file='a.png' source='0,0,8,8'",
         L"source='8,0,16,8'",
         L"a.png",
         {},
         {8, 0, 16, 8},
         {},
         0,
         255,
         false,
         false,
         false,
         L""},
        {L"file='a.png'", L"file='b.png' fade='0'", L"b.png", {}, {}, {}, 0, 0, false, false, false, L""},
        // Faults keep what came before them.
        {L"file='a.png' dest='1,2,3,4", NULL, L"a.png", {}, {}, {}, 0, 255, false, false, false, L""},
        {L"file='a.png' dest=1,2,3,4", NULL, L"a.png", {}, {}, {}, 0, 255, false, false, false, L""},
        {L"file = 'a.png'  fade='5'", NULL, L"a.png", {}, {}, {}, 0, 5, false, false, false, L""},
        {L"file='a.png' ", NULL, L"a.png", {}, {}, {}, 0, 255, false, false, false, L""},
        {L"file='' fade='9'", NULL, L"file='' fade='9'", {}, {}, {}, 0, 9, false, false, false, L""},
        {L"  file='x y.png'", NULL, L"x y.png", {}, {}, {}, 0, 255, false, false, false, L""},
        {L"unknown='1' file='c.png'", NULL, L"c.png", {}, {}, {}, 0, 255, false, false, false, L""},
        {L"", NULL, L"", {}, {}, {}, 0, 255, false, false, false, L""},
        {L"file='a.png' fade='300'", NULL, L"a.png", {}, {}, {}, 0, 44, false, false, false, L""},
    };
    // The draw info is built fresh for each case, so no field carries over from an earlier string.
    for (const Case& c : cases) {
        CAPTURE(Narrow(c.text));
        ImageDrawInfo info;
        // With no scaler, dest and corner keep the numbers as written.
        info.ParseImageSpec(c.text, c.modifier, static_cast<const CDPIScaler*>(NULL));
        // The original string is kept as given, even when a modifier overrides some of its keys.
        CHECK(info.drawString == c.text);
        CHECK(info.imageName == c.name);
        CHECK(info.resourceType == c.resourceType);
        CHECK(SameRect(info.dest, c.dest));
        CHECK(SameRect(info.source, c.source));
        CHECK(SameRect(info.corner, c.corner));
        CHECK(info.mask == c.mask);
        CHECK(info.fade == c.fade);
        CHECK(info.hole == c.hole);
        CHECK(info.xtiled == c.xtiled);
        CHECK(info.ytiled == c.ytiled);
    }
}

// At 120 DPI every value is multiplied by 1.25 and rounded.
TEST_CASE("rectangles scale with the window; corner insets scale one by one")
{
    CDPIScaler scaler;
    scaler.SetDPI(120);  // 125 %
    ImageDrawInfo info;
    info.ParseImageSpec(L"file='a' dest='10,10,20,20' source='0,0,8,8' corner='3,3,5,5'", NULL, &scaler);
    // dest's left is 10 × 1.25 = 12.5, rounded to 13. Its width, 10 × 1.25 = 12.5, also rounds to
    // 13, so the right edge is 13 + 13 = 26 rather than 20 × 1.25 = 25.
    const RECT dest = {13, 13, 26, 26};  // 12.5 and a size of 12.5, each rounded
    // Each inset is scaled on its own: 3 × 1.25 = 3.75 rounds to 4 and 5 × 1.25 = 6.25 rounds to
    // 6.
    const RECT corner = {4, 4, 6, 6};    // not 7 for a right inset of 5
    CHECK(SameRect(info.dest, dest));
    CHECK(SameRect(info.corner, corner));
    // No scaled file: the source and its insets are pixels of the file as it is.
    const RECT source = {0, 0, 8, 8};
    const RECT sourceCorner = {3, 3, 5, 5};
    CHECK(SameRect(info.source, source));
    CHECK(SameRect(info.sourceCorner, sourceCorner));
}

// The "@scale" goes before the extension only when the last dot is in the file's own name. A dot
// in a folder name, no dot at all, a scale of 100 or an empty name all leave the name unchanged.
TEST_CASE("scaled names put the scale before the last extension only")
{
    struct Case
    {
        const wchar_t* name;
        int scale;
        const wchar_t* scaled;
    } cases[] = {
        {L"bg.png", 150, L"bg@150.png"},
        {L"img/bg.png", 125, L"img/bg@125.png"},
        {L"notepad.exe.png", 150, L"notepad.exe@150.png"},
        {L"img.d/bg", 150, L"img.d/bg"},
        {L"skin.v2\\a.b.c", 200, L"skin.v2\\a.b@200.c"},
        {L"noext", 150, L"noext"},
        {L"bg.png", 100, L"bg.png"},
        {L".png", 150, L"@150.png"},
        {L"", 150, L""},
    };
    for (const Case& c : cases) {
        CAPTURE(Narrow(c.name));
        // A pure string function, so no skin folder or file is needed.
        CHECK(ScaledImageName(c.name, c.scale) == c.scaled);
    }
}

TEST_CASE("scaled image names are used only when the skin has the scaled file")
{
    const std::wstring folder = RenderTest::MakeScratchFolder(L"dpi");
    // The plain file is 8 pixels wide and the 150 % copy 12. The width shows which one was read.
    REQUIRE(RenderTest::WriteFileBytes(folder + L"img\\bg.png", SolidPng(8, 0xFF00FF00)));
    REQUIRE(RenderTest::WriteFileBytes(folder + L"img\\bg@150.png", SolidPng(12, 0xFF0000FF)));
    // Only a 125 % copy exists for this name, so 144 DPI must fall back to the plain name.
    REQUIRE(RenderTest::WriteFileBytes(folder + L"notepad.exe@125.png", SolidPng(10, 0xFF0000FF)));
    SkinFolderScope scope(folder);

    struct Case
    {
        int dpi;
        const wchar_t* text;
        const wchar_t* name;
    } cases[] = {
        {144, L"file='img/bg.png'", L"img/bg@150.png"},
        {120, L"file='img/bg.png'", L"img/bg.png"},  // no 125 % copy: the plain file
        {96, L"file='img/bg.png'", L"img/bg.png"},
        {120, L"notepad.exe.png", L"notepad.exe@125.png"},
        {144, L"notepad.exe.png", L"notepad.exe.png"},
        {144, L"res='1.png' restype='PNG'", L"1.png"},  // resources have no scaled copies
    };
    // Each case gets its own scaler: 144 DPI is 150 % and 120 DPI is 125 %. The name is expected
    // to change only when that file exists in the skin folder.
    for (const Case& c : cases) {
        CAPTURE(c.dpi);
        CAPTURE(Narrow(c.text));
        CDPIScaler scaler;
        scaler.SetDPI(c.dpi);
        ImageDrawInfo info;
        info.ParseImageSpec(c.text, NULL, &scaler);
        CHECK(info.imageName == c.name);
    }
    // The chosen scaled name loads as a normal skin file, and its 12-pixel width shows the copy
    // was read, not the plain picture.
    ImageInfo* scaled = CUIRender::LoadImageByName(L"img/bg@150.png");
    REQUIRE(scaled != NULL);
    CHECK(scaled->width == 12);
    CUIRender::ReleaseImageRecord(scaled);
    RenderTest::RemoveFolderTree(folder);
}

TEST_CASE("images load from the skin folder, a full path, and not from missing resources")
{
    const std::wstring folder = RenderTest::MakeScratchFolder(L"folder");
    REQUIRE(RenderTest::WriteFileBytes(folder + L"img\\a.png", SolidPng(5, 0xFF112233)));
    // An empty file and a text file sit beside a real picture so the loaders must refuse them.
    REQUIRE(RenderTest::WriteFileBytes(folder + L"empty.png", std::string()));
    REQUIRE(RenderTest::WriteFileBytes(folder + L"text.png", "not a picture"));
    SkinFolderScope scope(folder);

    ImageInfo* image = CUIRender::LoadImageByName(L"img\\a.png");
    REQUIRE(image != NULL);
    CHECK(image->width == 5);
    CHECK(image->height == 5);
    // A fully opaque picture is expected to load with no alpha flag.
    CHECK_FALSE(image->alpha);
    CUIRender::ReleaseImageRecord(image);

    // With no skin folder set, a full path is loaded as it is. The folder is set back before the
    // next checks, which need it.
    CPaintManagerUI::SetSkinFolder(L"");
    image = CUIRender::LoadImageByName((folder + L"img\\a.png").c_str());
    REQUIRE(image != NULL);
    CUIRender::ReleaseImageRecord(image);
    CPaintManagerUI::SetSkinFolder(folder.c_str());

    // The GDI+ loader reads from the same skin folder and refuses the same text file.
    Gdiplus::Image* forRing = CUIRender::LoadGdiplusImageFromSkin(L"img\\a.png");
    REQUIRE(forRing != NULL);
    CHECK(forRing->GetHeight() == 5);
    delete forRing;
    CHECK(CUIRender::LoadGdiplusImageFromSkin(L"text.png") == NULL);
    // A single byte and a null buffer with zero length are both refused rather than decoded.
    CHECK(CUIRender::GdiplusImageFromMemory("x", 1) == NULL);
    CHECK(CUIRender::GdiplusImageFromMemory(NULL, 0) == NULL);

    CHECK(CUIRender::LoadImageByName(L"missing.png") == NULL);
    CHECK(CUIRender::LoadImageByName(L"empty.png") == NULL);
    CHECK(CUIRender::LoadImageByName(L"text.png") == NULL);
    CHECK(CUIRender::LoadImageByName(L"img") == NULL);  // a folder
    CHECK(CUIRender::LoadImageByName(L"") == NULL);
    CHECK(CUIRender::LoadImageByName(NULL) == NULL);
    // A resource number that is not there: no file is read from its "name".
    CHECK(CUIRender::LoadImageById(101, L"PNG") == NULL);
    CHECK(CUIRender::LoadImageById(101, NULL) == NULL);
    // Decoding straight to a DIB from the same missing resource number also yields nothing.
    CHECK(CUIRender::DecodeImageToDib(MAKEINTRESOURCEW(101), L"PNG", 0, NULL) == NULL);
    CHECK(CUIRender::LoadImageByName(L"101", L"PNG") == NULL);
    RenderTest::RemoveFolderTree(folder);
}

TEST_CASE("images load from a skin zip on disk and in memory")
{
    const std::wstring fixtures = RenderTest::FixtureFolder();
    REQUIRE_FALSE(fixtures.empty());
    const std::string zipBytes = RenderTest::ReadFileBytes(fixtures + L"skin.zip");
    REQUIRE_FALSE(zipBytes.empty());
    SkinFolderScope scope(fixtures);

    // Three passes over one fixture: the zip file opened with each value of its flag, then its
    // bytes opened from memory. Every pass closes the zip so the next starts fresh.
    for (int source = 0; source < 3; ++source) {
        CAPTURE(source);
        if (source == 0)
            CPaintManagerUI::OpenSkinZipFile(L"skin.zip", true, NULL);
        else if (source == 1)
            CPaintManagerUI::OpenSkinZipFile(L"skin.zip", false, NULL);
        else
            CPaintManagerUI::OpenSkinZipFromMemory(zipBytes.data(), static_cast<DWORD>(zipBytes.size()), NULL);

        ImageInfo* green = CUIRender::LoadImageByName(L"img\\green.png");
        REQUIRE(green != NULL);
        CHECK(green->width == 8);
        CUIRender::ReleaseImageRecord(green);
        ImageInfo* half = CUIRender::LoadImageByName(L"img/half.png");
        REQUIRE(half != NULL);
        // half.png is expected to carry alpha, unlike the opaque pictures.
        CHECK(half->alpha);
        CUIRender::ReleaseImageRecord(half);
        Gdiplus::Image* forRing = CUIRender::LoadGdiplusImageFromSkin(L"img\\green.png");
        REQUIRE(forRing != NULL);
        CHECK(forRing->GetWidth() == 8);
        delete forRing;
        CHECK(CUIRender::LoadGdiplusImageFromSkin(L"img/broken.png") == NULL);
        CHECK(CUIRender::LoadGdiplusImageFromSkin(L"img/none.png") == NULL);
        CHECK(CUIRender::LoadImageByName(L"img/broken.png") == NULL);
        CHECK(CUIRender::LoadImageByName(L"img/empty.png") == NULL);
        CHECK(CUIRender::LoadImageByName(L"img/none.png") == NULL);

        CDPIScaler scaler;
        scaler.SetDPI(144);
        ImageDrawInfo info;
        info.ParseImageSpec(L"file='img/green.png'", NULL, &scaler);
        // The scaled name is chosen because the zip holds a 150 % copy of green.png. half.png has
        // none, so its name stays plain.
        CHECK(info.imageName == L"img/green@150.png");
        info.ParseImageSpec(L"file='img/half.png'", NULL, &scaler);
        CHECK(info.imageName == L"img/half.png");
        CPaintManagerUI::CloseSkinZip();
    }
}

TEST_CASE("images load from a module's resources by number and by name")
{
    wchar_t self[MAX_PATH];
    REQUIRE(GetModuleFileNameW(NULL, self, MAX_PATH) > 0);
    const std::wstring folder = RenderTest::MakeScratchFolder(L"resources");
    const std::wstring copy = folder + L"images.dll";
    // The test executable is copied so that PNG resources can be written into the copy without
    // touching the running file.
    REQUIRE(CopyFileW(self, copy.c_str(), FALSE));
    const std::string png = SolidPng(6, 0xFF336699);
    // A short body that cannot decode, stored as resource 102 so a present but broken resource can
    // be told apart from a missing one.
    const std::string broken = "\x89PNG\r\n\x1a\nbroken";
    HANDLE update = BeginUpdateResourceW(copy.c_str(), FALSE);
    REQUIRE(update != NULL);
    const WORD language = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);
    REQUIRE(UpdateResourceW(update, L"PNG", MAKEINTRESOURCEW(101), language, const_cast<char*>(png.data()),
                            static_cast<DWORD>(png.size())));
    REQUIRE(UpdateResourceW(update, L"PNG", L"LOGO", language, const_cast<char*>(png.data()),
                            static_cast<DWORD>(png.size())));
    REQUIRE(UpdateResourceW(update, L"PNG", MAKEINTRESOURCEW(102), language, const_cast<char*>(broken.data()),
                            static_cast<DWORD>(broken.size())));
    REQUIRE(EndUpdateResourceW(update, FALSE));
    // Loaded as a data file, so its resources can be read without running its code.
    HMODULE module = LoadLibraryExW(copy.c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
    REQUIRE(module != NULL);

    ImageInfo* byNumber = CUIRender::LoadImageById(101, L"PNG", 0, module);
    REQUIRE(byNumber != NULL);
    CHECK(byNumber->width == 6);
    CUIRender::ReleaseImageRecord(byNumber);
    // Named resources are reached through the name loader with a module, while numbered ones go
    // through LoadImageById.
    ImageInfo* byName = CUIRender::LoadImageByName(L"LOGO", L"PNG", 0, module);
    REQUIRE(byName != NULL);
    CHECK(byName->height == 6);
    CUIRender::ReleaseImageRecord(byName);
    // The framework's resource module is the default.
    CPaintManagerUI::SetResourceModule(module);
    ImageInfo* byDefault = CUIRender::LoadImageById(101, L"PNG");
    CHECK(byDefault != NULL);
    CUIRender::ReleaseImageRecord(byDefault);
    CHECK(CUIRender::LoadImageById(102, L"PNG") == NULL);  // does not decode
    CHECK(CUIRender::LoadImageById(103, L"PNG") == NULL);  // not there, and no path is tried
    CHECK(CUIRender::LoadImageById(101, L"GIF") == NULL);
    // The default module is cleared so later tests do not read from this copy.
    CPaintManagerUI::SetResourceModule(NULL);
    // The module is freed before the folder is removed, because the loaded copy stays mapped until
    // then.
    FreeLibrary(module);
    RenderTest::RemoveFolderTree(folder);
}
