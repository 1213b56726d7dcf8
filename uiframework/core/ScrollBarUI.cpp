// The scroll bar control: geometry from ScrollBarGeometry, input with a repeat timer that
// both auto-repeats held buttons and applies thumb drags, and the part-by-part painting.
#include "ScrollBarUI.h"

#include "AttributeValues.h"
#include "ContainerUI.h"
#include "PaintManagerUI.h"
#include "UIRender.h"

namespace SkinUI {

namespace {

// State bits of the three parts (the control state bits shared with buttons).
const UINT kPartDisabled = 0x04;
const UINT kPartHot = 0x08;
const UINT kPartPushed = 0x10;
// Set on the thumb only while it is being dragged; ButtonUp clears it together with the pushed
// bit, and MouseMove and Timer test it to tell a drag from a held button.
const UINT kPartCaptured = 0x40;

const DWORD kPartOutlineColor = 0xFF85E4FF;

RECT EmptyRect()
{
    RECT rc = {0, 0, 0, 0};
    return rc;
}

// LayoutScrollBarParts leaves the thumb all zeros when the bar is too short, so this marks a bar
// with no thumb to paint.
bool IsAllZero(const RECT& rc)
{
    return rc.left == 0 && rc.top == 0 && rc.right == 0 && rc.bottom == 0;
}

void SetStateBit(UINT& state, UINT bit, bool on)
{
    if (on)
        state |= bit;
    else
        state &= ~bit;
}

// Disabled wins over pushed and pushed over hot, so a disabled part never shows its pushed image.
const CUIString& ImageForState(const ScrollBarImages& images, UINT state)
{
    if (state & kPartDisabled)
        return images.disabled;
    if (state & kPartPushed)
        return images.pushed;
    return images.hot;  // callers only look at it when the hot bit is set
}

// A part in normal state has none of these bits, and PaintPart then goes straight to the normal
// image.
bool HasStateImage(UINT state)
{
    return (state & (kPartDisabled | kPartPushed | kPartHot)) != 0;
}

}  // namespace

// Range 100 at position 0 until the skin or the owner says otherwise; the part rects stay empty
// until the first SetPos lays them out.
CScrollBarUI::CScrollBarUI()
    : m_horizontal(false), m_range(100), m_position(0), m_lineSize(8), m_owner(NULL), m_pressPosition(0),
      m_dragOffset(0), m_repeatCount(0), m_showButton1(true), m_showButton2(true), m_button1State(0), m_button2State(0),
      m_thumbState(0)
{
    m_pressPoint.x = m_pressPoint.y = 0;
    m_parts.button1 = m_parts.button2 = m_parts.thumb = EmptyRect();
    // The default vertical bar is 16 wide; SetHorizontal moves this default to the height when the
    // bar turns.
    m_fixedWidth = 16;
}

CScrollBarUI::~CScrollBarUI() {}

const wchar_t* CScrollBarUI::GetClass() const
{
    return L"ScrollBarUI";
}

void* CScrollBarUI::GetInterface(const wchar_t* name)
{
    if (_wcsicmp(name, L"ScrollBar") == 0)
        return this;
    return CControlUI::GetInterface(name);
}

int CScrollBarUI::GetThickness() const
{
    return m_horizontal ? GetFixedHeight() : GetFixedWidth();
}

// Every change of range, position or button visibility comes back here with the current rect, so
// the part rects stay in step with the state; the layout uses m_itemRect after the base SetPos has
// run.
void CScrollBarUI::SetPos(RECT rect, bool needInvalidate)
{
    CControlUI::SetPos(rect, needInvalidate);
    ScrollBarShape shape = {m_itemRect,    GetThickness(), m_horizontal, m_showButton1,
                            m_showButton2, m_range,        m_position};
    m_parts = LayoutScrollBarParts(shape);
}

void CScrollBarUI::SetVisible(bool visible)
{
    if (m_visible == visible)
        return;
    // The owner lays the bars out after showing or hiding them, so no layout request here.
    m_visible = visible;
    m_focused = false;
}

void CScrollBarUI::SetEnabled(bool enable)
{
    CControlUI::SetEnabled(enable);
    // Part states are wiped on disable so no hot or pushed look carries into disabled painting;
    // the thumb's captured bit is cleared with them.
    if (!enable)
        m_button1State = m_button2State = m_thumbState = 0;
}

// With an owning container, focus goes to the container, so the bar itself does not take it.
void CScrollBarUI::SetFocus()
{
    if (m_owner != NULL)
        m_owner->SetFocus();
    else
        CControlUI::SetFocus();
}

void CScrollBarUI::SetHorizontal(bool horizontal)
{
    if (m_horizontal == horizontal)
        return;
    m_horizontal = horizontal;
    // Only the default thickness swaps axes; a size from the skin stays.
    if (horizontal && m_fixedHeight == 0) {
        m_fixedWidth = 0;
        m_fixedHeight = 16;
    } else if (!horizontal && m_fixedWidth == 0) {
        m_fixedHeight = 0;
        m_fixedWidth = 16;
    }
    // An owned bar asks its owner for layout, because the owner places its bars itself.
    if (m_owner != NULL)
        m_owner->RequestLayout();
    else
        RequestParentLayout();
}

void CScrollBarUI::SetScrollRange(int range)
{
    if (m_range == range)
        return;
    // Negative ranges become 0, and the position is pulled into the new range before the parts are
    // laid out again; for example, range 50 with position 80 leaves position 50.
    m_range = range < 0 ? 0 : range;
    if (m_position > m_range)
        m_position = m_range;
    SetPos(m_itemRect, true);
}

void CScrollBarUI::SetScrollPos(int position)
{
    if (m_position == position)
        return;
    // The equality test above compares the requested value, so asking for 120 on a range of 100
    // while at 100 still lays out again and notifies.
    m_position = ClampScrollPosition(position, m_range);
    SetPos(m_itemRect, true);
    // Only an owned bar notifies here; a bar without an owner raises "scroll" from HandleEvent
    // through NotifyStandaloneScroll.
    if (m_manager != NULL && m_owner != NULL)
        m_manager->RaiseNotify(this, L"scroll");
}

void CScrollBarUI::SetLineSize(int size)
{
    // Sizes of zero or less are ignored and the previous step stays.
    if (size > 0)
        m_lineSize = size;
}

void CScrollBarUI::SetShowButton1(bool show)
{
    m_showButton1 = show;
    SetPos(m_itemRect, true);
}

void CScrollBarUI::SetShowButton2(bool show)
{
    m_showButton2 = show;
    SetPos(m_itemRect, true);
}

void CScrollBarUI::SetBkNormalImage(const wchar_t* image)
{
    SetImageField(m_bkImages.normal, image);
}
void CScrollBarUI::SetBkHotImage(const wchar_t* image)
{
    SetImageField(m_bkImages.hot, image);
}
void CScrollBarUI::SetBkPushedImage(const wchar_t* image)
{
    SetImageField(m_bkImages.pushed, image);
}
void CScrollBarUI::SetBkDisabledImage(const wchar_t* image)
{
    SetImageField(m_bkImages.disabled, image);
}
void CScrollBarUI::SetButton1NormalImage(const wchar_t* image)
{
    SetImageField(m_button1Images.normal, image);
}
void CScrollBarUI::SetButton1HotImage(const wchar_t* image)
{
    SetImageField(m_button1Images.hot, image);
}
void CScrollBarUI::SetButton1PushedImage(const wchar_t* image)
{
    SetImageField(m_button1Images.pushed, image);
}
void CScrollBarUI::SetButton1DisabledImage(const wchar_t* image)
{
    SetImageField(m_button1Images.disabled, image);
}
void CScrollBarUI::SetButton2NormalImage(const wchar_t* image)
{
    SetImageField(m_button2Images.normal, image);
}
void CScrollBarUI::SetButton2HotImage(const wchar_t* image)
{
    SetImageField(m_button2Images.hot, image);
}
void CScrollBarUI::SetButton2PushedImage(const wchar_t* image)
{
    SetImageField(m_button2Images.pushed, image);
}
void CScrollBarUI::SetButton2DisabledImage(const wchar_t* image)
{
    SetImageField(m_button2Images.disabled, image);
}
void CScrollBarUI::SetThumbNormalImage(const wchar_t* image)
{
    SetImageField(m_thumbImages.normal, image);
}
void CScrollBarUI::SetThumbHotImage(const wchar_t* image)
{
    SetImageField(m_thumbImages.hot, image);
}
void CScrollBarUI::SetThumbPushedImage(const wchar_t* image)
{
    SetImageField(m_thumbImages.pushed, image);
}
void CScrollBarUI::SetThumbDisabledImage(const wchar_t* image)
{
    SetImageField(m_thumbImages.disabled, image);
}
void CScrollBarUI::SetRailNormalImage(const wchar_t* image)
{
    SetImageField(m_railImages.normal, image);
}
void CScrollBarUI::SetRailHotImage(const wchar_t* image)
{
    SetImageField(m_railImages.hot, image);
}
void CScrollBarUI::SetRailPushedImage(const wchar_t* image)
{
    SetImageField(m_railImages.pushed, image);
}
void CScrollBarUI::SetRailDisabledImage(const wchar_t* image)
{
    SetImageField(m_railImages.disabled, image);
}

// Without an owner, the bar moves its own position by one line; with one, the owner's line scroll
// for the matching axis is called instead and this bar's position is not touched here.
void CScrollBarUI::LineUp()
{
    if (m_owner == NULL)
        SetScrollPos(m_position - m_lineSize);
    else if (m_horizontal)
        m_owner->ScrollLineLeft();
    else
        m_owner->ScrollLineUp();
}

void CScrollBarUI::LineDown()
{
    if (m_owner == NULL)
        SetScrollPos(m_position + m_lineSize);
    else if (m_horizontal)
        m_owner->ScrollLineRight();
    else
        m_owner->ScrollLineDown();
}

// A standalone bar pages by its own length along the bar; for example, a vertical bar 200 high at
// position 300 moves to 100.
void CScrollBarUI::PageUp()
{
    if (m_owner == NULL)
        SetScrollPos(m_position - (m_horizontal ? m_itemRect.GetWidth() : m_itemRect.GetHeight()));
    else if (m_horizontal)
        m_owner->ScrollPageLeft();
    else
        m_owner->ScrollPageUp();
}

void CScrollBarUI::PageDown()
{
    if (m_owner == NULL)
        SetScrollPos(m_position + (m_horizontal ? m_itemRect.GetWidth() : m_itemRect.GetHeight()));
    else if (m_horizontal)
        m_owner->ScrollPageRight();
    else
        m_owner->ScrollPageDown();
}

// A point before the thumb pages up, a point at or past its end pages down, and a point on the
// thumb does nothing; when the thumb is all zeros, any point at 0 or beyond pages down.
void CScrollBarUI::PageToward(POINT point)
{
    const RECT& thumb = m_parts.thumb;
    const LONG at = m_horizontal ? point.x : point.y;
    const LONG thumbStart = m_horizontal ? thumb.left : thumb.top;
    const LONG thumbEnd = m_horizontal ? thumb.right : thumb.bottom;
    if (at < thumbStart)
        PageUp();
    else if (at >= thumbEnd)
        PageDown();
}

// Events the bar does not consume go to the owning container when there is one, else to the base
// control's handling.
void CScrollBarUI::ForwardEvent(UIEvent& event)
{
    if (m_owner != NULL)
        m_owner->HandleEvent(event);
    else
        CControlUI::HandleEvent(event);
}

// A bar with an owner notifies from SetScrollPos instead, so only a bar without an owner is
// reported here.
void CScrollBarUI::NotifyStandaloneScroll()
{
    if (m_owner == NULL && m_manager != NULL)
        m_manager->RaiseNotify(this, L"scroll");
}

void CScrollBarUI::HandleEvent(UIEvent& event)
{
    // With mouse input turned off, mouse events are passed on without pressing or lighting any
    // part.
    if (!IsMouseEnabled() && IsMouseEvent(event.type)) {
        ForwardEvent(event);
        return;
    }

    switch (event.type) {
    // Focus changes and the context menu are swallowed: they are neither forwarded nor handled by
    // the base.
    case UIEventType::SetFocus:
    case UIEventType::KillFocus:
    case UIEventType::ContextMenu:
        return;

    case UIEventType::ButtonDown:
    case UIEventType::DoubleClick: {
        if (!IsEnabled())
            break;
        // The repeat timer starts on every press. It drives both the auto-repeat of held buttons
        // and rail presses and the thumb drag, which MouseMove only records in m_dragOffset.
        m_dragOffset = 0;
        m_repeatCount = 0;
        if (m_manager != NULL)
            m_manager->StartControlTimer(this, kRepeatTimerId, kRepeatTimerElapse);
        // Only the first matching part is pressed, buttons before the thumb; a press on the rail
        // pages once toward the pointer straight away.
        if (::PtInRect(&m_parts.button1, event.mousePos)) {
            m_button1State |= kPartPushed;
            LineUp();
        } else if (::PtInRect(&m_parts.button2, event.mousePos)) {
            m_button2State |= kPartPushed;
            LineDown();
        } else if (::PtInRect(&m_parts.thumb, event.mousePos)) {
            m_thumbState |= kPartCaptured | kPartPushed;
            m_pressPoint = event.mousePos;
            // The drag is measured from the press point and the position at press time, so each
            // move gives an absolute offset rather than adding up small steps.
            m_pressPosition = m_position;
        } else {
            PageToward(event.mousePos);
        }
        NotifyStandaloneScroll();
        return;
    }

    case UIEventType::ButtonUp:
        m_dragOffset = 0;
        m_repeatCount = 0;
        if (m_manager != NULL)
            m_manager->StopControlTimer(this, kRepeatTimerId);
        // At most one part holds the press; if none does, the release changes nothing and needs no
        // repaint.
        if (m_thumbState & kPartCaptured)
            m_thumbState &= ~(kPartCaptured | kPartPushed);
        else if (m_button1State & kPartPushed)
            m_button1State &= ~kPartPushed;
        else if (m_button2State & kPartPushed)
            m_button2State &= ~kPartPushed;
        else
            return;
        InvalidateSelf();
        return;

    case UIEventType::MouseMove:
        if (m_thumbState & kPartCaptured) {
            // The pointer is mapped over the room the thumb really has between the
            // buttons; with no room (or buttons larger than the bar) the drag is ignored.
            const int freeTrack = ScrollBarFreeTrack(m_parts, m_horizontal);
            // For example, free track 100, range 1000 and a pointer 15 pixels past the press point
            // give an offset of 150.
            if (freeTrack <= 0)
                return;
            const int delta = m_horizontal ? event.mousePos.x - m_pressPoint.x : event.mousePos.y - m_pressPoint.y;
            // Only the offset is stored; the position itself changes on the next timer tick.
            m_dragOffset = ScrollBarDragOffset(delta, m_range, freeTrack);
        } else {
            const bool over = IsEnabled() && ::PtInRect(&m_parts.thumb, event.mousePos);
            // Hot is toggled only when it actually changes, so moving within the thumb does not
            // repaint.
            if (over != ((m_thumbState & kPartHot) != 0)) {
                SetStateBit(m_thumbState, kPartHot, over);
                InvalidateSelf();
            }
        }
        return;

    case UIEventType::Timer:
        // Other timers fall through to the default forwarding.
        if (event.wParam != kRepeatTimerId)
            break;
        ++m_repeatCount;
        if (m_thumbState & kPartCaptured) {
            // The sum is taken in 64 bits, so a large press position plus the offset cannot
            // overflow before it is clamped into 0..range.
            long long target = (long long)m_pressPosition + m_dragOffset;
            if (target < 0)
                target = 0;
            if (target > m_range)
                target = m_range;
            const int position = (int)target;
            if (m_owner != NULL) {
                // The owner takes both axes at once, so the other axis keeps its current value.
                CUISize ownerPosition = m_owner->GetScrollPos();
                if (m_horizontal)
                    ownerPosition.cx = position;
                else
                    ownerPosition.cy = position;
                m_owner->SetScrollPos(ownerPosition, true);
            } else {
                SetScrollPos(position);
            }
            InvalidateSelf();
        } else {
            // Held buttons and rail presses wait until the tick after kRepeatDelayTicks before
            // repeating, which leaves a pause after the step taken at press time.
            if (m_repeatCount <= kRepeatDelayTicks)
                return;
            if (m_button1State & kPartPushed) {
                LineUp();
            } else if (m_button2State & kPartPushed) {
                LineDown();
            } else {
                // For a rail press, the cursor is read again on each tick and turned into the
                // paint window's client space, so paging stops once the thumb reaches the pointer.
                POINT point;
                if (m_manager == NULL || !::GetCursorPos(&point))
                    return;
                ::ScreenToClient(m_manager->GetPaintWindow(), &point);
                PageToward(point);
            }
        }
        NotifyStandaloneScroll();
        return;

    case UIEventType::MouseEnter:
        if (!IsEnabled())
            break;
        // Entering the bar lights both buttons wherever the pointer is, but the thumb only when
        // the pointer is on it.
        m_button1State |= kPartHot;
        m_button2State |= kPartHot;
        if (::PtInRect(&m_parts.thumb, event.mousePos))
            m_thumbState |= kPartHot;
        InvalidateSelf();
        return;

    case UIEventType::MouseLeave:
        if (!IsEnabled())
            break;
        m_button1State &= ~kPartHot;
        m_button2State &= ~kPartHot;
        m_thumbState &= ~kPartHot;
        InvalidateSelf();
        return;

    default:
        break;
    }
    ForwardEvent(event);
}

// Image names are matched first, case-insensitively, from the table; the other known names are
// parsed and sent to their setters, and unknown names go to the base control.
void CScrollBarUI::SetAttribute(const wchar_t* name, const wchar_t* value)
{
    struct ImageAttribute
    {
        const wchar_t* name;
        void (CScrollBarUI::*setter)(const wchar_t*);
    };
    static const ImageAttribute kImages[] = {
        {L"button1normalimage", &CScrollBarUI::SetButton1NormalImage},
        {L"button1hotimage", &CScrollBarUI::SetButton1HotImage},
        {L"button1pushedimage", &CScrollBarUI::SetButton1PushedImage},
        {L"button1disabledimage", &CScrollBarUI::SetButton1DisabledImage},
        {L"button2normalimage", &CScrollBarUI::SetButton2NormalImage},
        {L"button2hotimage", &CScrollBarUI::SetButton2HotImage},
        {L"button2pushedimage", &CScrollBarUI::SetButton2PushedImage},
        {L"button2disabledimage", &CScrollBarUI::SetButton2DisabledImage},
        {L"thumbnormalimage", &CScrollBarUI::SetThumbNormalImage},
        {L"thumbhotimage", &CScrollBarUI::SetThumbHotImage},
        {L"thumbpushedimage", &CScrollBarUI::SetThumbPushedImage},
        {L"thumbdisabledimage", &CScrollBarUI::SetThumbDisabledImage},
        {L"railnormalimage", &CScrollBarUI::SetRailNormalImage},
        {L"railhotimage", &CScrollBarUI::SetRailHotImage},
        {L"railpushedimage", &CScrollBarUI::SetRailPushedImage},
        {L"raildisabledimage", &CScrollBarUI::SetRailDisabledImage},
        {L"bknormalimage", &CScrollBarUI::SetBkNormalImage},
        {L"bkhotimage", &CScrollBarUI::SetBkHotImage},
        {L"bkpushedimage", &CScrollBarUI::SetBkPushedImage},
        {L"bkdisabledimage", &CScrollBarUI::SetBkDisabledImage},
    };
    for (const ImageAttribute& image : kImages) {
        if (_wcsicmp(name, image.name) == 0) {
            (this->*image.setter)(value);
            return;
        }
    }
    if (_wcsicmp(name, L"hor") == 0)
        SetHorizontal(ParseAttributeBool(value));
    else if (_wcsicmp(name, L"linesize") == 0)
        SetLineSize(ParseAttributeInt(value));
    else if (_wcsicmp(name, L"range") == 0)
        SetScrollRange(ParseAttributeInt(value));
    else if (_wcsicmp(name, L"value") == 0)
        SetScrollPos(ParseAttributeInt(value));
    else if (_wcsicmp(name, L"showbutton1") == 0)
        SetShowButton1(ParseAttributeBool(value));
    else if (_wcsicmp(name, L"showbutton2") == 0)
        SetShowButton2(ParseAttributeBool(value));
    else
        CControlUI::SetAttribute(name, value);
}

// Part rects are in window coordinates, so they are offset by the bar's origin before
// DestModifier. A state image is tried first, then the normal image, and only when neither draws
// is an outline stroked, if asked for.
void CScrollBarUI::PaintPart(HDC dc, const RECT& part, UINT state, const ScrollBarImages& images, bool outline)
{
    CUIRect place = part;
    place.Offset(-m_itemRect.left, -m_itemRect.top);
    const CUIString modifier = DestModifier(place);
    if (HasStateImage(state)) {
        const CUIString& image = ImageForState(images, state);
        if (!image.IsEmpty() && DrawImage(dc, image, modifier))
            return;
    }
    if (!images.normal.IsEmpty() && DrawImage(dc, images.normal, modifier))
        return;
    if (outline)
        CUIRender::StrokeRectGdiplus(dc, part, 2, kPartOutlineColor);
}

// Nothing is drawn when the dirty rect misses the bar; otherwise m_paintRect receives their
// overlap.
void CScrollBarUI::PaintControl(HDC dc, const RECT& dirty)
{
    if (!::IntersectRect(&m_paintRect, &dirty, &m_itemRect))
        return;
    const bool enabled = IsEnabled();

    // The background takes the thumb's state, so the whole bar looks hot, pushed or disabled along
    // with the thumb.
    SetStateBit(m_thumbState, kPartDisabled, !enabled);
    bool background = false;
    if (HasStateImage(m_thumbState)) {
        const CUIString& image = ImageForState(m_bkImages, m_thumbState);
        background = !image.IsEmpty() && DrawImage(dc, image);
    }
    if (!background && !m_bkImages.normal.IsEmpty())
        DrawImage(dc, m_bkImages.normal);

    // A hidden button is skipped entirely and its state bits are left as they are.
    if (m_showButton1) {
        SetStateBit(m_button1State, kPartDisabled, !enabled);
        PaintPart(dc, m_parts.button1, m_button1State, m_button1Images, true);
    }
    if (m_showButton2) {
        SetStateBit(m_button2State, kPartDisabled, !enabled);
        PaintPart(dc, m_parts.button2, m_button2State, m_button2Images, true);
    }

    // A bar too short for a thumb gets no rail mark either.
    if (IsAllZero(m_parts.thumb))
        return;
    SetStateBit(m_thumbState, kPartDisabled, !enabled);
    PaintPart(dc, m_parts.thumb, m_thumbState, m_thumbImages, true);

    // The rail mark: a square of the skin thickness centred on the thumb along the bar.
    const int side = m_horizontal ? m_fixedHeight : m_fixedWidth;
    // For a thumb from 40 to 100 with side 16, middle 70 gives a mark from 62 to 78; the side -
    // side / 2 term keeps odd sides whole, so side 15 gives 63 to 78.
    RECT rail = m_parts.thumb;
    if (m_horizontal) {
        const int middle = (rail.left + rail.right) / 2;
        rail.left = middle - side / 2;
        rail.right = middle + side - side / 2;
    } else {
        const int middle = (rail.top + rail.bottom) / 2;
        rail.top = middle - side / 2;
        rail.bottom = middle + side - side / 2;
    }
    // The mark has no outline fallback, so with no rail image nothing is drawn for it.
    PaintPart(dc, rail, m_thumbState, m_railImages, false);
}

}  // namespace SkinUI
