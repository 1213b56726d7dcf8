// The result rows' icons: one PNG per file type (per program and shortcut for .exe and .lnk),
// taken from the shell once, kept in a folder beside the program from run to run, and shown
// through an image attribute string.
#pragma once

#include <windows.h>

#include <map>
#include <string>

// Stores the icon as a PNG with its alpha channel. True only when the whole file was
// written; a half-written file is removed.
bool SaveIconAsPng(HICON icon, const std::wstring& file);

// The class id of GDI+'s PNG encoder: 1 when found, 0 when GDI+ has none for PNG, -1 when it
// lists no encoders at all.
int GetPngEncoderClsid(CLSID* clsid);

class FileIconCache
{
public:
    // The cache of the folder "file_ico" under the current folder (the program's folder);
    // never freed.
    static FileIconCache& Instance();

    explicit FileIconCache(const std::wstring& folder);

    // The cache key of a path: its extension ("txt"), "folder" for a directory, "unknown"
    // for no extension, and the whole file name for "exe" and "lnk" (each program and
    // shortcut has its own icon). Letter case is kept.
    static std::wstring IconKeyFor(const std::wstring& path, bool isDirectory);
    // The PNG's path for a key. The key's apostrophes (which would end the quoted file name
    // of an image string) and percent signs are written as %27 and %25, so different keys
    // never share a file; a name too long for the file system is shortened with a hash.
    std::wstring PngPathFor(const std::wstring& key) const;
    // "file='<png path>'".
    static std::wstring ImageAttribute(const std::wstring& pngPath);

    // The image attribute of the path's icon, asking the shell and storing the PNG the first
    // time a key is seen. When the icon cannot be had or stored, the "unknown" picture's
    // attribute, and the key is asked for again next time.
    std::wstring ImageFor(const std::wstring& path);

    bool IsCached(const std::wstring& key) const { return m_pngPaths.count(key) != 0; }
    // How often the shell was asked, for checking the reuse.
    int ShellLookups() const { return m_shellLookups; }

private:
    std::wstring m_folder;
    std::map<std::wstring, std::wstring> m_pngPaths;
    int m_shellLookups;
};
