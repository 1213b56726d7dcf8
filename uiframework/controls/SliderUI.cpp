// The slider: a progress bar whose value the user sets with a thumb.
#include "SliderUI.h"

#include <limits.h>
#include <wchar.h>

#include "AttributeValues.h"
#include "PaintManagerUI.h"

namespace SkinUI {

// Starts with a 10 by 10 thumb in skin units, no state bits set, a wheel step of 1 and no
// "movevaluechanged" notifications, with the text centred on one line.
CSliderUI::CSliderUI() : m_thumbSize(10, 10), m_buttonState(0), m_step(1), m_sendMove(false)
{
    m_textStyle = DT_CENTER | DT_SINGLELINE;
}

const wchar_t* CSliderUI::GetClass() const
{
    return L"SliderUI";
}

void* CSliderUI::GetInterface(const wchar_t* name)
{
    if (name != NULL && _wcsicmp(name, L"Slider") == 0)
        return this;
    return CProgressUI::GetInterface(name);
}

void CSliderUI::SetEnabled(bool enable)
{
    CControlUI::SetEnabled(enable);
    // Clearing every state bit on disable drops both the hot highlight and a held thumb, so a
    // disabled slider neither draws the pushed image nor keeps refusing SetValue.
    if (!enable)
        m_buttonState = 0;
}

void CSliderUI::SetValue(int value)
{
    // While the thumb is held, the drag handlers write m_value directly; a value set by the
    // program during that time is dropped, so the next mouse move cannot overwrite it.
    if ((m_buttonState & kStateCaptured) != 0)
        return;
    CProgressUI::SetValue(value);
}

void CSliderUI::SetThumbImage(const wchar_t* image)
{
    SetImageField(m_thumbImage, image);
}

void CSliderUI::SetThumbHotImage(const wchar_t* image)
{
    SetImageField(m_thumbHotImage, image);
}

void CSliderUI::SetThumbPushedImage(const wchar_t* image)
{
    SetImageField(m_thumbPushedImage, image);
}

CUIRect CSliderUI::GetThumbRect() const
{
    // The thumb size is kept in skin units and scaled to device pixels by the manager's DPI
    // scaler; without a manager it is used as stored.
    SIZE thumb = m_thumbSize;
    if (m_manager != NULL)
        thumb = m_manager->GetDPIScaler()->ScaleSize(thumb);
    // Range and offset are 64-bit so that a range spanning most of int does not overflow when
    // multiplied by the track length.
    const long long range = static_cast<long long>(RangeMax()) - RangeMin();
    const long long offset = static_cast<long long>(m_value) - RangeMin();
    CUIRect rect;
    // Horizontal: the left edge moves over the width minus the thumb. For example, range 0..100,
    // value 50, width 110 and thumb 10 give left = item left + 50*100/100 = +50. The thumb is
    // centred vertically.
    if (m_horizontal) {
        rect.left = m_itemRect.left + static_cast<int>(offset * (m_itemRect.GetWidth() - thumb.cx) / range);
        rect.top = (m_itemRect.top + m_itemRect.bottom - thumb.cy) / 2;
    } else {
        // Vertical: the value grows upward, so the offset is taken from the bottom. With the same
        // numbers and a height of 110, the top is bottom - 50 - 10.
        rect.left = (m_itemRect.left + m_itemRect.right - thumb.cx) / 2;
        rect.top =
            m_itemRect.bottom - static_cast<int>(offset * (m_itemRect.GetHeight() - thumb.cy) / range) - thumb.cy;
    }
    rect.right = rect.left + thumb.cx;
    rect.bottom = rect.top + thumb.cy;
    return rect;
}

int CSliderUI::ValueFromPoint(POINT point) const
{
    const long long range = static_cast<long long>(RangeMax()) - RangeMin();
    // Half a thumb at each end snaps to a limit, so the value follows the thumb's middle. For
    // example, left 0, width 110, thumb 10 and range 0..100 give x=55 -> 0 + 100*(55-0-5)/100 =
    // 50. A thumb at least as wide as the item leaves no track and yields the minimum.
    if (m_horizontal) {
        const int half = m_thumbSize.cx / 2;
        if (point.x >= m_itemRect.right - half)
            return RangeMax();
        const int track = m_itemRect.GetWidth() - m_thumbSize.cx;
        if (point.x <= m_itemRect.left + half || track <= 0)
            return RangeMin();
        return static_cast<int>(RangeMin() + range * (point.x - m_itemRect.left - half) / track);
    }
    // Vertically the mapping is reversed: points near the bottom give the minimum and points near
    // the top the maximum, with the distance measured up from the bottom less half a thumb.
    const int half = m_thumbSize.cy / 2;
    if (point.y >= m_itemRect.bottom - half)
        return RangeMin();
    const int track = m_itemRect.GetHeight() - m_thumbSize.cy;
    if (point.y <= m_itemRect.top + half || track <= 0)
        return RangeMax();
    return static_cast<int>(RangeMin() + static_cast<long long>(m_itemRect.bottom - half - point.y) * range / track);
}

void CSliderUI::HandleEvent(UIEvent& event)
{
    // With mouse input off, mouse events go to the parent control; the label's handler gets them
    // only when there is no parent.
    if (!IsMouseEnabled() && IsMouseEvent(event.type)) {
        if (m_parent != NULL)
            m_parent->HandleEvent(event);
        else
            CLabelUI::HandleEvent(event);
        return;
    }

    switch (event.type) {
    case UIEventType::ButtonDown:
    case UIEventType::DoubleClick:
        // A press captures the thumb and jumps it to the pressed point. The value is stored
        // directly because SetValue refuses it once captured. No notification is raised until the
        // release.
        if (IsEnabled()) {
            m_buttonState |= kStateCaptured;
            const int value = ValueFromPoint(event.mousePos);
            if (value != m_value && value >= RangeMin() && value <= RangeMax()) {
                m_value = value;
                InvalidateSelf();
            }
            UpdateText();
            return;
        }
        break;
    case UIEventType::ButtonUp:
    case UIEventType::RButtonUp:
        if (IsEnabled()) {
            // Release clears the capture first, then stores the final value and raises
            // "valuechanged" even when the drag already reached that value.
            m_buttonState &= ~kStateCaptured;
            const int value = ValueFromPoint(event.mousePos);
            if (value >= RangeMin() && value <= RangeMax()) {
                m_value = value;
                if (m_manager != NULL)
                    m_manager->RaiseNotify(this, L"valuechanged");
                InvalidateSelf();
            }
            UpdateText();
            return;
        }
        break;
    // The context menu is swallowed without reaching the base handler.
    case UIEventType::ContextMenu:
        return;
    case UIEventType::ScrollWheel:
        // Wheel input with a zero low word of wParam adds the step, and any other value subtracts
        // it. "valuechanged" is raised even when the target was out of range and SetValue was
        // skipped.
        if (IsEnabled()) {
            // A step past either end of the int range is past the limits too.
            const long long target = static_cast<long long>(m_value) +
                                     (LOWORD(event.wParam) == 0 ? m_step : -static_cast<long long>(m_step));
            if (target >= INT_MIN && target <= INT_MAX)
                SetValue(static_cast<int>(target));
            if (m_manager != NULL)
                m_manager->RaiseNotify(this, L"valuechanged");
            return;
        }
        break;
    case UIEventType::MouseMove:
        // While captured, every move stores the value under the pointer. With sendmove on, each
        // move also updates the text and raises "movevaluechanged"; otherwise only the release
        // does.
        if ((m_buttonState & kStateCaptured) != 0) {
            m_value = ValueFromPoint(event.mousePos);
            if (m_sendMove) {
                UpdateText();
                if (m_manager != NULL)
                    m_manager->RaiseNotify(this, L"movevaluechanged");
            }
            InvalidateSelf();
        }
        {
            // The hot bit tracks whether the pointer is over the thumb, independent of capture;
            // painting uses it to pick the hot image.
            const CUIRect thumb = GetThumbRect();
            if (IsEnabled() && PtInRect(&thumb, event.mousePos))
                m_buttonState |= kStateHot;
            else
                m_buttonState &= ~kStateHot;
        }
        InvalidateSelf();
        return;
    case UIEventType::SetCursor:
        if (IsEnabled()) {
            ::SetCursor(::LoadCursorW(NULL, MAKEINTRESOURCEW(32649)));
            return;
        }
        break;
    case UIEventType::MouseLeave:
        if (IsEnabled()) {
            m_buttonState &= ~kStateHot;
            InvalidateSelf();
            return;
        }
        break;
    default:
        break;
    }
    CControlUI::HandleEvent(event);
}

void CSliderUI::SetAttribute(const wchar_t* name, const wchar_t* value)
{
    if (_wcsicmp(name, L"thumbimage") == 0) {
        SetThumbImage(value);
    } else if (_wcsicmp(name, L"thumbhotimage") == 0) {
        SetThumbHotImage(value);
    } else if (_wcsicmp(name, L"thumbpushedimage") == 0) {
        SetThumbPushedImage(value);
    } else if (_wcsicmp(name, L"thumbsize") == 0) {
        // Starts from the current size, so any entry ParseAttributeInts leaves unset keeps its
        // present dimension.
        int size[2] = {m_thumbSize.cx, m_thumbSize.cy};
        ParseAttributeInts(value, size, 2);
        SetThumbSize(CUISize(size[0], size[1]));
    } else if (_wcsicmp(name, L"step") == 0) {
        SetStep(ParseAttributeInt(value));
    } else if (_wcsicmp(name, L"sendmove") == 0) {
        SetSendMove(ParseAttributeBool(value));
    } else {
        CProgressUI::SetAttribute(name, value);
    }
}

void CSliderUI::PaintForeImage(HDC dc)
{
    CProgressUI::PaintForeImage(dc);

    CUIRect thumb = GetThumbRect();
    // DestModifier gets the thumb relative to the control's top-left corner rather than in window
    // coordinates.
    OffsetRect(&thumb, -m_itemRect.left, -m_itemRect.top);
    m_thumbModifier = DestModifier(thumb);

    // Pushed image when captured, hot image when hovered; if that image is empty or DrawImage
    // fails, painting falls through to the normal thumb image.
    if ((m_buttonState & kStateCaptured) != 0) {
        if (!m_thumbPushedImage.IsEmpty() && DrawImage(dc, m_thumbPushedImage, m_thumbModifier))
            return;
    } else if ((m_buttonState & kStateHot) != 0) {
        if (!m_thumbHotImage.IsEmpty() && DrawImage(dc, m_thumbHotImage, m_thumbModifier))
            return;
    }
    if (!m_thumbImage.IsEmpty())
        DrawImage(dc, m_thumbImage, m_thumbModifier);
}

}  // namespace SkinUI
