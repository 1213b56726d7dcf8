/*
 * Makes a scratch folder under the user's temp path the skin folder for as long as the object
 * lives, and writes 32-bit bitmap files into it that control tests then load as images. The
 * constructor closes any open skin zip before pointing the skin folder here, and the destructor
 * resets the skin folder when the object goes. `WriteBitmap` builds a whole BMP file in memory
 * from a per-pixel colour function and writes it in one call. `Remove` deletes one of those files
 * again.
 */
#pragma once

// A scratch skin folder for control tests that draw images: the process's skin folder
// while it lives, with 32-bit bitmap files written into it from a colour function.

#include <windows.h>

#include <string>
#include <vector>

#include "PaintManagerUI.h"

namespace SkinTest {

class ScratchSkinFolder
{
public:
    explicit ScratchSkinFolder(const wchar_t* name)
    {
        wchar_t temp[MAX_PATH] = {0};
        GetTempPathW(MAX_PATH, temp);
        // The folder path ends in a backslash, so `Remove` and `WriteBitmap` can append a bare
        // file name.
        m_folder = std::wstring(temp) + name + L"\\";
        CreateDirectoryW(m_folder.c_str(), NULL);
        SkinUI::CPaintManagerUI::CloseSkinZip();
        SkinUI::CPaintManagerUI::SetSkinFolder(m_folder.c_str());
    }
    ~ScratchSkinFolder() { SkinUI::CPaintManagerUI::SetSkinFolder(L""); }

    void Remove(const wchar_t* file) const { DeleteFileW((m_folder + file).c_str()); }

    // `color(x, y)` gives 0xAARRGGBB with (0, 0) at the top left.
    template <class ColorAt>
    void WriteBitmap(const wchar_t* file, int width, int height, ColorAt color) const
    {
        const size_t headers = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
        // Example: a 2 × 3 bitmap needs 14 + 40 = 54 header bytes plus 2 * 3 * 4 = 24 pixel bytes,
        // so the buffer holds 78 bytes.
        std::vector<BYTE> bytes(headers + static_cast<size_t>(width) * height * 4, 0);
        BITMAPFILEHEADER fileHeader = {};
        fileHeader.bfType = 0x4D42;
        fileHeader.bfSize = static_cast<DWORD>(bytes.size());
        fileHeader.bfOffBits = static_cast<DWORD>(headers);
        BITMAPINFOHEADER info = {};
        info.biSize = sizeof(BITMAPINFOHEADER);
        info.biWidth = width;
        // A negative height makes the rows top-down, so row y = 0 is the first row in the file and
        // matches the colour function's top-left origin.
        info.biHeight = -height;
        info.biPlanes = 1;
        info.biBitCount = 32;
        info.biCompression = BI_RGB;
        memcpy(&bytes[0], &fileHeader, sizeof(fileHeader));
        memcpy(&bytes[sizeof(fileHeader)], &info, sizeof(info));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const DWORD pixel = color(x, y);
                // With a little-endian DWORD, 0xAARRGGBB is stored as blue, green, red, alpha,
                // which is the byte order of a 32-bit BI_RGB pixel. Example: in a 2-wide image,
                // pixel (1, 2) lands at 54 + (2 * 2 + 1) * 4 = 74.
                memcpy(&bytes[headers + (static_cast<size_t>(y) * width + x) * 4], &pixel, sizeof(pixel));
            }
        }
        HANDLE handle =
            CreateFileW((m_folder + file).c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
        DWORD written = 0;
        WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, NULL);
        CloseHandle(handle);
    }

private:
    std::wstring m_folder;
};

}  // namespace SkinTest
