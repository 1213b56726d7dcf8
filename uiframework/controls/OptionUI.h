#pragma once

// A button with a selected state ("Option"). Options that share a "group" name in one
// window exclude each other: selecting one deselects the others, and only the newly
// selected one reports "selectchanged". An option without a group toggles.

#include "ButtonUI.h"

namespace SkinUI {

class COptionUI : public CButtonUI
{
public:
    COptionUI();
    ~COptionUI() override;

    const wchar_t* GetClass() const override;
    void* GetInterface(const wchar_t* name) override;
    bool Activate() override;
    void SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init = true) override;
    void SetEnabled(bool enable = true) override;
    void SetAttribute(const wchar_t* name, const wchar_t* value) override;
    void PaintBkColor(HDC dc) override;
    void PaintStateImage(HDC dc) override;
    void PaintForeImage(HDC dc) override;
    void PaintText(HDC dc) override;

    virtual const CUIString& GetSelectedStateImage() const { return m_selectedStateImage; }
    virtual void SetSelectedStateImage(const wchar_t* image);
    virtual void Selected(bool select);

    bool IsSelected() const { return m_selected; }
    const CUIString& GetGroup() const { return m_groupName; }
    void SetGroup(const wchar_t* name);
    const CUIString& GetSelectedImage() const { return m_selectedImage; }
    const CUIString& GetSelectedHotImage() const { return m_selectedHotImage; }
    const CUIString& GetSelectedPushedImage() const { return m_selectedPushedImage; }
    DWORD GetSelectedBkColor() const { return m_selectedBkColor; }
    DWORD GetSelectedTextColor() const { return m_selectedTextColor; }

protected:
    // The selection change itself; "selectchanged" carries `changedWParam`.
    void ChangeSelection(bool select, WPARAM changedWParam);

    bool m_selected;
    CUIString m_groupName;
    DWORD m_selectedBkColor;
    DWORD m_selectedTextColor;
    CUIString m_selectedImage;
    CUIString m_selectedHotImage;
    CUIString m_selectedPushedImage;
    CUIString m_selectedForeImage;
    int m_selectedStateCount;
    CUIString m_selectedStateImage;
};

}  // namespace SkinUI
