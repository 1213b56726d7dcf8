// A column heading: its click, the separator drag that resizes it, and its painting.
#include "ListHeaderItemUI.h"

#include <wchar.h>

#include "AttributeValues.h"
#include "PaintManagerUI.h"
#include "UIRender.h"

namespace SkinUI {

namespace {

// How far into the item the separator strip reaches for the pointer.
const int kThumbHitWidening = 4;

}  // namespace

// The defaults are: draggable, a 4-unit separator on the right edge, centred single-line text with
// 2 units of side padding, and a text colour of 0, which PaintText treats as the manager's
// default.
CListHeaderItemUI::CListHeaderItemUI()
    : m_dragWidth(0), m_dragable(true), m_buttonState(0), m_sepWidth(4), m_textColor(0), m_font(-1),
      m_textStyle(DT_CENTER | DT_VCENTER | DT_SINGLELINE), m_showHtml(false), m_textPadding(2, 0, 2, 0), m_scale(0)
{
    m_lastMouse.x = m_lastMouse.y = 0;
    // The minimum width of 16 also bounds how narrow a drag can make the column.
    SetMinWidth(16);
}

CListHeaderItemUI::~CListHeaderItemUI() {}

CControlUI* CListHeaderItemUI::CreateControl()
{
    return new CListHeaderItemUI;
}

const wchar_t* CListHeaderItemUI::GetClass() const
{
    return L"ListHeaderItemUI";
}

void* CListHeaderItemUI::GetInterface(const wchar_t* name)
{
    if (_wcsicmp(name, L"ListHeaderItem") == 0)
        return static_cast<CListHeaderItemUI*>(this);
    return CContainerUI::GetInterface(name);
}

UINT CListHeaderItemUI::GetControlFlags() const
{
    // The item asks for cursor events only when it is enabled and has a separator, so SetCursor
    // reaches it only then.
    return IsEnabled() && m_sepWidth != 0 ? (UINT)kControlFlagWantsCursor : 0u;
}

void CListHeaderItemUI::SetEnabled(bool enable)
{
    CContainerUI::SetEnabled(enable);
    // Disabling clears every state bit, so no hot, pushed or dragging state stays behind.
    if (!IsEnabled())
        m_buttonState = 0;
}

void CListHeaderItemUI::SetDragable(bool dragable)
{
    m_dragable = dragable;
    // Turning dragging off also ends any drag in progress.
    if (!m_dragable)
        m_buttonState &= ~kStateDragging;
}

void CListHeaderItemUI::SetShowHtml(bool show)
{
    if (m_showHtml == show)
        return;
    m_showHtml = show;
    InvalidateSelf();
}

void CListHeaderItemUI::SetTextPadding(RECT padding)
{
    m_textPadding = padding;
    InvalidateSelf();
}

CUIRect CListHeaderItemUI::GetThumbRect() const
{
    // The sign of m_sepWidth chooses the edge. Example: for an item spanning x 0 to 100, a width
    // of 4 gives the strip 96..100, and -4 gives 0..4.
    if (m_sepWidth >= 0)
        return CUIRect(m_itemRect.right - m_sepWidth, m_itemRect.top, m_itemRect.right, m_itemRect.bottom);
    return CUIRect(m_itemRect.left, m_itemRect.top, m_itemRect.left - m_sepWidth, m_itemRect.bottom);
}

CUIRect CListHeaderItemUI::GetHitThumbRect() const
{
    CUIRect rc = GetThumbRect();
    // The hit strip widens inward by 4 pixels, so the examples become 92..100 and 0..8.
    if (m_sepWidth >= 0)
        rc.left -= kThumbHitWidening;
    else
        rc.right += kThumbHitWidening;
    return rc;
}

void CListHeaderItemUI::RequestHeaderLayout()
{
    // A resize is laid out again through the header's parent.
    if (m_parent != NULL)
        m_parent->RequestParentLayout();
}

void CListHeaderItemUI::HandleEvent(UIEvent& event)
{
    // While mouse input is off, mouse events go to the parent header, or to the container base
    // when there is no parent.
    if (!IsMouseEnabled() && IsMouseEvent(event.type)) {
        if (m_parent != NULL)
            m_parent->HandleEvent(event);
        else
            CContainerUI::HandleEvent(event);
        return;
    }
    switch (event.type) {
    case UIEventType::SetFocus:
    case UIEventType::KillFocus:
        InvalidateSelf();
        break;
    case UIEventType::ButtonDown:
    case UIEventType::DoubleClick: {
        if (!IsEnabled())
            return;
        const CUIRect strip = GetHitThumbRect();
        // A press on the strip never counts as a click. When dragging is allowed, it records the
        // pointer and the current pixel width as the starting point of the drag.
        if (::PtInRect(&strip, event.mousePos)) {
            if (m_dragable) {
                m_buttonState |= kStateDragging;
                m_lastMouse = event.mousePos;
                m_dragWidth = GetWidth();
            }
            return;
        }
        // A press anywhere else marks the item pushed and raises "headerclick".
        m_buttonState |= kStatePushed;
        if (m_manager != NULL)
            m_manager->RaiseNotify(this, L"headerclick");
        InvalidateSelf();
        return;
    }
    case UIEventType::ButtonUp:
        // The end of a drag asks for layout; the end of a push only repaints.
        if ((m_buttonState & kStateDragging) != 0) {
            m_buttonState &= ~kStateDragging;
            RequestHeaderLayout();
        } else if ((m_buttonState & kStatePushed) != 0) {
            m_buttonState &= ~kStatePushed;
            InvalidateSelf();
        }
        return;
    case UIEventType::MouseMove:
        if ((m_buttonState & kStateDragging) != 0) {
            const int dx = event.mousePos.x - m_lastMouse.x;
            // The new width is the starting width plus the pointer's movement. Moving right widens
            // a right-edge separator and narrows a left-edge one; e.g. a width of 100 and a move
            // of +20 give 120 or 80.
            const int width = m_sepWidth >= 0 ? m_dragWidth + dx : m_dragWidth - dx;
            // A width at or below the minimum is ignored, and the drag's starting point is not
            // advanced.
            if (GetMinWidth() >= width)
                return;
            // The fixed width is a skin size, scaled when read: the pixels go back to
            // skin units, or every drag at 150 % would grow the column by half again.
            const int skinWidth = m_manager != NULL ? m_manager->GetDPIScaler()->ScaleBack(width) : width;
            SetFixedWidth(skinWidth);
            // The width and pointer advance together, so the next move is measured from this one.
            m_dragWidth = width;
            m_lastMouse = event.mousePos;
            RequestHeaderLayout();
        }
        return;
    case UIEventType::SetCursor:
        // Over the strip the item shows the horizontal-resize cursor; elsewhere the event goes on
        // to the container base.
        if (IsEnabled() && m_dragable) {
            const CUIRect strip = GetHitThumbRect();
            if (::PtInRect(&strip, event.mousePos)) {
                ::SetCursor(::LoadCursorW(NULL, IDC_SIZEWE));
                return;
            }
        }
        break;
    case UIEventType::MouseEnter:
        if (IsEnabled()) {
            m_buttonState |= kStateHot;
            InvalidateSelf();
        }
        return;
    case UIEventType::MouseLeave:
        if (IsEnabled()) {
            m_buttonState &= ~kStateHot;
            InvalidateSelf();
        }
        return;
    default:
        break;
    }
    CContainerUI::HandleEvent(event);
}

void CListHeaderItemUI::SetAttribute(const wchar_t* name, const wchar_t* value)
{
    if (_wcsicmp(name, L"dragable") == 0) {
        SetDragable(ParseAttributeBool(value));
    } else if (_wcsicmp(name, L"sepwidth") == 0) {
        SetSepWidth(ParseAttributeInt(value));
    } else if (_wcsicmp(name, L"align") == 0) {
        // The keywords are matched as substrings and applied in the order left, center, right, so
        // the last one found wins; e.g. "left right" gives right. Other style bits are kept.
        if (wcsstr(value, L"left") != NULL)
            m_textStyle = (m_textStyle & ~(DT_CENTER | DT_RIGHT)) | DT_LEFT;
        if (wcsstr(value, L"center") != NULL)
            m_textStyle = (m_textStyle & ~(DT_LEFT | DT_RIGHT)) | DT_CENTER;
        if (wcsstr(value, L"right") != NULL)
            m_textStyle = (m_textStyle & ~(DT_LEFT | DT_CENTER)) | DT_RIGHT;
    } else if (_wcsicmp(name, L"endellipsis") == 0) {
        m_textStyle = ParseAttributeBool(value) ? (m_textStyle | DT_END_ELLIPSIS) : (m_textStyle & ~DT_END_ELLIPSIS);
    } else if (_wcsicmp(name, L"font") == 0) {
        SetFont(ParseAttributeInt(value));
    } else if (_wcsicmp(name, L"textcolor") == 0) {
        SetTextColor(ParseAttributeColor(value));
    } else if (_wcsicmp(name, L"textpadding") == 0) {
        // The array starts with the current padding, and the new padding is applied only when at
        // least one number was parsed.
        int edges[4] = {m_textPadding.left, m_textPadding.top, m_textPadding.right, m_textPadding.bottom};
        if (ParseAttributeInts(value, edges, 4) > 0)
            SetTextPadding(CUIRect(edges[0], edges[1], edges[2], edges[3]));
    } else if (_wcsicmp(name, L"showhtml") == 0) {
        SetShowHtml(ParseAttributeBool(value));
    } else if (_wcsicmp(name, L"normalimage") == 0) {
        SetNormalImage(value);
    } else if (_wcsicmp(name, L"hotimage") == 0) {
        SetHotImage(value);
    } else if (_wcsicmp(name, L"pushedimage") == 0) {
        SetPushedImage(value);
    } else if (_wcsicmp(name, L"focusedimage") == 0) {
        SetFocusedImage(value);
    } else if (_wcsicmp(name, L"sepimage") == 0) {
        SetSepImage(value);
    } else if (_wcsicmp(name, L"scale") == 0) {
        SetScale(ParseAttributeInt(value));
    } else {
        CContainerUI::SetAttribute(name, value);
    }
}

void CListHeaderItemUI::PaintStateImage(HDC dc)
{
    // The focused bit is refreshed from the control at every paint.
    if (IsFocused())
        m_buttonState |= kStateFocused;
    else
        m_buttonState &= ~kStateFocused;

    const CUIString* image = NULL;
    // The priority is pushed, then hot, then focused; an empty chosen image falls back to the
    // normal image.
    if ((m_buttonState & kStatePushed) != 0)
        image = &m_pushedImage;
    else if ((m_buttonState & kStateHot) != 0)
        image = &m_hotImage;
    else if ((m_buttonState & kStateFocused) != 0)
        image = &m_focusedImage;
    if (image == NULL || image->IsEmpty())
        image = &m_normalImage;
    if (!image->IsEmpty())
        DrawImage(dc, *image);

    if (m_sepImage.IsEmpty())
        return;
    // The separator strip is moved into item-relative coordinates for the destination modifier.
    CUIRect strip = GetThumbRect();
    strip.Offset(-m_itemRect.left, -m_itemRect.top);
    m_sepImageModify = DestModifier(strip);
    DrawImage(dc, m_sepImage, m_sepImageModify);
}

void CListHeaderItemUI::PaintText(HDC dc)
{
    if (m_text.IsEmpty() || m_manager == NULL)
        return;
    // A text colour of 0 means the manager's default colour.
    const DWORD color = m_textColor != 0 ? m_textColor : m_manager->GetDefaultTextColor();
    // The padding is DPI-scaled before it shrinks the text rectangle.
    const RECT padding = m_manager->GetDPIScaler()->ScaleRect(m_textPadding);
    CUIRect rc(m_itemRect.left + padding.left, m_itemRect.top + padding.top, m_itemRect.right - padding.right,
               m_itemRect.bottom - padding.bottom);
    // In markup mode the item's font is not passed to the renderer.
    if (m_showHtml) {
        int links = 0;
        CUIRender::DrawMarkupText(dc, m_manager, rc, m_text, color, NULL, NULL, links, m_textStyle);
    } else {
        CUIRender::DrawPlainText(dc, m_manager, rc, m_text, color, m_font, m_textStyle);
    }
}

}  // namespace SkinUI
