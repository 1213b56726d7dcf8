#pragma once

// The Shockwave Flash player hosted in a skinned window: the host preset to the player's
// class, an event sink that accepts the player's events, and keyboard accelerators routed
// into the player while the focus is inside it.

#include <windows.h>
#include <ole2.h>

#include "ActiveXUI.h"
#include "NotifyMessage.h"

namespace SkinUI {

class CFlashUI : public CActiveXUI, public IDispatch, public ITranslateAccelerator
{
public:
    CFlashUI();
    ~CFlashUI() override;

    const wchar_t* GetClass() const override;
    void* GetInterface(const wchar_t* name) override;
    void ReleaseControl() override;
    bool InstantiateComControl() override;

    // The player's IShockwaveFlash (an IDispatch), null until created.
    IDispatch* GetShockwaveFlash() const { return m_flash; }

    // IUnknown and IDispatch: the player's event sink.
    STDMETHOD(QueryInterface)(REFIID iid, void** object) override;
    STDMETHOD_(ULONG, AddRef)() override;
    STDMETHOD_(ULONG, Release)() override;
    STDMETHOD(GetTypeInfoCount)(UINT* count) override;
    STDMETHOD(GetTypeInfo)(UINT index, LCID locale, ITypeInfo** info) override;
    STDMETHOD(GetIDsOfNames)(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    STDMETHOD(Invoke)
    (DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
     UINT* argumentError) override;

    // ITranslateAccelerator
    LRESULT TranslateAccelerator(MSG* message) override;

private:
    IDispatch* m_flash;
    LONG m_refCount;
    DWORD m_eventCookie;
};

}  // namespace SkinUI
