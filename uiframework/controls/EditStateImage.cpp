// Choosing and drawing a text-entry control's state image.
#include "EditStateImage.h"

namespace SkinUI {

void PaintEditStateImage(CControlUI& control, HDC dc, bool disabled, bool focused, bool hot,
                         const EditStateImages& images)
{
    // The states are tried in this order, so a control both focused and hot tries only the focused
    // image, never the hot one; a null choice means plain normal.
    const CUIString* chosen = NULL;
    if (disabled)
        chosen = &images.disabled;
    else if (focused)
        chosen = &images.focused;
    else if (hot)
        chosen = &images.hot;
    // When the chosen image is empty or fails to draw, the normal image is drawn instead.
    if (chosen != NULL && !chosen->IsEmpty() && control.DrawImage(dc, *chosen))
        return;
    if (!images.normal.IsEmpty())
        control.DrawImage(dc, images.normal);
}

}  // namespace SkinUI
