#pragma once

// A closed drop-down list: a button-like frame showing the current item's text that opens
// a borderless pop-up (CComboWnd) listing its items. The combo owns the items and is their
// list owner; the pop-up only borrows them while it is open and hands them back at its end.

#include "ContainerUI.h"
#include "ListInterfaces.h"

namespace SkinUI {

class CComboWnd;

class CComboUI : public CContainerUI, public IListOwnerUI
{
    friend class CComboWnd;

public:
    CComboUI();
    // Closes an open pop-up first, so that it never reaches back into a freed combo.
    ~CComboUI() override;

    static CControlUI* CreateControl();

    const wchar_t* GetClass() const override;
    void* GetInterface(const wchar_t* name) override;
    UINT GetControlFlags() const override;
    bool Activate() override;
    CUIString GetText() const override;
    void SetEnabled(bool enable = true) override;
    void SetPos(RECT rect, bool needInvalidate = true) override;
    void Move(SIZE offset, bool needInvalidate = true) override;
    void HandleEvent(UIEvent& event) override;
    void SetAttribute(const wchar_t* name, const wchar_t* value) override;
    SIZE MeasureSize(SIZE available) override;
    void PaintControl(HDC dc, const RECT& dirty) override;
    // Hit tests stop at the combo: its items are placed in the list's window, not here.
    CControlUI* FindControl(FindControlCallback callback, void* data, UINT flags) override;
    void PaintStateImage(HDC dc) override;
    void PaintText(HDC dc) override;

    // IContainerUI: every item keeps its owner and its position as index.
    bool SetChildIndex(CControlUI* control, int index) override;
    bool AddChild(CControlUI* control) override;
    bool InsertChild(CControlUI* control, int index) override;
    bool RemoveChild(CControlUI* control) override;
    bool RemoveChildAt(int index) override;
    void RemoveAllChildren() override;

    // IListOwnerUI
    int GetListType() override;
    ListInfo* GetListInfo() override;
    int GetCurSel() const override;
    bool SelectItem(int index, bool takeFocus = false) override;
    bool SelectMultiItem(int index, bool takeFocus = false) override;
    bool UnSelectItem(int index, bool others = false) override;
    void HandleItemEvent(UIEvent& event) override;

    // The open pop-up, or null.
    CComboWnd* GetDropWindow() const { return m_window; }
    HWND GetDropWindowHandle() const;

    DWORD GetTextColor() const { return m_textColor; }
    void SetTextColor(DWORD color);
    DWORD GetDisabledTextColor() const { return m_disabledTextColor; }
    void SetDisabledTextColor(DWORD color);
    int GetFont() const { return m_font; }
    void SetFont(int font);
    UINT GetTextStyle() const { return m_textStyle; }
    void SetTextStyle(UINT style) { m_textStyle = style; }
    CUIRect GetTextPadding() const { return m_textPadding; }
    void SetTextPadding(RECT padding);
    bool IsShowHtml() const { return m_showHtml; }
    void SetShowHtml(bool show);
    bool IsShowShadow() const { return m_showShadow; }
    void SetShowShadow(bool show);
    const CUIString& GetDropBoxAttributeList() const { return m_dropBoxAttributes; }
    void SetDropBoxAttributeList(const wchar_t* list) { m_dropBoxAttributes = list; }
    // In skin units; scaled when the pop-up opens.
    CUISize GetDropBoxSize() const { return m_dropBoxSize; }
    void SetDropBoxSize(SIZE size) { m_dropBoxSize = size; }
    bool IsScrollSelect() const { return m_scrollSelect; }
    void SetScrollSelect(bool scrollSelect) { m_scrollSelect = scrollSelect; }
    UINT GetButtonState() const { return m_buttonState; }

    const CUIString& GetNormalImage() const { return m_normalImage; }
    void SetNormalImage(const wchar_t* image) { SetImageField(m_normalImage, image); }
    const CUIString& GetHotImage() const { return m_hotImage; }
    void SetHotImage(const wchar_t* image) { SetImageField(m_hotImage, image); }
    const CUIString& GetPushedImage() const { return m_pushedImage; }
    void SetPushedImage(const wchar_t* image) { SetImageField(m_pushedImage, image); }
    const CUIString& GetFocusedImage() const { return m_focusedImage; }
    void SetFocusedImage(const wchar_t* image) { SetImageField(m_focusedImage, image); }
    const CUIString& GetDisabledImage() const { return m_disabledImage; }
    void SetDisabledImage(const wchar_t* image) { SetImageField(m_disabledImage, image); }

    void SetItemFont(int font);
    void SetItemTextStyle(UINT style) { m_listInfo.textStyle = style; }
    void SetItemTextPadding(RECT padding);
    void SetItemTextColor(DWORD color);
    void SetItemShowHtml(bool show);

protected:
    // Focused and disabled bits from the control's own state.
    void RefreshStateBits();
    // Selects the nearest selectable item from `start` in one direction; a search that
    // finds nothing leaves the selection alone.
    void SelectNearest(int start, bool forward);
    // Items from `first` on get their position as index.
    void RenumberItems(int first);
    // Item `index` is still there and is the current one.
    bool IsCurrent(int index) const;

    CComboWnd* m_window;
    int m_curSel;
    // Grows with every selection and every change of the items' order, so that a call
    // that ran listeners knows whether they changed either.
    unsigned m_selectionSerial;
    DWORD m_textColor;
    DWORD m_disabledTextColor;
    int m_font;
    UINT m_textStyle;
    CUIRect m_textPadding;
    bool m_showHtml;
    bool m_showShadow;
    CUIString m_dropBoxAttributes;
    CUISize m_dropBoxSize;
    UINT m_buttonState;
    CUIString m_normalImage;
    CUIString m_hotImage;
    CUIString m_pushedImage;
    CUIString m_focusedImage;
    CUIString m_disabledImage;
    bool m_scrollSelect;
    ListInfo m_listInfo;
};

}  // namespace SkinUI
