// The in-place frame: the paint window, no tool space, and the object's active part held.
#include "ActiveXFrameWnd.h"

#include "ActiveXUI.h"
#include "PaintManagerUI.h"

namespace SkinUI {

// The object may keep the frame after the control is gone, so the paint window is taken
// now rather than asked of the owner later.
CActiveXFrameWnd::CActiveXFrameWnd(CActiveXUI* owner)
    : m_refCount(1),
      m_paintWindow(owner != NULL && owner->GetManager() != NULL ? owner->GetManager()->GetPaintWindow() : NULL),
      m_activeObject(NULL)
{
}

CActiveXFrameWnd::~CActiveXFrameWnd()
{
    // Drops the reference SetActiveObject took on the last active object, if there is one.
    if (m_activeObject != NULL)
        m_activeObject->Release();
}

STDMETHODIMP CActiveXFrameWnd::QueryInterface(REFIID iid, void** object)
{
    if (object == NULL)
        return E_POINTER;
    *object = NULL;
    // IUnknown and every base of IOleInPlaceFrame resolve to the same pointer.
    if (iid == IID_IUnknown || iid == IID_IOleWindow || iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame) {
        *object = static_cast<IOleInPlaceFrame*>(this);
        AddRef();
        return S_OK;
    }
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CActiveXFrameWnd::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&m_refCount));
}

STDMETHODIMP_(ULONG) CActiveXFrameWnd::Release()
{
    const LONG count = InterlockedDecrement(&m_refCount);
    if (count == 0)
        delete this;
    return static_cast<ULONG>(count);
}

STDMETHODIMP CActiveXFrameWnd::GetWindow(HWND* window)
{
    if (window == NULL)
        return E_POINTER;
    *window = NULL;
    // A frame made without an owner or manager has no window to report.
    if (m_paintWindow == NULL)
        return E_UNEXPECTED;
    *window = m_paintWindow;
    return S_OK;
}

STDMETHODIMP CActiveXFrameWnd::ContextSensitiveHelp(BOOL)
{
    return S_OK;
}

STDMETHODIMP CActiveXFrameWnd::GetBorder(LPRECT)
{
    return S_OK;
}

STDMETHODIMP CActiveXFrameWnd::RequestBorderSpace(LPCBORDERWIDTHS)
{
    // All toolbar and border space is refused, so the object keeps its tools inside its own area.
    // GetBorder and SetBorderSpace succeed without changing anything.
    return INPLACE_E_NOTOOLSPACE;
}

STDMETHODIMP CActiveXFrameWnd::SetBorderSpace(LPCBORDERWIDTHS)
{
    return S_OK;
}

STDMETHODIMP CActiveXFrameWnd::SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR)
{
    // The new object is referenced before the old one is released, so setting the same object
    // again keeps it alive. Null clears the active object.
    if (object != NULL)
        object->AddRef();
    if (m_activeObject != NULL)
        m_activeObject->Release();
    m_activeObject = object;
    return S_OK;
}

STDMETHODIMP CActiveXFrameWnd::InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS)
{
    return S_OK;
}

STDMETHODIMP CActiveXFrameWnd::SetMenu(HMENU, HOLEMENU, HWND)
{
    return S_OK;
}

STDMETHODIMP CActiveXFrameWnd::RemoveMenus(HMENU)
{
    return S_OK;
}

STDMETHODIMP CActiveXFrameWnd::SetStatusText(LPCOLESTR)
{
    return S_OK;
}

STDMETHODIMP CActiveXFrameWnd::EnableModeless(BOOL)
{
    return S_OK;
}

STDMETHODIMP CActiveXFrameWnd::TranslateAccelerator(LPMSG, WORD)
{
    // S_FALSE: the frame translates no accelerators itself.
    return S_FALSE;
}

}  // namespace SkinUI
