#pragma once

// The event rules of the labels that lay a system picker (date, IP address) over
// themselves while they have the focus. `Window` has Init(owner) and is a CWindowWnd that
// deletes itself with its window; the owner keeps the pointer in `window`.

#include <windows.h>

#include "LabelUI.h"
#include "PaintManagerUI.h"
#include "UIEvent.h"

namespace SkinUI {

template <class Owner, class Window>
void OpenPickerWindow(Owner* owner, Window*& window)
{
    if (window == NULL) {
        window = new Window;
        Window* made = window;
        made->Init(owner);
        // A window that could not be made leaves the owner as a label.
        if (window == made && made->GetHWND() == NULL) {
            window = NULL;
            delete made;
        }
        return;
    }
    window->Init(owner);
}

// The picker window, shown or kept hidden, is put where its owner now is
// (`Window::PlacementRect`), as the owner is placed or moved.
template <class Window>
void FollowPickerOwner(Window* window)
{
    if (window == NULL || window->GetHWND() == NULL)
        return;
    const RECT placed = window->PlacementRect();
    SetWindowPos(window->GetHWND(), NULL, placed.left, placed.top, placed.right - placed.left,
                 placed.bottom - placed.top, SWP_NOACTIVATE | SWP_NOZORDER);
}

template <class Owner, class Window>
void HandlePickerHostEvent(Owner* owner, Window*& window, UIEvent& event)
{
    CPaintManagerUI* manager = owner->GetManager();
    if (!owner->IsMouseEnabled() && IsMouseEvent(event.type)) {
        if (owner->GetParent() != NULL)
            owner->GetParent()->HandleEvent(event);
        else
            owner->CLabelUI::HandleEvent(event);
        return;
    }
    switch (event.type) {
    case UIEventType::SetCursor:
        if (owner->IsEnabled()) {
            ::SetCursor(LoadCursorW(NULL, IDC_IBEAM));
            return;
        }
        break;
    case UIEventType::WindowSize:
        if (window != NULL && manager != NULL)
            manager->RequestFocusFrom(owner);
        break;
    case UIEventType::ScrollWheel:
        if (window != NULL)
            return;
        break;
    case UIEventType::SetFocus:
        if (owner->IsEnabled()) {
            owner->CLabelUI::HandleEvent(event);
            // The paint window taking the keyboard back from the picker itself is the picker
            // closing or hiding, not a new edit.
            const HWND from = reinterpret_cast<HWND>(event.wParam);
            if (window != NULL && from != NULL && (from == window->GetHWND() || IsChild(window->GetHWND(), from)))
                return;
            // A window kept hidden since the last edit is shown again.
            if (window == NULL || !IsWindowVisible(window->GetHWND()))
                OpenPickerWindow(owner, window);
            return;
        }
        break;
    case UIEventType::KillFocus:
        if (owner->IsEnabled()) {
            owner->CLabelUI::HandleEvent(event);
            owner->InvalidateSelf();
            return;
        }
        break;
    case UIEventType::ButtonDown:
    case UIEventType::DoubleClick:
    case UIEventType::RButtonDown:
        if (owner->IsEnabled()) {
            if (manager != NULL)
                manager->EndMouseCapture();
            if (owner->IsFocused() || window != NULL)
                OpenPickerWindow(owner, window);
        }
        return;
    case UIEventType::MouseMove:
    case UIEventType::ButtonUp:
    case UIEventType::ContextMenu:
    case UIEventType::MouseEnter:
    case UIEventType::MouseLeave:
        return;
    default:
        break;
    }
    owner->CLabelUI::HandleEvent(event);
}

}  // namespace SkinUI
