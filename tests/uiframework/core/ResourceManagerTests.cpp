#include <doctest/doctest.h>

#include "../../../uiframework/core/PaintManagerUI.h"
#include "../../../uiframework/core/ResourceManager.h"
#include "../../../uiframework/core/UIRender.h"
#include "SkinTestFiles.h"

#include <string>

using namespace SkinUI;

namespace {

std::wstring OrNull(const wchar_t* text)
{
    return text ? text : L"(null)";
}

class CountingTextQuery : public IQueryControlText
{
public:
    int calls = 0;
    const wchar_t* QueryControlText(const wchar_t* id, const wchar_t*) override
    {
        ++calls;
        return std::wstring(id) == L"unknown" ? nullptr : L"translated";
    }
};

}  // namespace

TEST_CASE("Resource index: images and markup paths")
{
    CResourceManager manager;
    REQUIRE(manager.LoadIndex(
        L"<Res>"
        L"  <Image id=\"logo\" path=\"img/logo.png\"/>"
        L"  <Image id=\"logo\" path=\"img/other.png\"/>"
        L"  <IMAGE ID=\"case\" Path=\"img/case.png\"/>"
        L"  <Image id=\"twice\" path=\"first.png\" path=\"second.png\"/>"
        L"  <Group><Images><Image id=\"nested\" path=\"img/nested.png\"/></Images></Group>"
        L"  <Image id=\"group\" path=\"img/group.png\"><Image id=\"inner\" path=\"img/inner.png\"/></Image>"
        L"  <Image id=\"onlyid\"/>"
        L"  <Image path=\"img/orphan.png\"/>"
        L"  <Xml id=\"menu\" path=\"menu.xml\"/>"
        L"  <Font id=\"font\" path=\"x.ttf\"/>"
        L"</Res>"));

    struct Case
    {
        const wchar_t* id;
        const wchar_t* path;
    };
    const Case images[] = {
        {L"logo", L"img/logo.png"},      // the first definition wins
        {L"case", L"img/case.png"},      // element and attribute names ignore case
        {L"twice", L"second.png"},       // the later attribute counts
        {L"nested", L"img/nested.png"},  // groups are walked
        {L"group", L"(null)"},           // an Image with a child is a group
        {L"inner", L"img/inner.png"},   {L"onlyid", L"(null)"}, {L"menu", L"(null)"}, {L"font", L"(null)"},
    };
    for (const Case& c : images) {
        CAPTURE(std::string(c.id, c.id + wcslen(c.id)));
        CHECK(OrNull(manager.GetImagePath(c.id)) == c.path);
    }
    CHECK(OrNull(manager.GetXmlPath(L"menu")) == L"menu.xml");
    CHECK(OrNull(manager.GetXmlPath(L"logo")) == L"(null)");

    // A second index only adds: known ids keep their first path.
    REQUIRE(
        manager.LoadIndex(L"<Res><Image id=\"logo\" path=\"new.png\"/><Image id=\"fresh\" path=\"fresh.png\"/></Res>"));
    CHECK(OrNull(manager.GetImagePath(L"logo")) == L"img/logo.png");
    CHECK(OrNull(manager.GetImagePath(L"fresh")) == L"fresh.png");
}

TEST_CASE("Resource index: an element without an id adds nothing after one with an id")
{
    CResourceManager manager;
    REQUIRE(manager.LoadIndex(L"<Res><Image id=\"a\" path=\"a.png\"/><Image path=\"b.png\"/></Res>"));
    CHECK(OrNull(manager.GetImagePath(L"a")) == L"a.png");
    CHECK(OrNull(manager.GetImagePath(L"")) == L"(null)");
}

TEST_CASE("Resource index: sources that fail")
{
    CResourceManager manager;
    CHECK_FALSE(manager.LoadIndex(nullptr));
    CHECK_FALSE(manager.LoadIndex(L"<Res><Image id=\"a\" path='a.png'/></Res>"));
    CPaintManagerUI::SetModuleInstance(GetModuleHandleW(NULL));
    CHECK_FALSE(manager.LoadIndex(MAKEINTRESOURCEW(110), L"ZIPRES"));  // no such resource
    CPaintManagerUI::SetModuleInstance(NULL);
    CHECK_FALSE(manager.LoadIndex(L"no_such_index.xml"));
}

