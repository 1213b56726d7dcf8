/*
 * Tests how CXmlDocument::LoadFromFile finds markup through the process-wide skin source kept in
 * CPaintManagerUI. That source is either a skin folder on disk or a zip archive, and the archive
 * can be held in memory, held open, or reopened by each load. Every case changes this global
 * state, and a SkinSourceReset local puts it back when the case leaves scope, because every later
 * load in the process reads the same settings. Files and archives are written into scratch folders
 * by SkinTest helpers and loaded by relative name. LoadError turns each outcome into one
 * comparable string.
 */
#include <doctest/doctest.h>

#include "../../../uiframework/core/PaintManagerUI.h"
#include "../../../uiframework/core/XmlDocument.h"
#include "SkinTestFiles.h"

#include <stdlib.h>

#include <string>

using namespace SkinUI;

namespace {

// Puts the process-wide skin source back to plain files in no folder.
struct SkinSourceReset
{
    // Runs whenever the case leaves scope, including when a failing REQUIRE ends it early. The
    // archive is closed and the folder cleared before the next case starts.
    ~SkinSourceReset()
    {
        CPaintManagerUI::CloseSkinZip();
        CPaintManagerUI::SetSkinFolder(L"");
    }
};

// The two tags take 3 + 4 = 7 bytes, so the result is exactly size bytes long. For example, size
// 10 gives "<a>xxx</a>". Callers pass sizes of at least 7.
std::string MarkupOfSize(size_t size)
{
    std::string markup = "<a>";
    markup.append(size - 7, 'x');
    markup += "</a>";
    return markup;
}

// Loads with a fresh document through the current skin source. Success becomes the "(loaded)"
// marker, so one table can list successes and error texts side by side.
std::wstring LoadError(const wchar_t* fileName)
{
    CXmlDocument doc;
    if (doc.LoadFromFile(fileName))
        return L"(loaded)";
    return doc.GetErrorMessage();
}

}  // namespace

TEST_CASE("Skin source settings")
{
    SkinSourceReset reset;
    struct Case
    {
        const wchar_t* path;
        const wchar_t* stored;
    };
    // SetSkinFolder adds a backslash only when the path has no trailing separator. A trailing '/'
    // is kept as given, and an empty path stays empty.
    const Case cases[] = {
        {L"skin", L"skin\\"},
        {L"skin\\", L"skin\\"},
        {L"skin/", L"skin/"},
        {L"", L""},
    };
    for (const Case& c : cases) {
        CPaintManagerUI::SetSkinFolder(c.path);
        CHECK(CPaintManagerUI::GetSkinFolder() == c.stored);
    }

    CPaintManagerUI::SetSkinSourceKind(SKIN_SOURCE_ZIP_RESOURCE);
    CHECK(CPaintManagerUI::GetSkinSourceKind() == SKIN_SOURCE_ZIP_RESOURCE);
    // The reset object does not touch the source kind, so the case restores it here.
    CPaintManagerUI::SetSkinSourceKind(SKIN_SOURCE_FOLDER);

    // A NULL module name gives the test executable itself. Its folder must end in a backslash and
    // be a prefix of the executable's full path.
    HINSTANCE self = GetModuleHandleW(NULL);
    CPaintManagerUI::SetModuleInstance(self);
    CHECK(CPaintManagerUI::GetResourceModule() == self);
    const CUIString folder = CPaintManagerUI::GetModuleFolder();
    CHECK_FALSE(folder.IsEmpty());
    CHECK(folder[folder.GetLength() - 1] == L'\\');
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(self, exe, MAX_PATH);
    // rfind starting at position 0 only matches at the start, so this is a starts-with test.
    CHECK(std::wstring(exe).rfind(folder.GetData(), 0) == 0);
    // With no module instance set, the module folder comes back empty.
    CPaintManagerUI::SetModuleInstance(NULL);
    CHECK(CPaintManagerUI::GetModuleFolder().IsEmpty());
}

