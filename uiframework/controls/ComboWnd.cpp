// The combo's pop-up window: placement on the monitor, the borrowed item list, keys,
// clicks and the wheel, and the return of the items to the combo at the window's end.

#include "ComboWnd.h"

#include "ComboUI.h"
#include "ScrollBarUI.h"
#include "VerticalLayoutUI.h"

namespace SkinUI {

namespace {

// The combo's button-state bit for a dropped-down list; it is cleared from the combo's
// m_buttonState when the window ends so the combo draws as not pushed.
const UINT kComboPushed = 0x10;

}  // namespace

class CComboWnd::LifeWatch
{
public:
    // m_slot is bound to the window's m_lifeFlag itself and m_outer keeps its old value, the flag
    // of the enclosing watch or null. The window is then pointed at this watch's own flag, so
    // nested watches stack through m_lifeFlag and OnFinalMessage clears the innermost one.
    explicit LifeWatch(CComboWnd* window) : m_slot(window->m_lifeFlag), m_outer(window->m_lifeFlag), m_alive(true)
    {
        m_slot = &m_alive;
    }
    // A watch that outlives the window hands the slot back to the enclosing watch.
    ~LifeWatch()
    {
        // A dead window's slot is freed memory; the outer watch learns of the end instead.
        if (m_alive)
            m_slot = m_outer;
        else if (m_outer != NULL)
            *m_outer = false;
    }
    bool Alive() const { return m_alive; }

private:
    LifeWatch(const LifeWatch&);
    LifeWatch& operator=(const LifeWatch&);
    // A reference into the window, not a copy: it may be written only while the window still
    // exists, which is why the destructor checks m_alive first.
    bool*& m_slot;
    // Restored into the slot on an orderly exit, or set to false when the window ended, so every
    // enclosing watch also sees the end.
    bool* m_outer;
    bool m_alive;
};

CComboWnd::CComboWnd()
    : m_owner(NULL), m_layout(NULL), m_oldSelection(-1), m_pressedOnItem(false), m_itemsReturned(false),
      m_filtering(NULL), m_lifeFlag(NULL)
{
}

CComboWnd::~CComboWnd() {}

const wchar_t* CComboWnd::GetWindowClassName() const
{
    return L"ComboWnd";
}

// The pop-up asks the system for a drop shadow only when the combo does not draw its own shadow.
UINT CComboWnd::GetClassStyle() const
{
    const UINT style = CWindowWnd::GetClassStyle();
    if (m_owner != NULL && m_owner->IsShowShadow())
        return style;
    return style | CS_DROPSHADOW;
}

// The pop-up is placed below the combo, or above it when below would leave the work area. Example:
// combo 700..724 with height 200 puts it at 724..924 when the work area ends at 1040; if the work
// area ends at 900, 924 passes it, so it goes to 500..700. The above position is not checked
// against the top of the work area.
RECT CComboWnd::PlaceDropBox(const RECT& comboRect, int width, int height, const RECT& work)
{
    RECT placed = {comboRect.left, comboRect.bottom, comboRect.left + width, comboRect.bottom + height};
    if (placed.bottom > work.bottom) {
        placed.top = comboRect.top - height;
        placed.bottom = comboRect.top;
    }
    return placed;
}

bool CComboWnd::Open(CComboUI* owner)
{
    // Per-open state is reset here, and m_oldSelection keeps the selection that Escape puts back.
    m_owner = owner;
    m_layout = NULL;
    m_pressedOnItem = false;
    m_oldSelection = owner->GetCurSel();

    CPaintManagerUI* ownerManager = owner->GetManager();
    HWND ownerWindow = ownerManager != NULL ? ownerManager->GetPaintWindow() : NULL;
    const CUISize dropSize = owner->GetDropBoxSize();
    const int maxHeight = owner->ScaleValue(dropSize.cy);
    RECT comboRect = owner->GetPos();
    // With no width of its own in the drop-box size, the list is as wide as the combo.
    const int width = dropSize.cx > 0 ? owner->ScaleValue(dropSize.cx) : comboRect.right - comboRect.left;

    int itemsHeight = 0;
    for (int i = 0; i < owner->GetChildCount(); ++i) {
        CControlUI* item = owner->GetChildAt(i);
        if (!item->IsVisible())
            continue;
        SIZE available = {width, maxHeight};
        itemsHeight += item->MeasureSize(available).cy;
    }
    // The height is the visible items plus 4, capped at the scaled maximum. Example: three visible
    // items of 24 give 76, which stands under a maximum of 150; with ten items (244) the list
    // takes 150 and scrolls.
    const int height = itemsHeight + 4 < maxHeight ? itemsHeight + 4 : maxHeight;

    // GetPos is in the owner's client coordinates; the rectangle is turned into screen coordinates
    // so it can choose a monitor and place a pop-up.
    if (ownerWindow != NULL)
        MapWindowPoints(ownerWindow, NULL, reinterpret_cast<POINT*>(&comboRect), 2);
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromRect(&comboRect, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT placed = PlaceDropBox(comboRect, width, height, monitor.rcWork);

    {
        // A window that ends while it is made has given the items back and deleted this
        // object at its final message already.
        LifeWatch life(this);
        // OnCreate runs inside this call and lends the items to the list.
        const HWND made = Create(ownerWindow, NULL, WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, placed);
        if (!life.Alive())
            return false;
        // Items lent during WM_CREATE go back before the object is deleted, even though no window
        // was made.
        if (made == NULL) {
            ReturnItems(false);
            delete this;
            return false;
        }
    }
    // The class keeps the style of its first registration: the shadow choice of this
    // combo is set again on it (only one list is ever open at a time).
    const ULONG_PTR classStyle = GetClassLongPtrW(m_hWnd, GCL_STYLE);
    if (classStyle != GetClassStyle())
        SetClassLongPtrW(m_hWnd, GCL_STYLE, GetClassStyle());
    // The owner frame's messages now pass through FilterMessage, which closes the list on presses,
    // moves and loss of activation; m_filtering remembers the manager so StopFiltering can detach
    // it later.
    if (ownerManager != NULL)
        ownerManager->AttachMessageFilter(this);
    m_filtering = ownerManager;
    // The root of the owner chain is the frame whose caption must stay drawn as active.
    HWND top = m_hWnd;
    while (GetParent(top) != NULL)
        top = GetParent(top);
    // The list never takes the activation: the owner frame keeps the keyboard, and the
    // combo hands its keys over while the list is open.
    ::ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
    ::SendMessageW(top, WM_NCACTIVATE, TRUE, 0);
    return true;
}

void CComboWnd::OnCreate()
{
    CPaintManagerUI* ownerManager = m_owner->GetManager();
    m_pm.BindWindow(m_hWnd);
    if (ownerManager != NULL)
        m_pm.GetDPIScaler()->SetDPI(ownerManager->GetDPIScaler()->GetDPI());

    // The layout belongs to this window's paint manager as its root, while the items in it stay
    // the combo's.
    m_layout = new CVerticalLayoutUI;
    m_pm.InitControls(m_layout);
    const wchar_t* defaults = ownerManager != NULL ? ownerManager->GetDefaultAttributes(L"VerticalLayout") : NULL;
    if (defaults != NULL)
        m_layout->ApplyAttributeList(defaults);
    // The fixed inset, colors and border come after the global VerticalLayout defaults, and the
    // combo's drop-box attributes come last, so they override both.
    m_layout->SetInset(CUIRect(1, 1, 1, 1));
    m_layout->SetBkColor(0xFFFFFFFF);
    m_layout->SetBorderColor(0xFFC6C7D2);
    m_layout->SetBorderSize(1);
    // Without this, removing the children from the layout would delete the combo's items.
    m_layout->SetOwnsChildren(false);
    m_layout->EnableScrollBars(true, false);
    m_layout->ApplyAttributeList(m_owner->GetDropBoxAttributeList());
    // Every item is added, hidden ones too, so list and combo indexes stay the same; OnItemAdded
    // and OnItemRemoved depend on that.
    for (int i = 0; i < m_owner->GetChildCount(); ++i)
        m_layout->AddChild(m_owner->GetChildAt(i));

    if (ownerManager != NULL)
        ownerManager->GetShadow()->CopyShadow(m_pm.GetShadow());
    m_pm.GetShadow()->SetShowShadow(m_owner->IsShowShadow());
    m_pm.AttachRootControl(m_layout);
    m_pm.AttachNotifyListener(this);
}

// StopFiltering runs on every call, so a second call still detaches the filter, while the item
// transfer happens at most once.
void CComboWnd::ReturnItems(bool focusCombo)
{
    StopFiltering();
    if (m_itemsReturned || m_owner == NULL)
        return;
    // The flag is set before the work, so a nested call made during SetFocus or SetManager returns
    // at once.
    m_itemsReturned = true;
    if (m_layout != NULL) {
        // The items leave this window's manager before they leave the layout, so it holds no
        // pointers to controls it does not own.
        for (int i = 0; i < m_layout->GetChildCount(); ++i)
            m_pm.ForgetControlTree(m_layout->GetChildAt(i));
        m_layout->RemoveAllChildren();
    }
    const RECT empty = {0, 0, 0, 0};
    for (int i = 0; i < m_owner->GetChildCount(); ++i) {
        CControlUI* item = m_owner->GetChildAt(i);
        item->SetManager(m_owner->GetManager(), m_owner, false);
        // An empty position makes the combo lay the items out again instead of keeping coordinates
        // from the pop-up.
        item->SetPos(empty, false);
    }
    if (focusCombo)
        m_owner->SetFocus();
}

void CComboWnd::OnItemAdded(CControlUI* item, int index)
{
    if (m_layout == NULL || m_itemsReturned)
        return;
    // Inserting at or before the saved selection moves it down. Example: saved 2, insert at 1 or 2
    // gives 3; insert at 3 leaves 2.
    if (index <= m_oldSelection)
        ++m_oldSelection;
    m_layout->InsertChild(item, index);
}

void CComboWnd::OnItemRemoved(CControlUI* item)
{
    if (m_layout == NULL || m_itemsReturned)
        return;
    // The index is read from the combo, so the combo must still hold the item when it calls.
    // Removing the saved item clears it; an earlier item shifts it up, so saved 4 with index 1
    // removed becomes 3.
    const int index = m_owner->GetChildIndex(item);
    if (index == m_oldSelection)
        m_oldSelection = -1;
    else if (index >= 0 && index < m_oldSelection)
        --m_oldSelection;
    m_pm.ForgetControlTree(item);
    m_layout->RemoveChild(item);
    // The removed item is given back to the combo's manager at once, as ReturnItems would do.
    item->SetManager(m_owner->GetManager(), m_owner, false);
}

void CComboWnd::OnAllItemsRemoved()
{
    if (m_layout == NULL || m_itemsReturned)
        return;
    // No item is left to put back on Escape.
    m_oldSelection = -1;
    for (int i = 0; i < m_owner->GetChildCount(); ++i) {
        CControlUI* item = m_owner->GetChildAt(i);
        m_pm.ForgetControlTree(item);
        item->SetManager(m_owner->GetManager(), m_owner, false);
    }
    m_layout->RemoveAllChildren();
}

void CComboWnd::StopFiltering()
{
    if (m_filtering != NULL)
        m_filtering->DetachMessageFilter(this);
    m_filtering = NULL;
}

LRESULT CComboWnd::FilterMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    // The filter only watches: handled stays false, so the owner frame still handles every message
    // itself.
    handled = false;
    if (m_hWnd == NULL)
        return 0;
    switch (message) {
    case WM_ACTIVATE:
        // Deactivation that passes to this pop-up itself is not a reason to close.
        if (LOWORD(wParam) == WA_INACTIVE && reinterpret_cast<HWND>(lParam) != m_hWnd)
            PostMessage(WM_CLOSE);
        break;
    case WM_KILLFOCUS:
        if (reinterpret_cast<HWND>(wParam) != m_hWnd)
            PostMessage(WM_CLOSE);
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    // The list is placed in screen coordinates from the combo's position, so it would be left
    // behind if the frame moved or was resized.
    case WM_MOVE:
    case WM_SIZE:
        // A press anywhere in the owner frame, or the frame moving, ends the list.
        PostMessage(WM_CLOSE);
        break;
    default:
        break;
    }
    return 0;
}

int CComboWnd::ItemIndexAt(POINT point) const
{
    if (m_owner == NULL)
        return -1;
    CControlUI* control = m_pm.FindControlAtPoint(point);
    // A point on the list's scroll bar never selects, even though the bar lies inside the list.
    if (control == NULL || control->GetInterface(L"ScrollBar") != NULL)
        return -1;
    // A press on a child of an item, such as a label inside it, counts as the item. Because the
    // list holds the combo's own items, the combo's index is the answer.
    for (; control != NULL; control = control->GetParent()) {
        if (control->GetInterface(L"ListItem") != NULL)
            return m_owner->GetChildIndex(control);
    }
    return -1;
}

void CComboWnd::DetachAndDestroy()
{
    // The items go home first: the combo that is going deletes them as controls of its own
    // manager, never of this window's, which goes with the window.
    ReturnItems(false);
    // With no owner, OnFinalMessage and the handlers no longer touch the combo that is going away.
    m_owner = NULL;
    if (IsWindow(m_hWnd))
        DestroyWindow(m_hWnd);
}

void CComboWnd::EnsureVisible(int index)
{
    // With no current selection in the combo, nothing is scrolled, whatever index is asked for.
    if (m_owner == NULL || m_layout == NULL || m_owner->GetCurSel() < 0)
        return;
    // An index the combo no longer has, or an item the list does not show, is no target.
    CControlUI* item = m_owner->GetChildAt(index);
    if (item == NULL || m_layout->GetChildIndex(item) < 0)
        return;
    const CUIRect itemRect = item->GetPos();
    CUIRect listRect = m_layout->GetPos();
    CScrollBarUI* hBar = m_layout->GetHScrollBar();
    // A visible horizontal bar covers the bottom of the list, so it is removed from the area that
    // counts as visible.
    if (hBar != NULL && hBar->IsVisible())
        listRect.bottom -= hBar->GetFixedHeight();
    if (itemRect.top >= listRect.top && itemRect.bottom < listRect.bottom)
        return;
    int dy = 0;
    // Example: list 10..160, item at 150..174: the bottom check gives dy 14, so the list scrolls
    // down 14 and the item ends at 160.
    if (itemRect.top < listRect.top)
        dy = itemRect.top - listRect.top;
    if (itemRect.bottom > listRect.bottom)
        dy = itemRect.bottom - listRect.bottom;
    if (dy == 0)
        return;
    CUISize position = m_layout->GetScrollPos();
    position.cy += dy;
    m_layout->SetScrollPos(position, true);
}

bool CComboWnd::IsItemAt(POINT point) const
{
    return ItemIndexAt(point) >= 0;
}

bool CComboWnd::HandleKeyDown(WPARAM key)
{
    if (m_owner == NULL)
        return false;
    switch (key) {
    // Return keeps the selection the keys have already made and only closes.
    case VK_RETURN:
        PostMessage(WM_CLOSE);
        return true;
    case VK_ESCAPE:
        // A saved index outside the current items, or -1 after removals, is not put back; the list
        // simply closes.
        if (m_oldSelection >= 0 && m_oldSelection < m_owner->GetChildCount()) {
            LifeWatch life(this);
            m_owner->SelectItem(m_oldSelection, false);
            if (!life.Alive() || m_owner == NULL)
                return true;
            // A listener's own choice is the one shown.
            EnsureVisible(m_owner->GetCurSel());
        }
        PostMessage(WM_CLOSE);
        return true;
    default:
        return false;
    }
}

void CComboWnd::HandleWheel(WPARAM wParam, LPARAM lParam)
{
    if (m_owner == NULL)
        return;
    const short delta = static_cast<short>(HIWORD(wParam));
    UIEvent event = MakeUIEvent(UIEventType::ScrollWheel, m_owner);
    // A negative wheel delta (wheel rolled toward the user) becomes 1 and a positive one 0, which
    // is the direction form the events take.
    event.wParam = delta < 0 ? 1 : 0;
    event.lParam = lParam;
    // In scroll-select mode the wheel changes the combo's selection, which can call back into
    // listeners; otherwise only the list scrolls.
    if (m_owner->IsScrollSelect()) {
        LifeWatch life(this);
        m_owner->HandleEvent(event);
        if (life.Alive() && m_owner != NULL)
            EnsureVisible(m_owner->GetCurSel());
    } else if (m_layout != NULL) {
        event.sender = m_layout;
        m_layout->HandleEvent(event);
    }
}

LRESULT CComboWnd::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        OnCreate();
        return 0;
    case WM_MOUSEACTIVATE:
        // A click never activates the pop-up, so focus and activation stay with the owner frame.
        return MA_NOACTIVATE;
    case WM_KILLFOCUS:
        if (reinterpret_cast<HWND>(wParam) != m_hWnd)
            PostMessage(WM_CLOSE);
        return 0;
    case WM_CLOSE: {
        // Focusing the combo wakes its listeners, which may close this window under the
        // call: the object is gone then and the message is done.
        LifeWatch life(this);
        ReturnItems(true);
        if (!life.Alive())
            return 0;
        break;
    }
    case WM_KEYDOWN:
        // Keys other than Return and Escape go to the combo as key events, so arrows move the
        // selection while the list is open.
        if (!HandleKeyDown(wParam) && m_owner != NULL) {
            UIEvent event = MakeUIEvent(UIEventType::KeyDown, m_owner);
            event.key = static_cast<WORD>(wParam);
            m_owner->HandleEvent(event);
        }
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // A press on an item is the list's own: passing it on would take the activation.
        POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        // A press off an item, on the scroll bar for example, falls through to the paint manager
        // so the bar can be dragged.
        m_pressedOnItem = IsItemAt(point);
        if (m_pressedOnItem)
            return 0;
        break;
    }
    case WM_LBUTTONUP: {
        POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        // The flag is read and cleared first, so one press selects at most once. An item is
        // selected only when both press and release are on items: a press on the bar released over
        // an item does nothing.
        const bool pressedOnItem = m_pressedOnItem;
        m_pressedOnItem = false;
        const int index = ItemIndexAt(point);
        if (pressedOnItem) {
            if (index >= 0 && m_owner != NULL) {
                LifeWatch life(this);
                m_owner->SelectItem(index, false);
                if (life.Alive())
                    PostMessage(WM_CLOSE);
            }
            return 0;
        }
        break;
    }
    case WM_MOUSEWHEEL:
        // Every wheel message is taken here, so the paint manager never scrolls the list on its
        // own.
        HandleWheel(wParam, lParam);
        return 0;
    default:
        break;
    }
    LRESULT result = 0;
    // Messages the cases above let through go first to this window's paint manager, and only then
    // to the default window handling.
    if (m_pm.HandleWindowMessage(message, wParam, lParam, result))
        return result;
    return CWindowWnd::HandleMessage(message, wParam, lParam);
}

void CComboWnd::Notify(NotifyMessage& message)
{
    // The list is laid out by the time windowinit comes, so scrolling to the opening item needs to
    // wait for it.
    if (message.type == L"windowinit")
        EnsureVisible(m_oldSelection);
}

void CComboWnd::OnFinalMessage(HWND)
{
    // Whatever ended the window (its owner window too), the items go home first.
    ReturnItems(false);
    if (m_owner != NULL) {
        m_owner->m_window = NULL;
        // With m_window cleared and the pushed bit off, the combo can open a new list and redraws
        // as not pushed.
        m_owner->m_buttonState &= ~kComboPushed;
        m_owner->InvalidateSelf();
    }
    // The notify listener was attached only at the end of OnCreate, which is what a non-null
    // layout marks.
    if (m_layout != NULL)
        m_pm.DetachNotifyListener(this);
    // The innermost watch learns the object is about to be deleted; its destructor passes the news
    // on outward.
    if (m_lifeFlag != NULL)
        *m_lifeFlag = false;
    delete this;
}

}  // namespace SkinUI
