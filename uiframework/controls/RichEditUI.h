#pragma once

// The text-entry control drawn without a child window: the system's windowless text
// services edit the text, this control feeds them the window's messages (it is a message
// filter of its paint manager), paints them into the window's device context and turns
// their notifications into "textchanged" and "return". The launcher's search boxes are
// plain, single-line instances of it.

#include <windows.h>

#include <string>

#include "ContainerUI.h"
#include "NotifyMessage.h"

namespace SkinUI {

class CTxtWinHost;

// Command ids of the edit's context menu.
enum RichEditMenuCommand : UINT {
    kRichEditUndo = 101,
    kRichEditCut = 102,
    kRichEditCopy = 103,
    kRichEditPaste = 104,
    kRichEditClear = 105,
    kRichEditSelectAll = 106,
    kRichEditRedo = 107,
};

class CRichEditUI : public CContainerUI, public IMessageFilterUI
{
public:
    CRichEditUI();
    ~CRichEditUI() override;

    static CControlUI* CreateControl();

    const wchar_t* GetClass() const override;
    void* GetInterface(const wchar_t* name) override;
    UINT GetControlFlags() const override;
    CUIString GetText() const override;
    void SetText(const wchar_t* text) override;
    void SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init = true) override;
    void SetPos(RECT rect, bool needInvalidate = true) override;
    void Move(SIZE offset, bool needInvalidate = true) override;
    void SetEnabled(bool enable = true) override;
    void OnInitHook() override;
    void HandleEvent(UIEvent& event) override;
    void SetAttribute(const wchar_t* name, const wchar_t* value) override;
    void PaintControl(HDC dc, const RECT& dirty) override;
    void PaintStateImage(HDC dc) override;
    void SetScrollPos(SIZE position, bool notify = true) override;
    void ScrollLineUp() override;
    void ScrollLineDown() override;
    void ScrollPageUp() override;
    void ScrollPageDown() override;
    void ScrollToTop() override;
    void ScrollToBottom() override;
    void ScrollLineLeft() override;
    void ScrollLineRight() override;
    void ScrollPageLeft() override;
    void ScrollPageRight() override;
    void ScrollToLeftEdge() override;
    void ScrollToRightEdge() override;

    // Every message to the text services passes here. Returns S_OK when they processed
    // it (S_FALSE, not processed, without text services); `result` takes the message's
    // own result. Enter that is not to be typed raises "return" instead.
    virtual HRESULT SendTextMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result = NULL);
    virtual bool OnTextHostViewChange();
    virtual void OnTextHostNotify(DWORD code, void* record);

    // IMessageFilterUI
    LRESULT FilterMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

    CTxtWinHost* GetTextHost() const { return m_host; }

    // Text and selection; without text services each does nothing.
    int GetTextLength(DWORD flags = 0) const;
    LRESULT SetSel(LONG start, LONG end);
    void SetSelAll();
    void ReplaceSel(const wchar_t* text, bool canUndo);
    WORD GetSelectionType() const;
    bool CanUndo() const;
    bool CanRedo() const;
    bool Undo();
    bool Redo();
    void Cut();
    void Copy();
    void Paste();
    void Clear();

    DWORD GetTextColor() const { return m_textColor; }
    void SetTextColor(DWORD color);
    int GetFont() const { return m_font; }
    void SetFont(int font);
    int GetMaxChar() const { return m_maxChar; }
    void SetMaxChar(int maxChar);
    bool IsRich() const { return m_rich; }
    void SetRich(bool rich);
    bool IsReadOnly() const { return m_readOnly; }
    bool IsMultiline() const { return (m_style & ES_MULTILINE) != 0; }
    DWORD GetWinStyle() const { return m_style; }
    bool IsWantTab() const { return m_wantTab; }
    void SetWantTab(bool want) { m_wantTab = want; }
    bool IsWantReturn() const { return m_wantReturn; }
    void SetWantReturn(bool want) { m_wantReturn = want; }
    bool IsWantCtrlReturn() const { return m_wantCtrlReturn; }
    void SetWantCtrlReturn(bool want) { m_wantCtrlReturn = want; }
    const CUIString& GetTipValue() const { return m_tipValue; }
    void SetTipValue(const wchar_t* text);
    DWORD GetTipValueColor() const { return m_tipValueColor; }
    // One leading "#" is skipped, then hexadecimal ARGB.
    void SetTipValueColor(const wchar_t* text);
    UINT GetTipValueAlign() const { return m_tipValueAlign; }
    void SetTipValueAlign(UINT align) { m_tipValueAlign = align; }
    // In skin units; scaled when used.
    CUIRect GetTextPadding() const { return m_textPadding; }
    void SetTextPadding(RECT padding);
    const CUIString& GetNormalImage() const { return m_normalImage; }
    void SetNormalImage(const wchar_t* image);
    const CUIString& GetHotImage() const { return m_hotImage; }
    void SetHotImage(const wchar_t* image);
    const CUIString& GetFocusedImage() const { return m_focusedImage; }
    void SetFocusedImage(const wchar_t* image);
    const CUIString& GetDisabledImage() const { return m_disabledImage; }
    void SetDisabledImage(const wchar_t* image);
    bool IsVerticalBarForced() const { return m_vBarForced; }

    // The context menu as it would open now (entries greyed for the current state);
    // the caller destroys it.
    HMENU CreateEditMenu() const;

