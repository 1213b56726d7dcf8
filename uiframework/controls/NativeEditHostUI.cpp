// The shared idle and editing behaviour of the edit and the hot key field.
#include "NativeEditHostUI.h"

#include "EditStateImage.h"
#include "PaintManagerUI.h"

namespace SkinUI {

// The button state starts with no bits set; the padding and the white background give the idle
// label the look of an edit field before any native window exists.
CNativeEditHostUI::CNativeEditHostUI() : m_buttonState(0)
{
    SetTextPadding(CUIRect(4, 3, 4, 3));
    SetBkColor(0xFFFFFFFF);
}

CNativeEditHostUI::~CNativeEditHostUI() {}

void CNativeEditHostUI::SetText(const wchar_t* text)
{
    // A null text is stored as empty, and an open native window gets the same text, so the label
    // and the window show the same thing.
    m_text = text != NULL ? text : L"";
    const HWND native = GetNativeWindow();
    if (native != NULL)
        SetWindowTextW(native, m_text);
    InvalidateSelf();
}

void CNativeEditHostUI::SetEnabled(bool enable)
{
    CLabelUI::SetEnabled(enable);
    // Disabling clears every state bit, so a control disabled under the mouse is not painted hot
    // afterwards.
    if (!IsEnabled()) {
        m_buttonState = 0;
        InvalidateSelf();
    }
}

void CNativeEditHostUI::HandleEvent(UIEvent& event)
{
    // With the mouse turned off, mouse events go to the parent as if this control were not there;
    // a control without a parent lets the label base take them.
    if (!IsMouseEnabled() && IsMouseEvent(event.type)) {
        if (m_parent != NULL)
            m_parent->HandleEvent(event);
        else
            CLabelUI::HandleEvent(event);
        return;
    }
    switch (event.type) {
    case UIEventType::SetCursor:
        if (IsEnabled()) {
            ::SetCursor(LoadCursorW(NULL, IDC_IBEAM));
            return;
        }
        break;
    // A resize while the native window is open is passed to the manager's RequestFocusFrom for
    // this control, and resize events never reach the label base.
    case UIEventType::WindowSize:
        if (GetNativeWindow() != NULL && m_manager != NULL)
            m_manager->RequestFocusFrom(this);
        return;
    // While the native window is open, the wheel event is dropped here so the label base does not
    // also act on it.
    case UIEventType::ScrollWheel:
        if (GetNativeWindow() != NULL)
            return;
        break;
    case UIEventType::SetFocus:
        if (IsEnabled()) {
            m_focused = true;
            OpenNativeWindow();
            InvalidateSelf();
            return;
        }
        break;
    case UIEventType::KillFocus:
        if (IsEnabled()) {
            m_focused = false;
            // The native window lives only while the control has the focus, also when the
            // framework moves the focus without the window losing the keyboard first.
            const HWND native = GetNativeWindow();
            if (native != NULL)
                ::PostMessageW(native, WM_CLOSE, 0, 0);
            InvalidateSelf();
            return;
        }
        break;
    case UIEventType::ButtonDown:
    case UIEventType::DoubleClick:
    case UIEventType::RButtonDown:
        if (IsEnabled()) {
            if (m_manager != NULL)
                m_manager->EndMouseCapture();
            // A focused control whose native window has closed opens it again. A press outside the
            // item rectangle stops there instead of being passed on as a click while editing.
            if (IsFocused() && GetNativeWindow() == NULL) {
                OpenNativeWindow();
                if (!PtInRect(&m_itemRect, event.mousePos))
                    return;
            }
            if (GetNativeWindow() != NULL)
                OnClickWhileEditing();
            return;
        }
        break;
    // Moves, releases and context menus are consumed so the label base never sees them.
    case UIEventType::MouseMove:
    case UIEventType::ButtonUp:
    case UIEventType::ContextMenu:
        return;
    case UIEventType::MouseEnter:
    case UIEventType::MouseLeave:
        // Hover only flips the hot bit, and only for an enabled control; these events never go on
        // to the label base.
        if (IsEnabled()) {
            if (event.type == UIEventType::MouseEnter)
                m_buttonState |= kHostStateHot;
            else
                m_buttonState &= ~kHostStateHot;
            InvalidateSelf();
        }
        return;
    default:
        break;
    }
    CLabelUI::HandleEvent(event);
}

void CNativeEditHostUI::SetNormalImage(const wchar_t* image)
{
    SetImageField(m_normalImage, image);
}

void CNativeEditHostUI::SetHotImage(const wchar_t* image)
{
    SetImageField(m_hotImage, image);
}

void CNativeEditHostUI::SetFocusedImage(const wchar_t* image)
{
    SetImageField(m_focusedImage, image);
}

void CNativeEditHostUI::SetDisabledImage(const wchar_t* image)
{
    SetImageField(m_disabledImage, image);
}

void CNativeEditHostUI::PaintStateImage(HDC dc)
{
    // The focused and disabled bits are brought up to date before they pick the image, because
    // SetEnabled and the focus events above never set them.
    RefreshFocusedDisabledBits(m_buttonState, kHostStateFocused, kHostStateDisabled);
    const EditStateImages images = {m_normalImage, m_hotImage, m_focusedImage, m_disabledImage};
    PaintEditStateImage(*this, dc, (m_buttonState & kHostStateDisabled) != 0, (m_buttonState & kHostStateFocused) != 0,
                        (m_buttonState & kHostStateHot) != 0, images);
}

}  // namespace SkinUI