TEST_CASE("Markup files from the skin folder")
{
    SkinSourceReset reset;
    const std::wstring folder = SkinTest::MakeScratchFolder(L"skinui_markup");
    CPaintManagerUI::SetSkinFolder(folder.c_str());

    // The leading bytes are a UTF-8 byte order mark, which the file loader must skip before the
    // root element.
    REQUIRE(SkinTest::WriteBytes(folder + L"skin.xml", "\xEF\xBB\xBF<Window size=\"1,2\"/>"));
    REQUIRE(SkinTest::WriteBytes(folder + L"empty.xml", ""));
    // One byte under kTooLargeFileSize still loads, and large.xml, at exactly that size, is
    // refused.
    REQUIRE(SkinTest::WriteBytes(folder + L"exact.xml", MarkupOfSize(CXmlDocument::kTooLargeFileSize - 1)));
    REQUIRE(SkinTest::WriteBytes(folder + L"large.xml", MarkupOfSize(CXmlDocument::kTooLargeFileSize)));
    CreateDirectoryW((folder + L"sub").c_str(), NULL);
    REQUIRE(SkinTest::WriteBytes(folder + L"sub\\menu.xml", "<Menu/>"));

    CXmlDocument doc;
    REQUIRE(doc.LoadFromFile(L"skin.xml"));
    CHECK(std::wstring(doc.GetRoot().GetName()) == L"Window");
    // A backslash path is resolved below the skin folder, so subfolders work.
    REQUIRE(doc.LoadFromFile(L"sub\\menu.xml"));
    CHECK(std::wstring(doc.GetRoot().GetName()) == L"Menu");

    struct Case
    {
        const wchar_t* file;
        const wchar_t* result;
    };
    const Case cases[] = {
        {L"exact.xml", L"(loaded)"},  // exactly 4 MiB
        {L"large.xml", L"File too large"},
        {L"empty.xml", L"File is empty"},
        {L"missing.xml", L"Error opening file"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.result);
        CHECK(LoadError(c.file) == c.result);
    }
    // doc's last load succeeded, so it holds no error location. LoadError's failures used their
    // own documents.
    CHECK(std::wstring(doc.GetErrorLocation()).empty());

    // RemoveDirectoryW only removes empty folders, so every file goes first and the subfolder
    // before its parent.
    for (const wchar_t* name : {L"skin.xml", L"empty.xml", L"exact.xml", L"large.xml", L"sub\\menu.xml"})
        DeleteFileW((folder + name).c_str());
    RemoveDirectoryW((folder + L"sub").c_str());
    RemoveDirectoryW(folder.c_str());
}

