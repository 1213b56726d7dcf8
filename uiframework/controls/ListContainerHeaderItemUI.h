#pragma once

// A column heading of the extended list: a list header item that also marks its column as
// editable in place or as a drop-down choice, and may carry a check box that checks every
// row.

#include "ListExCheckBox.h"
#include "ListHeaderItemUI.h"

namespace SkinUI {

class CListContainerHeaderItemUI : public CListHeaderItemUI
{
public:
    CListContainerHeaderItemUI();
    ~CListContainerHeaderItemUI() override;

    static CControlUI* CreateControl();

    const wchar_t* GetClass() const override;
    void* GetInterface(const wchar_t* name) override;
    void HandleEvent(UIEvent& event) override;
    void SetAttribute(const wchar_t* name, const wchar_t* value) override;
    void PaintStateImage(HDC dc) override;
    void PaintText(HDC dc) override;

    bool IsColumnEditable() const { return m_editable; }
    void SetColumnEditable(bool editable) { m_editable = editable; }
    bool IsColumnComboable() const { return m_comboable; }
    void SetColumnComboable(bool comboable) { m_comboable = comboable; }
    bool IsColumnCheckable() const { return m_checkable; }
    void SetColumnCheckable(bool checkable) { m_checkable = checkable; }
    bool IsChecked() const { return m_checkBox.IsChecked(); }
    void SetChecked(bool checked);
    // The check box in window coordinates.
    RECT GetCheckBoxRect() const;

private:
    bool m_editable;
    bool m_comboable;
    bool m_checkable;
    CListExCheckBox m_checkBox;
};

}  // namespace SkinUI
