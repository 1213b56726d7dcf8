// The Flash player host: creation on top of the host, the event connection, accelerators.
#include "FlashUI.h"

#include "PaintManagerUI.h"

#include <wchar.h>

namespace SkinUI {

namespace {

const GUID kShockwaveFlashId = {0xD27CDB6C, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const GUID kShockwaveFlashEventsId = {0xD27CDB6D, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

}  // namespace

CFlashUI::CFlashUI() : m_flash(NULL), m_refCount(0), m_eventCookie(0)
{
    CLSIDFromString(const_cast<LPOLESTR>(L"{D27CDB6E-AE6D-11CF-96B8-444553540000}"), &m_classId);
}

CFlashUI::~CFlashUI()
{
    // Ours first (accelerators, events), then the host's part while this is still whole.
    CFlashUI::ReleaseControl();
}

const wchar_t* CFlashUI::GetClass() const
{
    return L"Flash";
}

void* CFlashUI::GetInterface(const wchar_t* name)
{
    if (name != NULL && wcscmp(name, L"Flash") == 0)
        return static_cast<CFlashUI*>(this);
    return CActiveXUI::GetInterface(name);
}

bool CFlashUI::InstantiateComControl()
{
    if (!CActiveXUI::InstantiateComControl())
        return false;
    OfferAccelerators(this);
    QueryControl(kShockwaveFlashId, reinterpret_cast<void**>(&m_flash));
    // Without the player interface there is nothing to connect (S_FALSE).
    ConnectEventSink(m_flash, kShockwaveFlashEventsId, static_cast<IDispatch*>(this), m_eventCookie);
    return true;
}

void CFlashUI::ReleaseControl()
{
    OfferAccelerators(NULL);
    DisconnectEventSink(m_flash, kShockwaveFlashEventsId, m_eventCookie);
    if (m_flash != NULL) {
        m_flash->Release();
        m_flash = NULL;
    }
    // The host's part: the object, its site and child window go with it.
    CActiveXUI::ReleaseControl();
}

STDMETHODIMP CFlashUI::QueryInterface(REFIID iid, void** object)
{
    if (object == NULL)
        return E_POINTER;
    *object = NULL;
    if (iid != IID_IUnknown && iid != IID_IDispatch && iid != kShockwaveFlashEventsId)
        return E_NOINTERFACE;
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CFlashUI::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&m_refCount));
}

STDMETHODIMP_(ULONG) CFlashUI::Release()
{
    // The control lives as long as its tree, whatever the count says.
    return static_cast<ULONG>(InterlockedDecrement(&m_refCount));
}

STDMETHODIMP CFlashUI::GetTypeInfoCount(UINT* count)
{
    if (count != NULL)
        *count = 0;
    return E_NOTIMPL;
}

STDMETHODIMP CFlashUI::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    if (info != NULL)
        *info = NULL;
    return E_NOTIMPL;
}

STDMETHODIMP CFlashUI::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CFlashUI::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*)
{
    return S_OK;
}

LRESULT CFlashUI::TranslateAccelerator(MSG* message)
{
    return TranslateAcceleratorIn(m_flash, message);
}

}  // namespace SkinUI
