#pragma once

// An editable multi-column list: header items mark columns as editable in place, as a
// drop-down choice or as checkable; one shared in-cell edit and one shared in-cell combo
// float over the cell being changed (outside the rows), and what they end with is written
// back into the cell. The list listens to its own window's notifications from the moment
// it is attached to one.

#include "ListUI.h"
#include "NotifyMessage.h"

namespace SkinUI {

class CComboBoxUI;
class CEditUI;

// Fills the in-cell combo each time it opens over a cell.
class ListExComboCallback
{
public:
    virtual void FillCombo(CComboBoxUI* combo, int row, int column) = 0;

protected:
    ~ListExComboCallback() {}
};

class CListExUI : public CListUI, public INotifyUI
{
public:
    CListExUI();
    ~CListExUI() override;

    static CControlUI* CreateControl();

    const wchar_t* GetClass() const override;
    void* GetInterface(const wchar_t* name) override;
    UINT GetControlFlags() const override;
    void SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init = true) override;
    void SetPos(RECT rect, bool needInvalidate = true) override;
    void HandleEvent(UIEvent& event) override;
    bool AddChild(CControlUI* control) override;
    bool RemoveChildAt(int index) override;
    void RemoveAllChildren() override;
    void Notify(NotifyMessage& message) override;

    bool IsColumnEditable(int column) override;
    CControlUI* GetCellEditControl() override;
    bool IsColumnComboable(int column) override;
    CControlUI* GetCellComboControl() override;
    bool IsColumnCheckable(int column);

    CEditUI* GetCellEdit();
    CComboBoxUI* GetCellCombo();
    ListExComboCallback* GetComboCallback() const { return m_comboCallback; }
    void SetComboCallback(ListExComboCallback* callback) { m_comboCallback = callback; }

    // A row asks for cell (row, column) at `rect` (window coordinates) with its text.
    void OpenCell(int row, int column, const RECT& rect, const wchar_t* text);
    // Both in-cell controls leave the cell.
    void ParkCellControls();
    // The open cell's row as it is placed now; -1 when no cell is open or its row is gone.
    int GetEditRow() const;
    int GetEditColumn() const { return m_editColumn; }

private:
    // The header item of a column when it is an extended one.
    class CListContainerHeaderItemUI* HeaderItem(int column) const;
    // Adds an in-cell control beside the header and body, floating above the rows.
    void AdoptCellControl(CControlUI* control);
    void WriteCell(const wchar_t* text);
    // The open cell ends: row and column are forgotten and both in-cell controls parked.
    void CloseCell();
    void PlaceCellControls();

    CEditUI* m_edit;
    CComboBoxUI* m_combo;
    // The open cell's row, held as the row itself so that rows inserted or removed before
    // it do not move the cell; null once that row has left the list.
    CControlUI* m_editRow;
    int m_editColumn;
    // While the owner fills the combo, selections it makes there are its own, not the
    // user's choice.
    bool m_fillingCombo;
    // Where the open cell lies, relative to the list's top-left corner.
    RECT m_cellOffset;
    ListExComboCallback* m_comboCallback;
    CPaintManagerUI* m_listeningTo;
};

}  // namespace SkinUI
