// The extended list: column flags read from its header items, the shared in-cell edit and
// combo floating over the open cell, header and row check boxes following each other, and
// the cell written back when its editor ends.

#include "ListExUI.h"

#include <wchar.h>

#include "ComboBoxUI.h"
#include "EditUI.h"
#include "ListContainerHeaderItemUI.h"
#include "ListHeaderUI.h"
#include "ListTextExtElementUI.h"
#include "PaintManagerUI.h"

namespace SkinUI {

namespace {

// The empty rectangle hides the in-cell controls. It is also m_cellOffset's "nothing placed"
// value, which PlaceCellControls detects with IsRectEmpty.
const RECT kParked = {0, 0, 0, 0};

CListTextExtElementUI* AsTextExRow(CControlUI* control)
{
    // Controls that do not answer "ListTextExElement" give null, so header items, the editors and
    // other rows are skipped by the callers.
    return control != NULL ? static_cast<CListTextExtElementUI*>(control->GetInterface(L"ListTextExElement")) : NULL;
}

}  // namespace

// The editors are created only when first asked for, and an edit column of -1 means no cell is
// open.
CListExUI::CListExUI()
    : m_edit(NULL), m_combo(NULL), m_editRow(NULL), m_editColumn(-1), m_fillingCombo(false), m_cellOffset(kParked),
      m_comboCallback(NULL), m_listeningTo(NULL)
{
}

CListExUI::~CListExUI()
{
    // Detaching keeps the manager from notifying a destroyed listener.
    if (m_listeningTo != NULL)
        m_listeningTo->DetachNotifyListener(this);
}

CControlUI* CListExUI::CreateControl()
{
    return new CListExUI;
}

const wchar_t* CListExUI::GetClass() const
{
    return L"XListUI";
}

void* CListExUI::GetInterface(const wchar_t* name)
{
    if (_wcsicmp(name, L"ListEx") == 0)
        return static_cast<CListExUI*>(this);
    return CListUI::GetInterface(name);
}

UINT CListExUI::GetControlFlags() const
{
    // Only the tab-stop flag is reported, in place of the base list's flags.
    return kControlFlagTabStop;
}

void CListExUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init)
{
    // The base runs first. The listener is moved only when the manager changes, which avoids
    // attaching twice to the same one.
    CListUI::SetManager(manager, parent, init);
    // The list hears its own cells' editors through its window's notifications.
    if (manager == m_listeningTo)
        return;
    if (m_listeningTo != NULL)
        m_listeningTo->DetachNotifyListener(this);
    m_listeningTo = manager;
    if (manager != NULL)
        manager->AttachNotifyListener(this);
}

bool CListExUI::AddChild(CControlUI* control)
{
    // Extended header items go into the header, not the body. The column count follows the
    // header's child count but stops at kMaxListColumns.
    if (control != NULL && control->GetInterface(L"ListContainerHeaderItem") != NULL) {
        if (!GetHeader()->AddChild(control))
            return false;
        const int count = GetHeader()->GetChildCount();
        GetListInfo()->columnCount = count < kMaxListColumns ? count : kMaxListColumns;
        return true;
    }
    return CListUI::AddChild(control);
}

bool CListExUI::RemoveChildAt(int index)
{
    // The row is forgotten before removal, so m_editRow never points at a removed row;
    // m_editColumn stays, and GetEditRow then returns -1.
    if (m_editRow != NULL && GetChildAt(index) == m_editRow)
        m_editRow = NULL;
    return CListUI::RemoveChildAt(index);
}

void CListExUI::RemoveAllChildren()
{
    // Every row leaves, so the open cell's row is forgotten first.
    m_editRow = NULL;
    CListUI::RemoveAllChildren();
}

int CListExUI::GetEditRow() const
{
    if (m_editColumn < 0 || m_editRow == NULL)
        return -1;
    // The index is looked up on every call, so rows inserted or removed before the cell's row are
    // reflected.
    return GetChildIndex(m_editRow);
}

CListContainerHeaderItemUI* CListExUI::HeaderItem(int column) const
{
    // An out-of-range column or a non-extended header item gives null, so every flag query for
    // that column answers false.
    CControlUI* item = GetHeader()->GetChildAt(column);
    if (item == NULL)
        return NULL;
    return static_cast<CListContainerHeaderItemUI*>(item->GetInterface(L"ListContainerHeaderItem"));
}

