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
    if (m_manager != NULL)
        m_manager->AttachAcceleratorFilter(this);
    QueryControl(kShockwaveFlashId, reinterpret_cast<void**>(&m_flash));
    ConnectEvents();
    return true;
}

void CFlashUI::ReleaseControl()
{
    if (m_manager != NULL)
        m_manager->DetachAcceleratorFilter(this);
    DisconnectEvents();
    if (m_flash != NULL) {
        m_flash->Release();
        m_flash = NULL;
    }
    // The host's part: the object, its site and child window go with it.
    CActiveXUI::ReleaseControl();
}

HRESULT CFlashUI::ConnectEvents()
{
    if (m_flash == NULL)
        return S_FALSE;
    IConnectionPointContainer* container = NULL;
    HRESULT result = m_flash->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container));
    if (FAILED(result) || container == NULL)
        return FAILED(result) ? result : E_NOINTERFACE;
    IConnectionPoint* point = NULL;
    result = container->FindConnectionPoint(kShockwaveFlashEventsId, &point);
    if (SUCCEEDED(result) && point != NULL) {
        result = point->Advise(static_cast<IDispatch*>(this), &m_eventCookie);
        if (FAILED(result))
            m_eventCookie = 0;
        point->Release();
    }
    container->Release();
    return result;
}

void CFlashUI::DisconnectEvents()
{
    if (m_flash == NULL || m_eventCookie == 0)
        return;
    IConnectionPointContainer* container = NULL;
    if (SUCCEEDED(m_flash->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container))) &&
        container != NULL) {
        IConnectionPoint* point = NULL;
        if (SUCCEEDED(container->FindConnectionPoint(kShockwaveFlashEventsId, &point)) && point != NULL) {
            point->Unadvise(m_eventCookie);
            point->Release();
        }
        container->Release();
    }
    m_eventCookie = 0;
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
    if (message == NULL || message->message < WM_KEYFIRST || message->message > WM_KEYLAST)
        return S_FALSE;
    if (m_flash == NULL)
        return E_NOTIMPL;
    if (!IsFocusInHostWindow())
        return S_FALSE;
    IOleInPlaceActiveObject* active = NULL;
    if (FAILED(m_flash->QueryInterface(IID_IOleInPlaceActiveObject, reinterpret_cast<void**>(&active))) ||
        active == NULL)
        return S_FALSE;
    const HRESULT result = active->TranslateAccelerator(message);
    active->Release();
    return result;
}

}  // namespace SkinUI
