#pragma once

// What the button tests share: a scratch skin folder with images written by the test
// (plain 24-bit bitmaps of solid frames), a window holding controls at fixed places, and
// reading one colour back from the picture the window shows.

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "ContainerUI.h"
#include "PaintManagerUI.h"
#include "TestWindow.h"

namespace ButtonTest {

// A scratch skin folder, the process's skin folder while it lives.
class SkinFolder
{
public:
    SkinFolder()
    {
        wchar_t temp[MAX_PATH] = {0};
        GetTempPathW(MAX_PATH, temp);
        m_folder = std::wstring(temp) + L"lumoro_button_tests\\";
        CreateDirectoryW(m_folder.c_str(), NULL);
        m_previous = SkinUI::CPaintManagerUI::GetSkinFolder().GetData();
        SkinUI::CPaintManagerUI::CloseSkinZip();
        SkinUI::CPaintManagerUI::SetSkinFolder(m_folder.c_str());
    }
    ~SkinFolder() { SkinUI::CPaintManagerUI::SetSkinFolder(m_previous.c_str()); }

    // A strip of frames side by side, each `frameWidth` x `height` in one 0xRRGGBB colour.
    void WriteStrip(const wchar_t* file, int frameWidth, int height, const std::vector<DWORD>& colors) const
    {
        const int width = frameWidth * static_cast<int>(colors.size());
        const int stride = (width * 3 + 3) & ~3;
        std::string bytes(54 + static_cast<size_t>(stride) * height, '\0');
        auto put32 = [&bytes](size_t at, DWORD value) {
            for (int i = 0; i < 4; ++i)
                bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
        };
        bytes[0] = 'B';
        bytes[1] = 'M';
        put32(2, static_cast<DWORD>(bytes.size()));
        put32(10, 54);
        put32(14, 40);
        put32(18, static_cast<DWORD>(width));
        put32(22, static_cast<DWORD>(height));
        bytes[26] = 1;
        bytes[28] = 24;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const DWORD rgb = colors[static_cast<size_t>(x / frameWidth)];
                const size_t at = 54 + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3;
                bytes[at] = static_cast<char>(rgb & 0xFF);
                bytes[at + 1] = static_cast<char>((rgb >> 8) & 0xFF);
                bytes[at + 2] = static_cast<char>((rgb >> 16) & 0xFF);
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
    std::wstring m_previous;
};

// A float child at a fixed place in a plain container.
template <class Control>
Control* Place(SkinUI::CContainerUI* parent, Control* control, int l, int t, int r, int b,
               const wchar_t* attributes = L"")
{
    wchar_t place[96];
    wsprintfW(place, L"float=\"true\" pos=\"%d,%d,%d,%d\"", l, t, r, b);
    control->ApplyAttributeList(place);
    control->ApplyAttributeList(attributes);
    parent->AddChild(control);
    return control;
}

// The colour (0xRRGGBB) the window shows at a point after a fresh paint.
inline DWORD ShownColor(SkinTest::TestWindow& window, int x, int y)
{
    window.Repaint();
    return window.Capture().Rgb(x, y);
}

const DWORD kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kGray = 0x808080, kWhite = 0xFFFFFF,
            kYellow = 0xFFFF00, kBlack = 0x000000;

}  // namespace ButtonTest
