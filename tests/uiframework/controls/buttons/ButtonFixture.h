#pragma once

// What the button tests share: a scratch skin folder with strips of solid frames written
// by the test, controls at fixed places, and one colour read back from the picture the
// window shows.

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "ContainerUI.h"
#include "../ScratchSkinFolder.h"
#include "PaintManagerUI.h"
#include "TestWindow.h"

namespace ButtonTest {

// The button tests' scratch skin folder, with strips of solid frames.
class SkinFolder : public SkinTest::ScratchSkinFolder
{
public:
    SkinFolder() : ScratchSkinFolder(L"lumoro_button_tests") {}

    // Frames side by side, each `frameWidth` x `height` in one opaque 0xRRGGBB colour.
    void WriteStrip(const wchar_t* file, int frameWidth, int height, const std::vector<DWORD>& colors) const
    {
        WriteBitmap(file, frameWidth * static_cast<int>(colors.size()), height,
                    [&](int x, int) { return 0xFF000000 | colors[static_cast<size_t>(x / frameWidth)]; });
    }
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
