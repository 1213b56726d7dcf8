// The pressable label: press, release and leave rules, per-state painting, the state strip
// and the bound tab page.
#include "ButtonUI.h"

#include "AttributeValues.h"
#include "ControlWatch.h"
#include "DPIScaler.h"
#include "ImageInfo.h"
#include "PaintManagerUI.h"
#include "TabLayoutUI.h"
#include "UIRender.h"

namespace SkinUI {

// Every state bit starts clear and every state colour starts at 0, which the painters read as "not
// set" and fall back to the label's own colours. A bind tab index of -1 means no tab page is
// bound.
CButtonUI::CButtonUI()
    : m_buttonState(0), m_hotBkColor(0), m_pushedBkColor(0), m_hotTextColor(0), m_pushedTextColor(0),
      m_focusedTextColor(0), m_stateCount(0), m_bindTabIndex(-1)
{
    // This centred single-line text style is only the default; label attributes applied later
    // through SetAttribute can replace it.
    m_textStyle = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
}

CButtonUI::~CButtonUI() {}

const wchar_t* CButtonUI::GetClass() const
{
    return L"ButtonUI";
}

// The name is compared without regard to case, so "button" also matches; any other name goes up
// the label's chain of interfaces.
void* CButtonUI::GetInterface(const wchar_t* name)
{
    if (name != NULL && _wcsicmp(name, L"Button") == 0)
        return static_cast<CButtonUI*>(this);
    return CLabelUI::GetInterface(name);
}

// The button is a tab stop only while the keyboard is enabled, and asks for the cursor only while
// it is enabled.
UINT CButtonUI::GetControlFlags() const
{
    return (IsKeyboardEnabled() ? static_cast<UINT>(kControlFlagTabStop) : 0u) |
           (IsEnabled() ? static_cast<UINT>(kControlFlagWantsCursor) : 0u);
}

// Returns false when the label refuses activation, or when a click listener destroyed the button.
// With no manager it returns true without sending "click" or touching a tab layout.
bool CButtonUI::Activate()
{
    if (!CLabelUI::Activate())
        return false;
    if (m_manager == NULL)
        return true;
    // A click listener may remove the button: it has done nothing more then.
    const CControlWatch watch(m_manager);
    m_manager->RaiseNotify(this, L"click");
    if (!watch.IsAlive(this))
        return false;
    // The binding needs both a name and an index; SetAttribute only stores non-negative indexes. A
    // control with that name that does not answer to "TabLayout" is ignored.
    if (!m_bindTabLayoutName.IsEmpty() && m_bindTabIndex >= 0) {
        CControlUI* found = m_manager->FindControlByName(m_bindTabLayoutName);
        CTabLayoutUI* tabs = found != NULL ? static_cast<CTabLayoutUI*>(found->GetInterface(L"TabLayout")) : NULL;
        if (tabs != NULL)
            tabs->SelectIndex(m_bindTabIndex);
    }
    return true;
}

// Disabling clears every state bit, including captured, so a press that is in progress cannot
// activate the button on a later release.
void CButtonUI::SetEnabled(bool enable)
{
    CLabelUI::SetEnabled(enable);
    if (!IsEnabled())
        m_buttonState = 0;
}

void CButtonUI::HandleEvent(UIEvent& event)
{
    // While mouse input is off, mouse events go to the parent so that it can handle clicks on the
    // button's area; with no parent, the label handles them.
    if (!IsMouseEnabled() && IsMouseEvent(event.type)) {
        if (m_parent != NULL)
            m_parent->HandleEvent(event);
        else
            CLabelUI::HandleEvent(event);
        return;
    }
    // Computed for every event, but only mouse events carry a meaningful position.
    const bool inside = PtInRect(&m_itemRect, event.mousePos) != FALSE;
    switch (event.type) {
    case UIEventType::SetFocus:
    case UIEventType::KillFocus:
        InvalidateSelf();
        break;
    case UIEventType::KeyDown:
        // Space and Return activate at once, without a pushed look, and return so the label never
        // sees the key.
        if (IsKeyboardEnabled() && (event.key == VK_SPACE || event.key == VK_RETURN)) {
            Activate();
            return;
        }
        break;
    // A double click counts as a press, so the second click of a quick pair still pushes the
    // button. Both cases return without passing the event to the label.
    case UIEventType::ButtonDown:
    case UIEventType::DoubleClick:
        if (inside && IsEnabled()) {
            m_buttonState |= kButtonPushed | kButtonCaptured;
            InvalidateSelf();
        }
        return;
    case UIEventType::MouseMove:
        // While captured, the pushed bit follows the pointer: dragging out shows the released
        // look, and dragging back in shows the pushed look again.
        if (m_buttonState & kButtonCaptured) {
            if (inside)
                m_buttonState |= kButtonPushed;
            else
                m_buttonState &= ~kButtonPushed;
            InvalidateSelf();
        }
        return;
    case UIEventType::ButtonUp:
        // Both bits are cleared before Activate, whose listeners may destroy the button.
        // Activation happens only on a release inside: press inside, drag out, release outside and
        // no "click" is sent.
        if (m_buttonState & kButtonCaptured) {
            m_buttonState &= ~(kButtonPushed | kButtonCaptured);
            InvalidateSelf();
            if (inside)
                Activate();
        }
        return;
    case UIEventType::ContextMenu:
        // The message's wParam and lParam are passed on unchanged with "menu".
        if (IsMenuNotifyEnabled() && m_manager != NULL)
            m_manager->RaiseNotify(this, L"menu", event.wParam, event.lParam);
        return;
    // Hot tracking applies only while the button is enabled. Unlike presses, enter and leave still
    // reach the label's handler through the break.
    case UIEventType::MouseEnter:
        if (IsEnabled()) {
            m_buttonState |= kButtonHot;
            InvalidateSelf();
        }
        break;
    case UIEventType::MouseLeave:
        if (IsEnabled()) {
            m_buttonState &= ~kButtonHot;
            InvalidateSelf();
        }
        break;
    default:
        break;
    }
    CLabelUI::HandleEvent(event);
}

void CButtonUI::SetNormalImage(const wchar_t* image)
{
    SetImageField(m_normalImage, image);
}

void CButtonUI::SetHotImage(const wchar_t* image)
{
    SetImageField(m_hotImage, image);
}

void CButtonUI::SetPushedImage(const wchar_t* image)
{
    SetImageField(m_pushedImage, image);
}

void CButtonUI::SetFocusedImage(const wchar_t* image)
{
    SetImageField(m_focusedImage, image);
}

void CButtonUI::SetDisabledImage(const wchar_t* image)
{
    SetImageField(m_disabledImage, image);
}

void CButtonUI::SetHotForeImage(const wchar_t* image)
{
    SetImageField(m_hotForeImage, image);
}

void CButtonUI::SetStateImage(const wchar_t* image)
{
    m_normalImage.Empty();
    SetImageField(m_stateImage, image);
}

// The count is not checked here; a count of 0 or less means the strip is never cut.
void CButtonUI::SetStateCount(int count)
{
    m_stateCount = count;
    InvalidateSelf();
}

// Image names are tried first, then colour names, then the button's own names; every comparison
// ignores case. Unknown names go to the label.
void CButtonUI::SetAttribute(const wchar_t* name, const wchar_t* value)
{
    struct ImageAttribute
    {
        const wchar_t* name;
        void (CButtonUI::*set)(const wchar_t*);
    };
    static const ImageAttribute kImages[] = {
        {L"normalimage", &CButtonUI::SetNormalImage},     {L"hotimage", &CButtonUI::SetHotImage},
        {L"pushedimage", &CButtonUI::SetPushedImage},     {L"focusedimage", &CButtonUI::SetFocusedImage},
        {L"disabledimage", &CButtonUI::SetDisabledImage}, {L"hotforeimage", &CButtonUI::SetHotForeImage},
        {L"stateimage", &CButtonUI::SetStateImage},
    };
    for (const ImageAttribute& attribute : kImages) {
        if (_wcsicmp(name, attribute.name) == 0) {
            (this->*attribute.set)(value);
            return;
        }
    }
    struct ColorAttribute
    {
        const wchar_t* name;
        DWORD CButtonUI::*field;
    };
    static const ColorAttribute kColors[] = {
        {L"hotbkcolor", &CButtonUI::m_hotBkColor},
        {L"pushedbkcolor", &CButtonUI::m_pushedBkColor},
        {L"hottextcolor", &CButtonUI::m_hotTextColor},
        {L"pushedtextcolor", &CButtonUI::m_pushedTextColor},
        {L"focusedtextcolor", &CButtonUI::m_focusedTextColor},
    };
    for (const ColorAttribute& attribute : kColors) {
        if (_wcsicmp(name, attribute.name) == 0) {
            // A parsed colour of 0 cannot be told apart from "not set", so the painters treat it
            // as unset.
            this->*attribute.field = ParseAttributeColor(value);
            return;
        }
    }
    if (_wcsicmp(name, L"statecount") == 0) {
        SetStateCount(ParseAttributeInt(value));
    } else if (_wcsicmp(name, L"bindtabindex") == 0) {
        const int index = ParseAttributeInt(value);
        // A negative index is ignored, and the previous binding is kept.
        if (index >= 0)
            m_bindTabIndex = index;
    } else if (_wcsicmp(name, L"bindtablayoutname") == 0) {
        m_bindTabLayoutName = value;
    } else {
        CLabelUI::SetAttribute(name, value);
    }
}

void CButtonUI::RefreshFocusAndDisabledBits()
{
    RefreshFocusedDisabledBits(m_buttonState, kButtonFocused, kButtonDisabled);
}

void CButtonUI::RefreshStateBits()
{
    RefreshFocusAndDisabledBits();
    // The and-mask keeps the disabled bit only if RefreshFocusAndDisabledBits set it. An enabled
    // button in a disabled window therefore loses hot, pushed, captured and focused, and paints as
    // normal.
    if (m_manager != NULL && m_manager->GetPaintWindow() != NULL && !IsWindowEnabled(m_manager->GetPaintWindow()))
        m_buttonState &= kButtonDisabled;
}

void CButtonUI::CutStateStrip(const CUIString& strip, int count, CUIString* const* frames, int frameCount)
{
    if (m_manager == NULL || strip.IsEmpty() || count <= 0)
        return;
    const ImageDrawInfo* info = m_manager->GetImageDrawInfo(strip);
    if (info == NULL)
        return;
    const ImageInfo* image =
        m_manager->GetOrLoadImage(info->imageName, info->resourceType.IsEmpty() ? NULL : info->resourceType.GetData());
    if (image == NULL || image->width <= 0 || image->height <= 0)
        return;
    // The parsed destination is in device pixels and is scaled again when the frame is
    // parsed, so it is written back in skin units. The frames are pixels of the file that
    // was loaded, which the frame names, so they are written as they are.
    RECT dest = info->dest;
    m_manager->GetDPIScaler()->ScaleRectBack(&dest);
    // Integer division drops any remainder. For example, a strip 402 pixels wide with 4 frames
    // gives 100-pixel frames, and the last 2 columns are never used.
    const int frameWidth = image->width / count;
    for (int k = 0; k < frameCount && k < count; ++k) {
        if (frames[k] == NULL)
            continue;
        // With frameWidth 100, frame 2 takes source columns 200 to 300 over the full height of the
        // image.
        const RECT source = {k * frameWidth, 0, (k + 1) * frameWidth, image->height};
        frames[k]->Format(L"res='%s' restype='%s' dest='%d,%d,%d,%d' source='%d,%d,%d,%d'", info->imageName.GetData(),
                          info->resourceType.GetData(), dest.left, dest.top, dest.right, dest.bottom, source.left,
                          source.top, source.right, source.bottom);
    }
}

bool CButtonUI::DrawIfSet(HDC dc, const CUIString& image)
{
    // An empty image string returns false without drawing, so callers can fall back to another
    // image.
    return !image.IsEmpty() && DrawImage(dc, image);
}

// Only the first state that applies is tried. A pushed button with no pushed image returns false
// and does not try hot or focused; the caller then draws the normal image.
bool CButtonUI::DrawStateImage(HDC dc, bool withHot)
{
    if (m_buttonState & kButtonDisabled)
        return DrawIfSet(dc, m_disabledImage);
    if (m_buttonState & kButtonPushed)
        return DrawIfSet(dc, m_pushedImage);
    if (withHot && (m_buttonState & kButtonHot))
        return DrawIfSet(dc, m_hotImage);
    if (m_buttonState & kButtonFocused)
        return DrawIfSet(dc, m_focusedImage);
    return false;
}

void CButtonUI::PaintStateImage(HDC dc)
{
    // Frames are cut only while the normal image is empty, so after the first cut they stay until
    // SetStateImage empties it again. The order of the strip is normal, hot, pushed and disabled;
    // the focused image never comes from the strip.
    if (!m_stateImage.IsEmpty() && m_stateCount > 0 && m_normalImage.IsEmpty()) {
        CUIString* const frames[] = {&m_normalImage, &m_hotImage, &m_pushedImage, &m_disabledImage};
        CutStateStrip(m_stateImage, m_stateCount, frames, 4);
    }
    // The bits are refreshed at paint time so focus, the enabled flag and the window's state
    // decide the image even when no event has updated them.
    RefreshStateBits();
    if (DrawStateImage(dc, true))
        return;
    DrawIfSet(dc, m_normalImage);
}

void CButtonUI::PaintBkColor(HDC dc)
{
    DWORD color = 0;
    // Pushed wins over hot. A colour of 0 in the chosen state falls back to the label's
    // background, rather than to the other state's colour.
    if (m_buttonState & kButtonPushed)
        color = m_pushedBkColor;
    else if (m_buttonState & kButtonHot)
        color = m_hotBkColor;
    if (color != 0) {
        CUIRender::FillRectArgb(dc, m_paintRect, AdjustColor(color));
        return;
    }
    CLabelUI::PaintBkColor(dc);
}

void CButtonUI::PaintForeImage(HDC dc)
{
    // The hot fore image is shown only while the button is not pushed. When the image for the
    // state is empty, the label's fore image is drawn instead.
    if ((m_buttonState & kButtonHot) && !(m_buttonState & kButtonPushed)) {
        if (DrawIfSet(dc, m_hotForeImage))
            return;
    } else if (m_buttonState & kButtonPushed) {
        if (DrawIfSet(dc, m_pushedForeImage))
            return;
    }
    DrawIfSet(dc, m_foreImage);
}

void CButtonUI::PaintTextInColor(HDC dc, DWORD color)
{
    CUIString text = GetText();
    // Empty text draws nothing. On the markup path the count of links found is discarded.
    if (text.IsEmpty())
        return;
    CUIRect rect = TextRect(true);
    if (m_showHtml) {
        int linkCount = 0;
        CUIRender::DrawMarkupText(dc, m_manager, rect, text, color, NULL, NULL, linkCount, m_textStyle);
    } else {
        CUIRender::DrawPlainText(dc, m_manager, rect, text, color, m_font, m_textStyle);
    }
}

void CButtonUI::PaintText(HDC dc)
{
    RefreshStateBits();
    TakeDefaultColors();
    DWORD color = CurrentTextColor();
    // The priority is pushed, then hot, then focused. Each colour counts only when it is not 0;
    // otherwise the next state is tried, and finally the label's current colour is used.
    if ((m_buttonState & kButtonPushed) && m_pushedTextColor != 0)
        color = m_pushedTextColor;
    else if ((m_buttonState & kButtonHot) && m_hotTextColor != 0)
        color = m_hotTextColor;
    else if ((m_buttonState & kButtonFocused) && m_focusedTextColor != 0)
        color = m_focusedTextColor;
    PaintTextInColor(dc, color);
}

}  // namespace SkinUI
