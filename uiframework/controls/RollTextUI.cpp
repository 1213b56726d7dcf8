// The rolling text label.
#include "RollTextUI.h"

#include <wchar.h>

#include "PaintManagerUI.h"
#include "UIRender.h"

namespace SkinUI {

namespace {

// Room given to the text when it is measured, so that it measures as one long line.
const int kMeasureRoom = 10000;

}  // namespace

// m_step is how many pixels the text moves on each painted frame.
CRollTextUI::CRollTextUI() : m_position(0), m_direction(kRollLeft), m_textExtent(0), m_step(5) {}

CRollTextUI::~CRollTextUI()
{
    // A control that was never placed in a window has no timers to stop.
    if (m_manager != NULL) {
        m_manager->StopControlTimer(this, kEndTimerId);
        m_manager->StopControlTimer(this, kRepaintTimerId);
    }
}

const wchar_t* CRollTextUI::GetClass() const
{
    return L"RollTextUI";
}

void* CRollTextUI::GetInterface(const wchar_t* name)
{
    if (name != NULL && _wcsicmp(name, L"RollText") == 0)
        return this;
    return CLabelUI::GetInterface(name);
}

void CRollTextUI::SetText(const wchar_t* text)
{
    CLabelUI::SetText(text);
    // An extent of 0 makes the next paint measure the new text before it rolls.
    m_textExtent = 0;
}

// This overload keeps the measured extent. Only the single-argument overload below measures again.
void CRollTextUI::SetPos(RECT rect, bool needInvalidate)
{
    CLabelUI::SetPos(rect, needInvalidate);
}

void CRollTextUI::SetPos(RECT rect)
{
    CControlUI::SetPos(rect, true);
    m_textExtent = 0;
}

bool CRollTextUI::BeginRoll(int direction, UINT period, UINT timeLimit)
{
    // A zero period, a direction outside kRollLeft..kRollDown, or no manager rejects the call
    // before any timer is touched.
    if (m_manager == NULL || direction < kRollLeft || direction > kRollDown || period == 0)
        return false;
    // Both timers stop first, so calling again restarts the roll from position 0.
    m_manager->StopControlTimer(this, kEndTimerId);
    m_manager->StopControlTimer(this, kRepaintTimerId);
    m_direction = direction;
    m_position = 0;
    m_textExtent = 0;
    // If the end timer fails, the repaint timer is stopped too, so a failed call leaves neither
    // running.
    if (!m_manager->StartControlTimer(this, kRepaintTimerId, period))
        return false;
    // A timeLimit of 0 rolls without end and never raises "textrollend".
    if (timeLimit != 0 && !m_manager->StartControlTimer(this, kEndTimerId, timeLimit)) {
        m_manager->StopControlTimer(this, kRepaintTimerId);
        return false;
    }
    InvalidateSelf();
    return true;
}

void CRollTextUI::HandleEvent(UIEvent& event)
{
    // A tick only requests a paint. The position advances in PaintText, once for each paint.
    if (event.type == UIEventType::Timer && event.wParam == kRepaintTimerId) {
        InvalidateSelf();
        return;
    }
    // The end timer is stopped before the notification so it fires once. The repaint timer keeps
    // running.
    if (event.type == UIEventType::Timer && event.wParam == kEndTimerId && m_manager != NULL) {
        m_manager->StopControlTimer(this, kEndTimerId);
        m_manager->RaiseNotify(this, L"textrollend");
    }
    CLabelUI::HandleEvent(event);
}

void CRollTextUI::PaintText(HDC dc)
{
    TakeDefaultColors();
    const CUIString text = GetText();
    if (text.IsEmpty())
        return;

    const bool horizontal = m_direction == kRollLeft || m_direction == kRollRight;
    const CUIRect area = TextRect(true);
    CUIRect rect = area;
    UINT format = DT_WORDBREAK | DT_EDITCONTROL;
    const bool measuring = m_textExtent <= 0;
    // A paint with no known extent measures instead of rolling. The room added along the roll axis
    // keeps word breaking from wrapping the text.
    if (measuring) {
        if (horizontal)
            rect.right += kMeasureRoom;
        else
            rect.bottom += kMeasureRoom;
        format |= DT_CALCRECT;
    } else {
        // For example, with a span of 200 and an extent of 300, travel is 500. Rolling left,
        // position 0 gives offset 200, so the text starts at the far edge. Position 500 gives
        // offset -300, with the text's end at the near edge. The next step, 505, exceeds travel
        // and wraps to 0.
        const int span = horizontal ? area.GetWidth() : area.GetHeight();
        const int travel = span + m_textExtent;
        // Left and up run against the axis, so the text starts past the far edge.
        const int offset = (m_direction == kRollLeft || m_direction == kRollUp) ? span - m_position : m_position - span;
        if (horizontal) {
            OffsetRect(&rect, offset, 0);
            rect.right = rect.left + m_textExtent;
        } else {
            OffsetRect(&rect, 0, offset);
            rect.bottom = rect.top + m_textExtent;
        }
        m_position += m_step;
        if (m_position > travel)
            m_position = 0;
    }

    if (m_showHtml) {
        int linkCount = 0;
        CUIRender::DrawMarkupText(dc, m_manager, rect, text, CurrentTextColor(), NULL, NULL, linkCount, format);
    } else {
        CUIRender::DrawPlainText(dc, m_manager, rect, text, CurrentTextColor(), m_font, format);
    }

    if (measuring)
        m_textExtent = horizontal ? rect.GetWidth() : rect.GetHeight();
}

}  // namespace SkinUI