TEST_CASE("Markup files from the skin zip")
{
    SkinSourceReset reset;
    SkinTest::StoredZipBuilder builder;
    builder.Add("skin.xml", "<Window><Label text=\"zip\"/></Window>");
    builder.Add("sub/menu.xml", "<Menu/>");
    builder.Add("empty.xml", "");
    builder.Add("broken.xml", "<a x='1'/>");
    const std::string zip = builder.Build();

    const std::wstring folder = SkinTest::MakeScratchFolder(L"skinui_zip");
    CPaintManagerUI::SetSkinFolder(folder.c_str());
    REQUIRE(SkinTest::WriteBytes(folder + L"skin.zip", zip));

    struct Case
    {
        const wchar_t* file;
        const wchar_t* result;
    };
    // The same table runs against each way of opening the archive. broken.xml shows that parse
    // errors in archived items read the same as in plain files.
    const Case cases[] = {
        {L"skin.xml", L"(loaded)"},
        {L"SKIN.XML", L"(loaded)"},       // names match ignoring case
        {L"sub\\menu.xml", L"(loaded)"},  // backslashes become slashes
        {L"missing.xml", L"Could not find ziped file"},
        {L"empty.xml", L"File is empty"},
        {L"broken.xml", L"Expected attribute value"},
    };

    // doctest reruns the whole case body once per SUBCASE. Builder, scratch folder and skin.zip
    // are therefore recreated each time, and the cleanup at the end runs after every subcase.
    SUBCASE("held in memory")
    {
        // An archive opened from memory reports the name "membuffer" and counts as cached with a
        // live handle.
        CPaintManagerUI::OpenSkinZipFromMemory(zip.data(), (DWORD)zip.size(), NULL);
        CHECK(CPaintManagerUI::GetSkinZipName() == L"membuffer");
        CHECK(CPaintManagerUI::IsSkinZipCached());
        REQUIRE(CPaintManagerUI::GetSkinZipHandle() != nullptr);
        for (const Case& c : cases) {
            CAPTURE(c.result);
            CHECK(LoadError(c.file) == c.result);
        }
        CXmlDocument doc;
        REQUIRE(doc.LoadFromFile(L"skin.xml"));
        CHECK(std::wstring(doc.GetRoot().GetFirstChild().GetAttributeValue(0)) == L"zip");
    }
    SUBCASE("zip file, cached")
    {
        CPaintManagerUI::OpenSkinZipFile(L"skin.zip", true, NULL);
        CHECK(CPaintManagerUI::GetSkinZipHandle() != nullptr);
        for (const Case& c : cases)
            CHECK(LoadError(c.file) == c.result);
    }
    SUBCASE("zip file, opened by each load")
    {
        // When not cached, no handle is kept. Each load opens skin.zip from the skin folder again,
        // and the table must still give the same results.
        CPaintManagerUI::OpenSkinZipFile(L"skin.zip", false, NULL);
        CHECK(CPaintManagerUI::GetSkinZipHandle() == nullptr);
        for (const Case& c : cases)
            CHECK(LoadError(c.file) == c.result);
    }
    SUBCASE("zip file that does not exist")
    {
        // The missing archive surfaces when a load tries to read it, with the same error text
        // whether or not caching was asked for.
        CPaintManagerUI::OpenSkinZipFile(L"nothere.zip", false, NULL);
        CHECK(LoadError(L"skin.xml") == L"Error opening zip file");
        CPaintManagerUI::OpenSkinZipFile(L"nothere.zip", true, NULL);
        CHECK(LoadError(L"skin.xml") == L"Error opening zip file");
    }
    SUBCASE("archives made by Python's zipfile and Debian's zip")
    {
        // The fixture archives come from an environment variable. Without it the subcase fails
        // rather than being skipped.
        const wchar_t* fixtures = _wgetenv(L"LUMORO_TEST_FIXTURES");
        REQUIRE_MESSAGE(fixtures != NULL, "LUMORO_TEST_FIXTURES is not set");
        CPaintManagerUI::SetSkinFolder((std::wstring(fixtures) + L"\\zip").c_str());
        CPaintManagerUI::OpenSkinZipFile(L"deflated.zip", true, NULL);
        CXmlDocument doc;
        REQUIRE(doc.LoadFromFile(L"menu.xml"));
        CHECK(std::wstring(doc.GetRoot().GetName()) == L"Menu");

        // The skin password reaches the reader, held open or opened by each load; the
        // decrypted item is plain text, so the parser is the one to refuse it.
        for (bool cached : {true, false}) {
            CAPTURE(cached);
            CPaintManagerUI::OpenSkinZipFile(L"encrypted.zip", cached, NULL);
            // Without a password the item cannot be extracted, so the reader's error comes back
            // before any parsing.
            CHECK(LoadError(L"stored.txt") == L"Could not unzip file");
            // Closing between opens makes each open start with no archive held.
            CPaintManagerUI::CloseSkinZip();
            CPaintManagerUI::OpenSkinZipFile(L"encrypted.zip", cached, L"secret");
            CHECK(LoadError(L"stored.txt") == L"Expected start tag");
            CPaintManagerUI::CloseSkinZip();
        }
    }

    // Closes the archive before deleting it, so no cached handle remains on the file.
    CPaintManagerUI::CloseSkinZip();
    DeleteFileW((folder + L"skin.zip").c_str());
    RemoveDirectoryW(folder.c_str());
}
