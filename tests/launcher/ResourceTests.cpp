/*
 * Loads launcher_resource_image.exe from beside the test program as a data file and reads its raw
 * resources: the skin archive, the tray icon group and the manifest. ResourceBytes copies one
 * resource into a string, and ResourceImage holds the module for one test and frees it afterwards.
 * Each test REQUIREs that the module loaded.
 */
#include <doctest/doctest.h>

#include "LauncherTestFiles.h"

#include <string>

namespace {

// The bytes of one resource of a module loaded as data.
std::string ResourceBytes(HMODULE module, const wchar_t* type, const wchar_t* name)
{
    // Any failed step gives an empty string; the bytes are copied out of the module's memory, so
    // they stay valid after FreeLibrary.
    HRSRC resource = FindResourceW(module, name, type);
    if (resource == NULL)
        return std::string();
    HGLOBAL loaded = LoadResource(module, resource);
    const DWORD size = SizeofResource(module, resource);
    const char* bytes = loaded != NULL ? static_cast<const char*>(LockResource(loaded)) : NULL;
    return bytes != NULL ? std::string(bytes, size) : std::string();
}

struct ResourceImage
{
    HMODULE module;
    // Loaded as a data file, the module's resources can be read without running its code; a
    // missing file leaves module NULL.
    ResourceImage()
        : module(LoadLibraryExW((TestProgramFolder() + L"launcher_resource_image.exe").c_str(), NULL,
                                LOAD_LIBRARY_AS_DATAFILE))
    {
    }
    ~ResourceImage()
    {
        if (module != NULL)
            FreeLibrary(module);
    }
};

}  // namespace

TEST_CASE("the launcher's resources: the skin zip as resource 110 of type ZIPRES")
{
    ResourceImage image;
    REQUIRE(image.module != NULL);
    const std::string zip = ResourceBytes(image.module, L"ZIPRES", MAKEINTRESOURCEW(110));
    REQUIRE(zip.size() > 4);
    // A zip archive begins with the local file header signature.
    CHECK(zip.compare(0, 4, "PK\x03\x04") == 0);
    // Every skin file the window builds is in it, by its name.
    for (const char* entry : {"skin.xml", "file_item.xml", "file_header.xml", "menu.xml", "img/menu/menu_check.png",
                              "img/skin_white/logo.png", "img/skin_black/logo.png"}) {
        CAPTURE(entry);
        CHECK(zip.find(entry) != std::string::npos);
    }
}

TEST_CASE("the launcher's resources: the tray icon 107 in several sizes")
{
    ResourceImage image;
    REQUIRE(image.module != NULL);
    const std::string group =
        ResourceBytes(image.module, MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */, MAKEINTRESOURCEW(107));
    REQUIRE(group.size() >= 6);
    // The icon group's header is three little-endian 16-bit words, and the entry count is the
    // third, at bytes 4 and 5.
    const int count = static_cast<unsigned char>(group[4]) | (static_cast<unsigned char>(group[5]) << 8);
    CHECK(count >= 2);
    // Loading at 16 x 16 shows a small entry can be taken from the group.
    HICON icon = static_cast<HICON>(LoadImageW(image.module, MAKEINTRESOURCEW(107), IMAGE_ICON, 16, 16, 0));
    CHECK(icon != NULL);
    if (icon != NULL)
        DestroyIcon(icon);
}

TEST_CASE("the launcher's manifest: administrator, common controls 6, DPI awareness")
{
    ResourceImage image;
    REQUIRE(image.module != NULL);
    const std::string manifest =
        ResourceBytes(image.module, MAKEINTRESOURCEW(24) /* RT_MANIFEST */, MAKEINTRESOURCEW(1));
    REQUIRE_FALSE(manifest.empty());
    for (const char* part : {"level=\"requireAdministrator\"", "Microsoft.Windows.Common-Controls",
                             "version=\"6.0.0.0\"", "<dpiAware", "PerMonitor"}) {
        CAPTURE(part);
        CHECK(manifest.find(part) != std::string::npos);
    }
}
