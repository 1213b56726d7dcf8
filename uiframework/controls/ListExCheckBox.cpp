// The extended list's drawn check box, shared by header items and rows.

#include "ListExCheckBox.h"

#include <wchar.h>

#include "AttributeValues.h"
#include "ControlUI.h"
#include "PaintManagerUI.h"
#include "UIRender.h"

namespace SkinUI {

// The box starts with no state bits and zero size, so it has no area until "checkboxwidth" and
// "checkboxheight" are set.
CListExCheckBox::CListExCheckBox() : m_checked(false), m_state(0), m_width(0), m_height(0) {}

bool CListExCheckBox::SetAttribute(const wchar_t* name, const wchar_t* value)
{
    // The table pairs each attribute name with a member pointer, so one loop can assign any of the
    // seven image strings.
    struct ImageAttribute
    {
        const wchar_t* name;
        CUIString CListExCheckBox::*field;
    };
    static const ImageAttribute kImages[] = {
        {L"checkboxnormalimage", &CListExCheckBox::m_normalImage},
        {L"checkboxhotimage", &CListExCheckBox::m_hotImage},
        {L"checkboxpushedimage", &CListExCheckBox::m_pushedImage},
        {L"checkboxfocusedimage", &CListExCheckBox::m_focusedImage},
        {L"checkboxdisabledimage", &CListExCheckBox::m_disabledImage},
        {L"checkboxselectedimage", &CListExCheckBox::m_selectedImage},
        {L"checkboxforeimage", &CListExCheckBox::m_foreImage},
    };
    // Both size names are parsed in the same way. A negative value is ignored but the name is
    // still claimed (true), so it never reaches the host's own attribute handler.
    if (_wcsicmp(name, L"checkboxwidth") == 0 || _wcsicmp(name, L"checkboxheight") == 0) {
        const int size = ParseAttributeInt(value);
        if (size >= 0)
            (_wcsicmp(name, L"checkboxwidth") == 0 ? m_width : m_height) = size;
        return true;
    }
    // The first name that matches without regard to case takes the value.
    for (const ImageAttribute& image : kImages) {
        if (_wcsicmp(name, image.name) == 0) {
            this->*image.field = value;
            return true;
        }
    }
    // False tells the host to handle the name itself.
    return false;
}

bool CListExCheckBox::SetChecked(bool checked)
{
    // Setting the same value again returns false, so callers repaint only on a real change.
    if (m_checked == checked)
        return false;
    m_checked = checked;
    // The kChecked state bit is kept in step with m_checked.
    m_state = checked ? (m_state | kChecked) : (m_state & ~kChecked);
    return true;
}

RECT CListExCheckBox::BoxRect(const RECT& cell, const CControlUI* host) const
{
    CPaintManagerUI* manager = host->GetManager();
    // Width, height and the inset are skin units scaled by the manager's DPI scaler; without a
    // manager the raw values are used.
    const int width = manager != NULL ? manager->GetDPIScaler()->Scale(m_width) : m_width;
    const int height = manager != NULL ? manager->GetDPIScaler()->Scale(m_height) : m_height;
    const int left = cell.left + (manager != NULL ? manager->GetDPIScaler()->Scale(6) : 6);
    // The box sits 6 units from the cell's left edge and is centred vertically. Example: a cell 24
    // pixels tall with a 16-pixel box gives top = cell.top + 4.
    const int top = cell.top + (cell.bottom - cell.top - height) / 2;
    RECT box = {left, top, left + width, top + height};
    return box;
}

bool CListExCheckBox::HandleEvent(const UIEvent& event, const RECT& box, CControlUI* host)
{
    // The hit test uses the event's mouse position, which must be in the same window coordinates
    // as `box`.
    const bool inside = PtInRect(&box, event.mousePos) != FALSE;
    switch (event.type) {
    case UIEventType::ButtonDown:
    case UIEventType::DoubleClick:
        if (inside) {
            // A press inside sets pushed and captured but returns false, because only the release
            // decides the toggle.
            m_state |= kPushed | kCaptured;
            host->InvalidateSelf();
        }
        return false;
    case UIEventType::MouseMove:
        // While captured, the pushed bit follows the pointer in and out of the box; otherwise the
        // hot bit does. The host repaints on every move.
        if ((m_state & kCaptured) != 0)
            m_state = inside ? (m_state | kPushed) : (m_state & ~kPushed);
        else
            m_state = inside ? (m_state | kHot) : (m_state & ~kHot);
        host->InvalidateSelf();
        return false;
    case UIEventType::ButtonUp: {
        // A release with no earlier press inside the box is ignored.
        if ((m_state & kCaptured) == 0)
            return false;
        m_state &= ~(kPushed | kCaptured);
        host->InvalidateSelf();
        // A release outside the box cancels the press without toggling.
        if (!inside)
            return false;
        SetChecked(!m_checked);
        return true;
    }
    case UIEventType::MouseEnter:
        if (inside) {
            m_state |= kHot;
            host->InvalidateSelf();
        }
        return false;
    case UIEventType::MouseLeave:
        // Leaving clears hot whether or not the pointer was over the box.
        m_state &= ~kHot;
        host->InvalidateSelf();
        return false;
    default:
        return false;
    }
}

bool CListExCheckBox::Paint(HDC dc, const RECT& box, CControlUI* host)
{
    CPaintManagerUI* manager = host->GetManager();
    const RECT& paint = host->GetPaintRect();
    m_state &= ~kPushed;
    // When the box is checked and the selected image draws, only the selected and fore images are
    // shown. If the selected image is empty or fails to draw, the state images are tried instead.
    if (m_checked && !m_selectedImage.IsEmpty() && CUIRender::DrawImageSpec(dc, manager, box, paint, m_selectedImage)) {
        if (!m_foreImage.IsEmpty())
            CUIRender::DrawImageSpec(dc, manager, box, paint, m_foreImage);
        return true;
    }
    // The focused and disabled bits are refreshed from the host at every paint.
    m_state = host->IsFocused() ? (m_state | kFocused) : (m_state & ~kFocused);
    m_state = !host->IsEnabled() ? (m_state | kDisabled) : (m_state & ~kDisabled);
    // The priority is disabled, then pushed, then hot, then focused; the first set bit whose image
    // is non-empty and draws ends the paint.
    const struct
    {
        UINT bit;
        const CUIString* image;
    } states[] = {
        {kDisabled, &m_disabledImage}, {kPushed, &m_pushedImage}, {kHot, &m_hotImage}, {kFocused, &m_focusedImage}};
    for (const auto& state : states) {
        if ((m_state & state.bit) != 0 && !state.image->IsEmpty() &&
            CUIRender::DrawImageSpec(dc, manager, box, paint, *state.image))
            return true;
    }
    // The normal image is the fallback. The fore image is drawn here only when the normal image
    // did not draw, and the result is then false.
    if (!m_normalImage.IsEmpty() && CUIRender::DrawImageSpec(dc, manager, box, paint, m_normalImage))
        return true;
    if (!m_foreImage.IsEmpty())
        CUIRender::DrawImageSpec(dc, manager, box, paint, m_foreImage);
    return false;
}

}  // namespace SkinUI