TEST_CASE("Resource index from a resource of the resource module")
{
    // A copy of this program with the index added as a resource, loaded as data: the
    // index is read from read-only image memory, as the programs read theirs.
    wchar_t self[MAX_PATH] = {0};
    REQUIRE(GetModuleFileNameW(NULL, self, MAX_PATH) > 0);
    const std::wstring folder = SkinTest::MakeScratchFolder(L"skinui_resmod");
    const std::wstring copy = folder + L"resources.dll";
    REQUIRE(CopyFileW(self, copy.c_str(), FALSE));
    const std::string index = "\xEF\xBB\xBF<Res><Image id=\"logo\" path=\"img/\xE5\x9B\xBE.png\"/></Res>";
    HANDLE update = BeginUpdateResourceW(copy.c_str(), FALSE);
    REQUIRE(update != NULL);
    REQUIRE(UpdateResourceW(update, L"XML", MAKEINTRESOURCEW(120), MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                            const_cast<char*>(index.data()), (DWORD)index.size()));
    REQUIRE(EndUpdateResourceW(update, FALSE));
    HMODULE module = LoadLibraryExW(copy.c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
    REQUIRE(module != NULL);

    CPaintManagerUI::SetResourceModule(module);
    CResourceManager manager;
    CHECK(manager.LoadIndex(MAKEINTRESOURCEW(120), L"XML"));
    CHECK(OrNull(manager.GetImagePath(L"logo")) == L"img/\x56FE.png");  // read as UTF-8
    CHECK_FALSE(manager.LoadIndex(MAKEINTRESOURCEW(121), L"XML"));
    CHECK_FALSE(manager.LoadIndex(MAKEINTRESOURCEW(120), L"ZIPRES"));
    CPaintManagerUI::SetResourceModule(NULL);

    FreeLibrary(module);
    DeleteFileW(copy.c_str());
    RemoveDirectoryW(folder.c_str());
}

TEST_CASE("Resource index from a file in the skin folder")
{
    const std::wstring folder = SkinTest::MakeScratchFolder(L"skinui_res");
    REQUIRE(SkinTest::WriteBytes(folder + L"res.xml", "<Res><Xml id=\"main\" path=\"skin.xml\"/></Res>"));
    CPaintManagerUI::SetSkinFolder(folder.c_str());
    CResourceManager manager;
    CHECK(manager.LoadIndex(L"res.xml"));
    CHECK(OrNull(manager.GetXmlPath(L"main")) == L"skin.xml");
    CPaintManagerUI::SetSkinFolder(L"");
    DeleteFileW((folder + L"res.xml").c_str());
    RemoveDirectoryW(folder.c_str());
}

TEST_CASE("Resource texts by id")
{
    CResourceManager manager;
    CHECK(manager.GetTextById(nullptr).IsEmpty());
    CHECK(manager.GetTextById(L"ok_text") == L"ok_text");  // no callback: the id itself

    CountingTextQuery query;
    manager.SetTextQuery(&query);
    CHECK(manager.GetTextById(L"ok_text") == L"translated");
    CHECK(manager.GetTextById(L"ok_text") == L"translated");
    CHECK(query.calls == 1);  // cached after the first answer
    CHECK(manager.GetTextById(L"unknown").IsEmpty());
    CHECK(manager.GetTextById(L"unknown").IsEmpty());
    CHECK(query.calls == 2);  // an empty answer is cached too
    manager.SetTextQuery(nullptr);
}

namespace {

// A 3 x 2 picture as a 24-bit bottom-up BMP file: no outside tool needed to make it.
std::string TinyBitmapFile()
{
    const int width = 3, height = 2, stride = 12;  // 9 bytes of pixels padded to 4
    std::string bytes(54 + stride * height, '\0');
    auto put32 = [&bytes](size_t at, unsigned value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, static_cast<unsigned>(bytes.size()));
    put32(10, 54);  // pixel offset
    put32(14, 40);  // BITMAPINFOHEADER
    put32(18, width);
    put32(22, height);
    put32(26, 1 | (24 << 16));  // one plane, 24 bits per pixel
    put32(34, stride * height);
    for (size_t i = 54; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(0x80);
    return bytes;
}

}  // namespace

// The framework's loaders reach the index through GetInstance: an index loaded there is the
// one an image name is looked up in, for the rest of the process.
TEST_CASE("Resource manager: the process's one instance is the index the image loader reads")
{
    const std::wstring folder = SkinTest::MakeScratchFolder(L"skinui_resinstance");
    REQUIRE(SkinTest::WriteBytes(folder + L"picture.bmp", TinyBitmapFile()));
    const CUIString previousFolder = CPaintManagerUI::GetSkinFolder();
    CPaintManagerUI::SetSkinFolder(folder.c_str());

    CHECK(CUIRender::LoadImageByName(L"instance_logo") == NULL);  // no file of that name
    REQUIRE(
        CResourceManager::GetInstance().LoadIndex(L"<Res><Image id=\"instance_logo\" path=\"picture.bmp\"/></Res>"));
    CHECK(OrNull(CResourceManager::GetInstance().GetImagePath(L"instance_logo")) == L"picture.bmp");
    ImageInfo* image = CUIRender::LoadImageByName(L"instance_logo");
    REQUIRE(image != NULL);
    CHECK(image->width == 3);
    CHECK(image->height == 2);
    CUIRender::ReleaseImageRecord(image);

    // A manager of its own is another index: the loaders never see it.
    CResourceManager separate;
    REQUIRE(separate.LoadIndex(L"<Res><Image id=\"separate_logo\" path=\"picture.bmp\"/></Res>"));
    CHECK(CUIRender::LoadImageByName(L"separate_logo") == NULL);

    CPaintManagerUI::SetSkinFolder(previousFolder);
    DeleteFileW((folder + L"picture.bmp").c_str());
    RemoveDirectoryW(folder.c_str());
}