bool CListExUI::IsColumnEditable(int column)
{
    CListContainerHeaderItemUI* item = HeaderItem(column);
    return item != NULL && item->IsColumnEditable();
}

bool CListExUI::IsColumnComboable(int column)
{
    CListContainerHeaderItemUI* item = HeaderItem(column);
    return item != NULL && item->IsColumnComboable();
}

bool CListExUI::IsColumnCheckable(int column)
{
    CListContainerHeaderItemUI* item = HeaderItem(column);
    return item != NULL && item->IsColumnCheckable();
}

void CListExUI::AdoptCellControl(CControlUI* control)
{
    // Not a row: it takes no row index, the keys never select it and the row layout never
    // places it.
    control->SetFloat(true);
    // CContainerUI::AddChild is called directly, which skips the overridden AddChild here and in
    // the list base, so the control lies beside the header and body rather than among the rows.
    CContainerUI::AddChild(control);
    // The control stays parked until a cell opens; false asks for no repaint.
    control->SetPos(kParked, false);
}

CEditUI* CListExUI::GetCellEdit()
{
    // The edit is made once, named, given the window's default "Edit" attributes and adopted as a
    // child of the list.
    if (m_edit == NULL) {
        m_edit = new CEditUI;
        m_edit->SetName(L"ListEx_Edit");
        const wchar_t* defaults = m_manager != NULL ? m_manager->GetDefaultAttributes(L"Edit") : NULL;
        if (defaults != NULL)
            m_edit->ApplyAttributeList(defaults);
        AdoptCellControl(m_edit);
    }
    // Asking for one editor parks the other, so at most one of them shows over a cell.
    if (m_combo != NULL)
        m_combo->SetPos(kParked, false);
    return m_edit;
}

CComboBoxUI* CListExUI::GetCellCombo()
{
    if (m_combo == NULL) {
        m_combo = new CComboBoxUI;
        m_combo->SetName(L"ListEx_Combo");
        const wchar_t* defaults = m_manager != NULL ? m_manager->GetDefaultAttributes(L"Combo") : NULL;
        if (defaults != NULL)
            m_combo->ApplyAttributeList(defaults);
        AdoptCellControl(m_combo);
    }
    if (m_edit != NULL)
        m_edit->SetPos(kParked, false);
    return m_combo;
}

CControlUI* CListExUI::GetCellEditControl()
{
    return GetCellEdit();
}

CControlUI* CListExUI::GetCellComboControl()
{
    return GetCellCombo();
}

void CListExUI::OpenCell(int row, int column, const RECT& rect, const wchar_t* text)
{
    CControlUI* editor = NULL;
    // Editable is tested before comboable, so a column with both flags opens the edit. Each getter
    // also parks the other editor.
    if (column >= 0 && IsColumnEditable(column) && GetCellEdit() != NULL) {
        m_editRow = GetChildAt(row);
        m_editColumn = column;
        m_edit->SetText(text != NULL ? text : L"");
        editor = m_edit;
    } else if (column >= 0 && IsColumnComboable(column) && GetCellCombo() != NULL) {
        // The combo is emptied before the callback refills it; m_fillingCombo marks the fill, so
        // any selections made during it are not taken as the user's choice in Notify.
        m_combo->RemoveAllChildren();
        m_editRow = GetChildAt(row);
        m_editColumn = column;
        if (m_comboCallback != NULL) {
            m_fillingCombo = true;
            m_comboCallback->FillCombo(m_combo, row, column);
            m_fillingCombo = false;
        }
        editor = m_combo;
    }
    // A column with neither flag only parks both editors; any earlier open row and column stay
    // recorded.
    if (editor == NULL) {
        ParkCellControls();
        return;
    }
    // The rectangle is stored relative to the list so the editor can follow the list when it
    // moves. Example: the list at (100,50) and the cell at (140,80,220,100) give an offset of
    // (40,30,120,50).
    m_cellOffset = rect;
    OffsetRect(&m_cellOffset, -m_itemRect.left, -m_itemRect.top);
    editor->SetVisible(true);
    editor->SetPos(rect);
    // Only the edit takes focus; its later "killfocus" is what commits the text.
    if (editor == m_edit)
        m_edit->SetFocus();
}

void CListExUI::ParkCellControls()
{
    // Clearing the offset keeps later layouts from bringing a parked editor back.
    m_cellOffset = kParked;
    if (m_edit != NULL)
        m_edit->SetPos(kParked);
    if (m_combo != NULL)
        m_combo->SetPos(kParked);
}