private:
    // A reading message sent from a const operation; its message result.
    LRESULT TextQuery(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    // The text box (item rectangle less inset and visible bars) less the text padding.
    CUIRect TextRect() const;
    CUIRect ScaledTextPadding() const;
    // The host's text colour for the enabled state.
    DWORD StateTextColor() const;
    // The maximum characters given to the host and to the text services.
    void ApplyMaxChar();
    // Natural height of the text laid out `width` pixels wide; -1 when unknown.
    int NaturalTextHeight(int width) const;
    void SendScroll(UINT message, WORD code, WORD position = 0);
    void PlaceChildrenInRow(const CUIRect& box);
    void ShowEditMenu(POINT screen);
    void RunMenuCommand(UINT id);
    void PlaceCompositionWindow();
    void PaintTipText(HDC dc);
    // GDI drawing then needs its alpha repaired.
    bool IsLayeredPicture() const;
    void AnnounceTextChange();

    // The length limit, which holds whatever the text services do with it (RichEditLimit.cpp).
    int LimitLength() const;
    // What of a replacement (`text`, at most `bound` units) may take the place of the
    // selection, and the text's length afterwards.
    struct Replacement
    {
        size_t length;
        bool whole;
        int grownLength;
    };
    Replacement FitReplacement(const wchar_t* text, size_t bound) const;
    static bool IsPasteRequest(UINT message, WPARAM wParam);
    static bool IsKeptFromTextServices(UINT message, WPARAM wParam);
    // Pastes the clipboard's text as it may go in; false when the text services can paste
    // it whole themselves (or there is none).
    bool PasteWithinLimit();
    // Text a message carries into the box as it may go in: `lParam` points at the cut when
    // it had to be cut. False when nothing of it fits, and nothing is to change. The length
    // the text will reach beyond the limit, if it will, goes to `beyondLimit` (else 0).
    bool FitIncomingText(UINT message, LPARAM& lParam, std::wstring& cut, int& beyondLimit) const;
    // `text`, or its beginning that fits the limit copied into `cut`.
    const wchar_t* WithinLimit(const wchar_t* text, std::wstring& cut) const;
    // Takes out what went in beyond the limit, at the caret where it went in.
    void KeepWithinLimit();

    CTxtWinHost* m_host;
    bool m_vBarForced;
    bool m_wantTab;
    bool m_wantReturn;
    bool m_wantCtrlReturn;
    bool m_rich;
    bool m_readOnly;
    DWORD m_textColor;
    int m_font;
    int m_maxChar;
    DWORD m_style;
    bool m_initialised;
    UINT m_buttonState;
    CUIString m_normalImage;
    CUIString m_hotImage;
    CUIString m_focusedImage;
    CUIString m_disabledImage;
    CUIRect m_textPadding;
    CUIString m_tipValue;
    DWORD m_tipValueColor;
    UINT m_tipValueAlign;
    // The text as last announced: the text services report a change also when nothing
    // changed, and "textchanged" is raised only when the text really differs.
    CUIString m_announcedText;
    // Set when Enter raised "return": the character the key then produces is not typed.
    bool m_swallowReturnChar;
    // Messages to the text services under way; a change they report is checked against the
    // limit and announced once they have returned.
    int m_textCallDepth;
    bool m_changePending;
    // The text's length when the limit was set: text already longer is kept, and undo may
    // bring it back.
    int m_lengthAtLimit;
};

}  // namespace SkinUI
