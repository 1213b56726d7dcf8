// The process-wide message loop and what the framework does with a queued message before
// it is dispatched: accelerator filters, pre-message filters, Tab navigation and Alt
// shortcut letters; and the registration lists for listeners and filters.

#include "PaintManagerUI.h"

#include "ControlUI.h"
#include "ControlWatch.h"

namespace SkinUI {

namespace {

bool RemoveFirst(CUIPtrArray& list, void* item)
{
    const int index = list.Find(item);
    return index >= 0 && list.Remove(index);
}

bool ClassNameContains(CControlUI* control, const wchar_t* part)
{
    return wcsstr(control->GetClass(), part) != NULL;
}

}  // namespace

wchar_t UpperChar(wchar_t ch)
{
    return static_cast<wchar_t>(
        reinterpret_cast<UINT_PTR>(CharUpperW(reinterpret_cast<LPWSTR>(static_cast<UINT_PTR>(ch)))));
}

void CPaintManagerUI::RunMessageLoop()
{
    MSG message;
    while (GetMessageW(&message, NULL, 0, 0) > 0) {
        if (!PreTranslateForAllManagers(&message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

bool CPaintManagerUI::PreTranslateForAllManagers(MSG* message)
{
    if (message == NULL || message->hwnd == NULL)
        return false;
    // Managers may be created or destroyed by a filter: walk a copy.
    const CUIPtrArray managers(AllManagers());
    if (GetWindowLongW(message->hwnd, GWL_STYLE) & WS_CHILD) {
        for (int i = 0; i < managers.GetSize(); ++i) {
            CPaintManagerUI* manager = static_cast<CPaintManagerUI*>(managers[i]);
            if (AllManagers().Find(manager) < 0)
                continue;
            for (HWND ancestor = GetParent(message->hwnd); ancestor != NULL; ancestor = GetParent(ancestor)) {
                if (manager->m_paintWindow != message->hwnd && manager->m_paintWindow != ancestor)
                    continue;
                if (manager->TranslateAcceleratorFilters(message))
                    return true;
                LRESULT ignored = 0;
                manager->PreMessageHandler(message->message, message->wParam, message->lParam, ignored);
                // A manager owns one window, so it has had its turn; and a filter may have
                // deleted it, so nothing more of it may be read.
                break;
            }
        }
        return false;
    }
    for (int i = 0; i < managers.GetSize(); ++i) {
        CPaintManagerUI* manager = static_cast<CPaintManagerUI*>(managers[i]);
        if (manager->m_paintWindow != message->hwnd)
            continue;
        if (manager->TranslateAcceleratorFilters(message))
            return true;
        LRESULT result = 0;
        return manager->PreMessageHandler(message->message, message->wParam, message->lParam, result);
    }
    return false;
}

bool CPaintManagerUI::TranslateAcceleratorFilters(MSG* message)
{
    const CUIPtrArray filters(m_translateAccelerators);
    for (int i = 0; i < filters.GetSize(); ++i) {
        if (static_cast<ITranslateAccelerator*>(filters[i])->TranslateAccelerator(message) == 0)
            return true;
    }
    return false;
}

bool CPaintManagerUI::PreMessageHandler(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (RunMessageFilters(m_preMessageFilters, message, wParam, lParam, result))
        return true;

    switch (message) {
    case WM_KEYDOWN:
        if (wParam != VK_TAB)
            return false;
        if (m_focus != NULL && m_focus->IsVisible() && m_focus->IsEnabled()) {
            // Editors that take Tab as text keep it.
            // A rich edit that wants Tab answers the "WantTab" interface.
            if (ClassNameContains(m_focus, L"RichEditUI") && m_focus->GetInterface(L"WantTab") != NULL)
                return false;
            if (ClassNameContains(m_focus, L"WkeWebkitUI"))
                return false;
        }
        if (!m_tabNavigation)
            return false;
        StepTabFocus(GetKeyState(VK_SHIFT) >= 0);
        return true;
    case WM_SYSCHAR: {
        if (m_root == NULL)
            return false;
        ShortcutSearch search = {UpperChar(static_cast<wchar_t>(wParam)), false};
        // Forward, in document order, so the control after a label is met after the label.
        CControlUI* control = m_root->FindControl(MatchShortcutControl, &search, kFindEnabled | kFindMeFirst);
        if (control == NULL)
            return false;
        // The focus listeners may remove the control before it is activated.
        const CControlWatch watch(this);
        control->SetFocus();
        if (watch.IsAlive(control))
            control->Activate();
        return true;
    }
    case WM_SYSKEYDOWN:
        if (m_focus != NULL)
            SendEvent(m_focus, UIEventType::SysKey, m_lastMousePos, static_cast<WORD>(wParam), GetModifierKeyState(),
                      wParam, lParam);
        return false;
    default:
        return false;
    }
}

bool CPaintManagerUI::AttachNotifyListener(INotifyUI* listener)
{
    return listener != NULL && m_notifiers.Add(listener);
}

bool CPaintManagerUI::DetachNotifyListener(INotifyUI* listener)
{
    return RemoveFirst(m_notifiers, listener);
}

bool CPaintManagerUI::AttachMessageFilter(IMessageFilterUI* filter)
{
    return filter != NULL && m_messageFilters.Add(filter);
}

bool CPaintManagerUI::DetachMessageFilter(IMessageFilterUI* filter)
{
    return RemoveFirst(m_messageFilters, filter);
}

bool CPaintManagerUI::AttachPreMessageFilter(IMessageFilterUI* filter)
{
    return filter != NULL && m_preMessageFilters.Add(filter);
}

bool CPaintManagerUI::DetachPreMessageFilter(IMessageFilterUI* filter)
{
    return RemoveFirst(m_preMessageFilters, filter);
}

bool CPaintManagerUI::AttachAcceleratorFilter(ITranslateAccelerator* filter)
{
    return filter != NULL && m_translateAccelerators.Add(filter);
}

bool CPaintManagerUI::DetachAcceleratorFilter(ITranslateAccelerator* filter)
{
    return RemoveFirst(m_translateAccelerators, filter);
}

bool CPaintManagerUI::AttachPostPaintControl(CControlUI* control)
{
    return control != NULL && m_postPaintControls.Add(control);
}

bool CPaintManagerUI::DetachPostPaintControl(CControlUI* control)
{
    return RemoveFirst(m_postPaintControls, control);
}

bool CPaintManagerUI::AttachNativeWindow(HWND window)
{
    if (window == NULL)
        return false;
    RECT rect;
    GetWindowRect(window, &rect);
    MapWindowPoints(HWND_DESKTOP, m_paintWindow, reinterpret_cast<POINT*>(&rect), 2);
    InvalidateArea(rect);
    if (m_nativeWindows.Find(window) >= 0)
        return false;
    return m_nativeWindows.Add(window);
}

bool CPaintManagerUI::DetachNativeWindow(HWND window)
{
    return RemoveFirst(m_nativeWindows, window);
}

}  // namespace SkinUI