void CListExUI::PlaceCellControls()
{
    CControlUI* open = NULL;
    // The column's flag decides which editor belongs to the open cell; the other one is parked.
    if (m_editColumn >= 0)
        open = IsColumnEditable(m_editColumn) ? static_cast<CControlUI*>(m_edit) : static_cast<CControlUI*>(m_combo);
    if (m_edit != NULL && m_edit != open)
        m_edit->SetPos(kParked, false);
    if (m_combo != NULL && m_combo != open)
        m_combo->SetPos(kParked, false);
    // With an empty offset the open editor is left where it is.
    if (open != NULL && !IsRectEmpty(&m_cellOffset)) {
        RECT rect = m_cellOffset;
        OffsetRect(&rect, m_itemRect.left, m_itemRect.top);
        open->SetPos(rect, false);
    }
}

void CListExUI::SetPos(RECT rect, bool needInvalidate)
{
    // The base layout runs first, so the open cell's placement is applied after it.
    CListUI::SetPos(rect, needInvalidate);
    // The layout placed the floating editors by their float rules; the open cell wins.
    PlaceCellControls();
}

void CListExUI::HandleEvent(UIEvent& event)
{
    // A press or double click on the list itself, not on a row, hides both editors before the base
    // list handles it.
    if (event.sender == this && (event.type == UIEventType::ButtonDown || event.type == UIEventType::DoubleClick))
        ParkCellControls();
    CListUI::HandleEvent(event);
}

void CListExUI::WriteCell(const wchar_t* text)
{
    // A row that has left the list (m_editRow null) gets nothing.
    if (m_editRow == NULL || GetChildIndex(m_editRow) < 0)
        return;
    // Only text-extended rows take column text; any other row is left unchanged.
    if (CListTextExtElementUI* row = AsTextExRow(m_editRow))
        row->SetColumnText(m_editColumn, text);
}

void CListExUI::CloseCell()
{
    m_editRow = NULL;
    m_editColumn = -1;
    ParkCellControls();
}

void CListExUI::Notify(NotifyMessage& message)
{
    CControlUI* sender = message.sender;
    if (sender == NULL)
        return;
    // The manager passes on every notification of the window, so only items of this list's own
    // header are acted on; lParam gives each text-extended row its check.
    if (message.type == L"listheaditemchecked") {
        if (GetHeader()->GetChildIndex(sender) < 0)
            return;
        for (int i = 0; i < GetChildCount(); ++i) {
            if (CListTextExtElementUI* row = AsTextExRow(GetChildAt(i)))
                row->SetCheck(message.lParam != 0);
        }
        return;
    }
    if (message.type == L"listitemchecked") {
        if (GetChildIndex(sender) < 0)
            return;
        // The column is read from the high word of wParam.
        CListContainerHeaderItemUI* header = HeaderItem(HIWORD(message.wParam));
        if (header == NULL)
            return;
        // The check starts from the sender's new state. An unchecked row leaves the result false
        // and the loop never runs; otherwise any unchecked text-extended row clears it. Example:
        // three rows, the last one just checked and the others already checked, checks the header.
        bool all = message.lParam != 0;
        for (int i = 0; all && i < GetChildCount(); ++i) {
            CListTextExtElementUI* row = AsTextExRow(GetChildAt(i));
            if (row != NULL && !row->GetCheck())
                all = false;
        }
        header->SetChecked(all);
        return;
    }
    // An open cell is known by its column alone.
    const bool cellOpen = m_editColumn >= 0;
    if (sender == m_edit && m_edit != NULL) {
        // The edit commits and closes only when it loses focus; its other messages are swallowed.
        if (cellOpen && message.type == L"killfocus") {
            WriteCell(m_edit->GetText());
            CloseCell();
        }
        return;
    }
    if (sender == m_combo && m_combo != NULL) {
        // The combo announces a choice as "itemselect" (new index in wParam).
        const bool chosen = (message.type == L"itemselect" && static_cast<int>(message.wParam) >= 0) ||
                            (message.type == L"listitemselect" && message.lParam >= 0);
        // Selections made while the callback fills the combo do not count as a choice.
        if (cellOpen && chosen && !m_fillingCombo) {
            WriteCell(m_combo->GetText());
            CloseCell();
        }
        return;
    }
    // A scroll notification from any sender hides the editors while the cell stays recorded.
    if (message.type == L"scroll" && cellOpen && (m_edit != NULL || m_combo != NULL))
        ParkCellControls();
}

}  // namespace SkinUI
