#pragma once

// The host object the system's windowless text services call back into. It lends one
// rich edit control the window services the text services need (device context, caret,
// timers, capture, scroll bars, default formats), taking each from the control's paint
// manager, so that any number of rich edits share one native window and none has a child
// window of its own.

#include <windows.h>
#include <richedit.h>
#include <textserv.h>

#include "UIRect.h"

namespace SkinUI {

class CRichEditUI;

class CTxtWinHost : public ITextHost
{
public:
    // A host for the control, with its text services made and in-place active; null when
    // the text services cannot be had (the control then stays without text).
    static CTxtWinHost* CreateTextHost(CRichEditUI* owner, const CREATESTRUCTW* create);

    CTxtWinHost();

    bool Init(CRichEditUI* owner, const CREATESTRUCTW* create);
    ITextServices* GetTextServices() const { return m_services; }

    void SetClientRect(const RECT& rect);
    const CUIRect& GetClientRect() const { return m_clientRect; }
    void SetColor(DWORD argb);
    void SetFont(HFONT font);
    void SetMaxLength(int length);
    void SetRich(bool rich);
    void SetTransparent(bool transparent);
    bool ActivateInPlace(const RECT* rect);
    // The text services set the cursor when the point lies in `rect` (the client
    // rectangle when null); false when it does not.
    bool DoSetCursor(const RECT* rect, POINT point);
    bool IsCaptured() const { return m_captured; }
    bool IsCaretShown() const { return m_caretShown; }
    const CHARFORMAT2W& GetCharFormat() const { return m_charFormat; }
    const PARAFORMAT2& GetParaFormat() const { return m_paraFormat; }

    // ARGB as a text colour: red, green and blue repacked, with black (when `raiseBlack`)
    // raised to the nearest colour that is not 0.
    static COLORREF ToTextColor(DWORD argb, bool raiseBlack);

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // ITextHost
    HDC TxGetDC() override;
    INT TxReleaseDC(HDC dc) override;
    WINBOOL TxShowScrollBar(INT bar, WINBOOL show) override;
    WINBOOL TxEnableScrollBar(INT bars, INT arrows) override;
    WINBOOL TxSetScrollRange(INT bar, LONG minPos, INT maxPos, WINBOOL redraw) override;
    WINBOOL TxSetScrollPos(INT bar, INT pos, WINBOOL redraw) override;
    void TxInvalidateRect(LPCRECT rect, WINBOOL mode) override;
    void TxViewChange(WINBOOL update) override;
    WINBOOL TxCreateCaret(HBITMAP bitmap, INT width, INT height) override;
    WINBOOL TxShowCaret(WINBOOL show) override;
    WINBOOL TxSetCaretPos(INT x, INT y) override;
    WINBOOL TxSetTimer(UINT id, UINT timeout) override;
    void TxKillTimer(UINT id) override;
    void TxScrollWindowEx(INT dx, INT dy, LPCRECT scroll, LPCRECT clip, HRGN update, LPRECT updateRect,
                          UINT flags) override;
    void TxSetCapture(WINBOOL capture) override;
    void TxSetFocus() override;
    void TxSetCursor(HCURSOR cursor, WINBOOL text) override;
    WINBOOL TxScreenToClient(LPPOINT point) override;
    WINBOOL TxClientToScreen(LPPOINT point) override;
    HRESULT TxActivate(LONG* oldState) override;
    HRESULT TxDeactivate(LONG newState) override;
    HRESULT TxGetClientRect(LPRECT rect) override;
    HRESULT TxGetViewInset(LPRECT inset) override;
    HRESULT TxGetCharFormat(const CHARFORMATW** format) override;
    HRESULT TxGetParaFormat(const PARAFORMAT** format) override;
    COLORREF TxGetSysColor(int index) override;
    HRESULT TxGetBackStyle(TXTBACKSTYLE* style) override;
    HRESULT TxGetMaxLength(DWORD* length) override;
    HRESULT TxGetScrollBars(DWORD* bars) override;
    HRESULT TxGetPasswordChar(TCHAR* ch) override;
    HRESULT TxGetAcceleratorPos(LONG* position) override;
    HRESULT TxGetExtent(LPSIZEL extent) override;
    HRESULT OnTxCharFormatChange(const CHARFORMATW* format) override;
    HRESULT OnTxParaFormatChange(const PARAFORMAT* format) override;
    HRESULT TxGetPropertyBits(DWORD mask, DWORD* bits) override;
    HRESULT TxNotify(DWORD code, void* data) override;
    HIMC TxImmGetContext() override;
    void TxImmReleaseContext(HIMC context) override;
    HRESULT TxGetSelectionBarWidth(LONG* width) override;

    virtual ~CTxtWinHost();

private:
    CTxtWinHost(const CTxtWinHost&);
    CTxtWinHost& operator=(const CTxtWinHost&);

    HWND PaintWindow() const;
    bool IsLayered() const;
    // Fills the character format's size, effects, character set and face from a font;
    // effects the format already has are kept.
    void ApplyFont(HFONT font);
    void ShowBar(int bar, bool show);
    // Tells the text services that the default character format changed from `before`.
    void CharFormatChanged(const CHARFORMAT2W& before);

    CRichEditUI* m_owner;
    LONG m_refCount;
    ITextServices* m_services;
    DWORD m_style;
    bool m_wordWrap;
    bool m_rich;
    bool m_inPlaceActive;
    bool m_transparent;
    bool m_timerRunning;
    bool m_captured;
    bool m_caretShown;
    int m_caretWidth;
    int m_caretHeight;
    int m_maxLength;
    CUIRect m_clientRect;
    SIZEL m_extent;
    CHARFORMAT2W m_charFormat;
    PARAFORMAT2 m_paraFormat;
};

}  // namespace SkinUI
