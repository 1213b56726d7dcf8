#pragma once

// A font the skin named, kept by the paint manager: the GDI handle and what it was made
// from, so it can be made again at another scale.

#include <windows.h>

#include "UIString.h"

namespace SkinUI {

struct FontInfo
{
    FontInfo() : font(NULL), size(0), bold(false), underline(false), italic(false), scale(100)
    {
        ZeroMemory(&metrics, sizeof(metrics));
    }

    HFONT font;
    CUIString faceName;
    int size;  // in skin units (96 DPI); scaled when the font is made
    bool bold;
    bool underline;
    bool italic;
    int scale;            // the scale percent the handle was made at
    TEXTMETRICW metrics;  // tmHeight 0 until first measured
};

}  // namespace SkinUI
