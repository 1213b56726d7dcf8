// The extended list's header item: column flags and the header check box.

#include "ListContainerHeaderItemUI.h"

#include <wchar.h>

#include "AttributeValues.h"
#include "ContainerUI.h"
#include "PaintManagerUI.h"

namespace SkinUI {

// All three column flags start off, so the item behaves like a plain header item until attributes
// or setters turn them on.
CListContainerHeaderItemUI::CListContainerHeaderItemUI() : m_editable(false), m_comboable(false), m_checkable(false) {}

CListContainerHeaderItemUI::~CListContainerHeaderItemUI() {}

CControlUI* CListContainerHeaderItemUI::CreateControl()
{
    return new CListContainerHeaderItemUI;
}

const wchar_t* CListContainerHeaderItemUI::GetClass() const
{
    return L"ListContainerHeaderItem";
}

void* CListContainerHeaderItemUI::GetInterface(const wchar_t* name)
{
    // The name is matched without regard to case; any other name goes to the base item, so the
    // item still answers as "ListHeaderItem" and as what that answers to.
    if (_wcsicmp(name, L"ListContainerHeaderItem") == 0)
        return static_cast<CListContainerHeaderItemUI*>(this);
    return CListHeaderItemUI::GetInterface(name);
}

void CListContainerHeaderItemUI::SetChecked(bool checked)
{
    // The box reports whether the value really changed, and only a change repaints the item.
    if (m_checkBox.SetChecked(checked))
        InvalidateSelf();
}

RECT CListContainerHeaderItemUI::GetCheckBoxRect() const
{
    return m_checkBox.BoxRect(m_itemRect, this);
}

void CListContainerHeaderItemUI::HandleEvent(UIEvent& event)
{
    // The check box sees the event first only when the column is checkable and mouse input is on;
    // it returns true only for a release inside the box that toggled it. The event then still
    // reaches the base handler, so a press on the box also marks the item pushed and raises
    // "headerclick".
    if (m_checkable && IsMouseEnabled() && m_checkBox.HandleEvent(event, GetCheckBoxRect(), this)) {
        if (m_parent != NULL && m_manager != NULL) {
            IContainerUI* header = static_cast<IContainerUI*>(m_parent->GetInterface(L"IContainer"));
            // The column index is the item's place among the header's children, or -1 when the
            // parent does not answer "IContainer".
            const int index = header != NULL ? header->GetChildIndex(this) : -1;
            // wParam carries that column index and lParam 1 for checked, 0 for unchecked;
            // CListExUI::Notify answers by setting the check of every text-extended row.
            m_manager->RaiseNotify(this, L"listheaditemchecked", static_cast<WPARAM>(index),
                                   m_checkBox.IsChecked() ? 1 : 0);
        }
    }
    CListHeaderItemUI::HandleEvent(event);
}

void CListContainerHeaderItemUI::SetAttribute(const wchar_t* name, const wchar_t* value)
{
    // The column flags are taken here; the names the check box claims (its size and images) go to
    // it, and every other name goes to the base item.
    if (_wcsicmp(name, L"editable") == 0)
        m_editable = ParseAttributeBool(value);
    else if (_wcsicmp(name, L"comboable") == 0)
        m_comboable = ParseAttributeBool(value);
    else if (_wcsicmp(name, L"checkable") == 0)
        m_checkable = ParseAttributeBool(value);
    else if (!m_checkBox.SetAttribute(name, value))
        CListHeaderItemUI::SetAttribute(name, value);
}

void CListContainerHeaderItemUI::PaintStateImage(HDC dc)
{
    // The box is drawn after the state image so that it lies on top of it.
    CListHeaderItemUI::PaintStateImage(dc);
    if (m_checkable)
        m_checkBox.Paint(dc, GetCheckBoxRect(), this);
}

void CListContainerHeaderItemUI::PaintText(HDC dc)
{
    if (!m_checkable) {
        CListHeaderItemUI::PaintText(dc);
        return;
    }
    // The text starts after the check box.
    const CUIRect whole = m_itemRect;
    // The text's left edge moves right by the DPI-scaled box width, e.g. a width of 16 at 150 %
    // gives 24 pixels. The rectangle is put back afterwards because m_itemRect is the item's real
    // placement, which the hit tests and the box position read.
    m_itemRect.left += ScaleValue(m_checkBox.GetWidth());
    CListHeaderItemUI::PaintText(dc);
    m_itemRect = whole;
}

}  // namespace SkinUI
