// Text with clickable links, on top of the label.
#include "TextUI.h"

#include "PaintManagerUI.h"
#include "RectHitTest.h"
#include "UIRender.h"

namespace SkinUI {

CTextUI::CTextUI() : m_linkCount(0), m_hoverLink(-1)
{
    // Zeroed rectangles and a link count of 0 mean LinkAt matches nothing before the first paint.
    ZeroMemory(m_linkRects, sizeof(m_linkRects));
    m_textPadding = CUIRect(2, 0, 2, 0);
    m_textStyle = DT_WORDBREAK;
}

CTextUI::~CTextUI() {}

CControlUI* CTextUI::CreateControl()
{
    return new CTextUI;
}

const wchar_t* CTextUI::GetClass() const
{
    return L"TextUI";
}

void* CTextUI::GetInterface(const wchar_t* name)
{
    if (name != NULL && _wcsicmp(name, L"Text") == 0)
        return this;
    return CLabelUI::GetInterface(name);
}

UINT CTextUI::GetControlFlags() const
{
    // Cursor events are requested only when the control is enabled and the last paint laid out at
    // least one link.
    return IsEnabled() && m_linkCount > 0 ? static_cast<UINT>(kControlFlagWantsCursor) : 0u;
}

int CTextUI::LinkAt(POINT point) const
{
    return FindRectAt(m_linkRects, m_linkCount, point);
}

void CTextUI::HandleEvent(UIEvent& event)
{
    if (!IsMouseEnabled() && IsMouseEvent(event.type)) {
        if (m_parent != NULL)
            m_parent->HandleEvent(event);
        else
            CLabelUI::HandleEvent(event);
        return;
    }
    switch (event.type) {
    case UIEventType::SetCursor:
        if (LinkAt(event.mousePos) != -1) {
            ::SetCursor(::LoadCursorW(NULL, IDC_HAND));
            return;
        }
        break;
    // A press on a link only repaints and is consumed; the link is reported on release.
    case UIEventType::ButtonDown:
    case UIEventType::DoubleClick:
        if (IsEnabled() && LinkAt(event.mousePos) != -1) {
            InvalidateSelf();
            return;
        }
        break;
    case UIEventType::ButtonUp:
        if (IsEnabled()) {
            int link = LinkAt(event.mousePos);
            if (link != -1) {
                if (m_manager != NULL)
                    m_manager->RaiseNotify(this, L"link", link, 0);
                return;
            }
        }
        break;
    case UIEventType::ContextMenu:
        return;
    case UIEventType::MouseMove:
        if (IsEnabled() && m_linkCount > 0) {
            int link = LinkAt(event.mousePos);
            // The control repaints only when the hovered link changes; moves within one link, or
            // over plain text, fall through to the label.
            if (link != m_hoverLink) {
                m_hoverLink = link;
                InvalidateSelf();
                return;
            }
        }
        break;
    case UIEventType::MouseLeave:
        if (IsEnabled() && m_linkCount > 0 && m_hoverLink != -1) {
            m_hoverLink = -1;
            InvalidateSelf();
            return;
        }
        break;
    default:
        break;
    }
    CLabelUI::HandleEvent(event);
}

SIZE CTextUI::MeasureSize(SIZE available)
{
    if (m_manager == NULL)
        return CLabelUI::MeasureSize(available);
    // The text control keeps its padding in device pixels as given.
    RECT text = {m_textPadding.left, 0, (m_autoCalcWidth ? 9999 : GetFixedWidth()) - m_textPadding.right, 9999};
    MeasureText(text, m_textStyle);
    if (m_autoCalcWidth) {
        StoreMeasuredWidth(m_textPadding.right + m_textPadding.left + (text.right - text.left));
    }
    return CControlUI::MeasureSize(available);
}

void CTextUI::PaintText(HDC dc)
{
    CUIString text = GetText();
    // Empty text clears the links so that rectangles from earlier text cannot be hit.
    if (text.IsEmpty()) {
        m_linkCount = 0;
        return;
    }
    TakeDefaultColors();
    // The text control keeps its padding in device pixels as given.
    CUIRect rect = TextRect(false);
    if (m_showHtml) {
        // m_linkCount goes in as the capacity of the link arrays; afterwards LinkAt and the
        // handlers use it as the number of links found. Plain text clears it.
        m_linkCount = kMaxLinks;
        CUIRender::DrawMarkupText(dc, m_manager, rect, text, CurrentTextColor(), m_linkRects, m_linkTexts, m_linkCount,
                                  m_textStyle);
    } else {
        CUIRender::DrawPlainText(dc, m_manager, rect, text, CurrentTextColor(), m_font, m_textStyle);
        m_linkCount = 0;
    }
}

}  // namespace SkinUI
