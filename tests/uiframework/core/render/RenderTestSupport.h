#pragma once

// What the render tests share: a memory canvas whose pixels can be read back, PNG files
// written by the test itself (stored deflate blocks, so no encoder is needed), and a
// scratch skin folder.

#include <windows.h>

#include <string>
#include <vector>

namespace RenderTest {

// Pixels are 0xAARRGGBB as a 32-bit DIB holds them.
class Canvas
{
public:
    Canvas(int width, int height, DWORD fill = 0xFFFFFFFF);
    ~Canvas();

    HDC Dc() const { return m_dc; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void Fill(DWORD pixel);
    DWORD Pixel(int x, int y) const;
    DWORD Rgb(int x, int y) const { return Pixel(x, y) & 0x00FFFFFF; }
    // How many pixels differ from `pixel` in their colour (alpha ignored).
    int CountNot(DWORD pixel, const RECT& area) const;
    int CountNot(DWORD pixel) const;
    // Left-most and right-most columns holding a pixel of another colour than `pixel`; -1 when none.
    int FirstColumnNot(DWORD pixel) const;
    int LastColumnNot(DWORD pixel) const;
    // A .bmp of the canvas, for looking at a failing picture.
    bool SaveBitmap(const std::wstring& path) const;

private:
    Canvas(const Canvas&);
    Canvas& operator=(const Canvas&);

    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
    DWORD* m_pixels;
    int m_width;
    int m_height;
};

int Red(DWORD pixel);
int Green(DWORD pixel);
int Blue(DWORD pixel);
int Alpha(DWORD pixel);
// Whether each channel is within `tolerance` of the expected one.
bool Near(DWORD pixel, DWORD expected, int tolerance);

// A PNG of straight (not premultiplied) 0xAARRGGBB pixels, rows top-down.
std::string MakePng(int width, int height, const std::vector<DWORD>& pixels);
// A PNG of that size whose pixels are all transparent black, compressed so that even
// thousands of pixels on a side take little room.
std::string MakeBlankPng(int width, int height);
// A zip archive of one deflated item of `count` zero bytes.
std::string MakeZipOfZeros(const std::string& name, size_t count);
// 16 x 16 opaque image whose pixel (x, y) is red x * 16, green y * 16, blue 0x40.
std::vector<DWORD> CoordinatePixels(int width, int height);
DWORD CoordinatePixel(int x, int y);

bool WriteFileBytes(const std::wstring& path, const std::string& bytes);
std::string ReadFileBytes(const std::wstring& path);
// The skin folder the framework loads from while this lives, put back afterwards.
struct SkinFolderScope
{
    explicit SkinFolderScope(const std::wstring& folder);
    ~SkinFolderScope();
};

// A fresh empty folder under the temp folder, path with a trailing backslash.
std::wstring MakeScratchFolder(const wchar_t* name);
void RemoveFolderTree(const std::wstring& folder);
// The folder the fixture script filled for these tests ("...\render\"), empty when unset.
std::wstring FixtureFolder();

}  // namespace RenderTest
