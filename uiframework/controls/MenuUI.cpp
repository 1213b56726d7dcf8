// The menu body: which children it takes, how it measures, and Return on the current item.
#include "MenuUI.h"

#include "ListHeaderUI.h"
#include "PaintManagerUI.h"

namespace SkinUI {

CMenuUI::CMenuUI() : m_menuWnd(NULL)
{
    GetHeader()->SetVisible(false);
}

CMenuUI::~CMenuUI() {}

CControlUI* CMenuUI::CreateControl()
{
    return new CMenuUI;
}

const wchar_t* CMenuUI::GetClass() const
{
    return L"MenuUI";
}

void* CMenuUI::GetInterface(const wchar_t* name)
{
    if (_wcsicmp(name, L"Menu") == 0)
        return static_cast<CMenuUI*>(this);
    return CListUI::GetInterface(name);
}

int CMenuUI::GetListType()
{
    return kListTypeMenu;
}

bool CMenuUI::IsMenuItem(CControlUI* control)
{
    return control != NULL && control->GetInterface(L"MenuElement") != NULL;
}

void CMenuUI::HideSubItems(CControlUI* item)
{
    IContainerUI* container = static_cast<IContainerUI*>(item->GetInterface(L"IContainer"));
    if (container == NULL)
        return;
    for (int i = 0; i < container->GetChildCount(); ++i) {
        CControlUI* child = container->GetChildAt(i);
        if (IsMenuItem(child))
            child->SetInternalVisible(false);
    }
}

// Return and Right on the body act on its current item, as they do on the item itself:
// the focus stays on the body while keys move the selection. With nothing hot yet, Down
// takes the first item that can be picked and Up the last.
void CMenuUI::HandleEvent(UIEvent& event)
{
    if (event.type == UIEventType::KeyDown && (event.key == VK_DOWN || event.key == VK_UP) && GetCurSel() < 0) {
        const int index =
            event.key == VK_DOWN ? FindSelectableItem(0, true) : FindSelectableItem(GetChildCount() - 1, false);
        if (index >= 0)
            SelectItem(index, true);
        return;
    }
    if (event.type == UIEventType::KeyDown && (event.key == VK_RETURN || event.key == VK_RIGHT)) {
        CControlUI* current = GetChildAt(GetCurSel());
        if (current != NULL && current != event.sender) {
            UIEvent forwarded = event;
            forwarded.sender = current;
            current->HandleEvent(forwarded);
            return;
        }
    }
    CListUI::HandleEvent(event);
}

SIZE CMenuUI::MeasureSize(SIZE available)
{
    SIZE size = {0, 0};
    for (int i = 0; i < GetChildCount(); ++i) {
        CControlUI* item = GetChildAt(i);
        if (!item->IsVisible())
            continue;
        const SIZE itemSize = item->MeasureSize(available);
        size.cy += itemSize.cy;
        if (itemSize.cx > size.cx)
            size.cx = itemSize.cx;
    }
    const int skinWidth = m_manager != NULL ? m_manager->GetDPIScaler()->ScaleBack(size.cx) : size.cx;
    for (int i = 0; i < GetChildCount(); ++i) {
        CControlUI* item = GetChildAt(i);
        if (item->IsVisible())
            item->SetFixedWidth(skinWidth);
    }
    return size;
}

int CMenuUI::GetChildIndex(CControlUI* control) const
{
    return IsMenuItem(control) ? CListUI::GetChildIndex(control) : -1;
}

bool CMenuUI::SetChildIndex(CControlUI* control, int index)
{
    return IsMenuItem(control) && CListUI::SetChildIndex(control, index);
}

bool CMenuUI::AddChild(CControlUI* control)
{
    if (!IsMenuItem(control))
        return false;
    HideSubItems(control);
    return CListUI::AddChild(control);
}

bool CMenuUI::InsertChild(CControlUI* control, int index)
{
    if (!IsMenuItem(control))
        return false;
    HideSubItems(control);
    return CListUI::InsertChild(control, index);
}

bool CMenuUI::RemoveChild(CControlUI* control)
{
    return IsMenuItem(control) && CListUI::RemoveChild(control);
}

}  // namespace SkinUI
