#pragma once

// An option that can toggle itself at the press ("CheckBox" with "EnableAutoCheck"); it
// then reports "checkclick" instead of "click", and its "selectchanged" carries the new
// state (1 or 0).

#include "OptionUI.h"

namespace SkinUI {

class CCheckBoxUI : public COptionUI
{
public:
    CCheckBoxUI();
    ~CCheckBoxUI() override;

    const wchar_t* GetClass() const override;
    void* GetInterface(const wchar_t* name) override;
    void HandleEvent(UIEvent& event) override;
    void SetAttribute(const wchar_t* name, const wchar_t* value) override;
    void Selected(bool select) override;

    bool IsAutoCheck() const { return m_autoCheck; }
    void SetAutoCheck(bool autoCheck) { m_autoCheck = autoCheck; }
    bool GetCheck() const { return IsSelected(); }
    void SetCheck(bool check) { Selected(check); }

private:
    bool m_autoCheck;
};

}  // namespace SkinUI
