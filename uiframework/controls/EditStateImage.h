#pragma once

// The state image of the text-entry controls (the native edit hosts and the rich edit):
// they share the same four images and the same order of precedence between them.

#include <windows.h>

#include "ControlUI.h"
#include "UIString.h"

namespace SkinUI {

struct EditStateImages
{
    const CUIString& normal;
    const CUIString& hot;
    const CUIString& focused;
    const CUIString& disabled;
};

// Draws the disabled image when disabled, else the focused one when focused, else the hot
// one when hot; an empty image or one that fails to draw falls back to the normal image.
void PaintEditStateImage(CControlUI& control, HDC dc, bool disabled, bool focused, bool hot,
                         const EditStateImages& images);

}  // namespace SkinUI
