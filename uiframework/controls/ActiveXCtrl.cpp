// The client site of a hosted object: what the object may ask of its container (windows,
// device contexts, focus, capture, invalidation) and the in-place activation handshake.
#include "ActiveXCtrl.h"

#include "ActiveXEnum.h"
#include "ActiveXFrameWnd.h"
#include "ActiveXUI.h"
#include "ActiveXWnd.h"
#include "PaintManagerUI.h"

#include <new>

namespace SkinUI {

namespace {

// Releases the held reference and nulls the member through the reference-to-pointer, so a second
// call, such as a destructor call after Detach, finds null and does nothing.
template <class Interface>
void ReleaseInto(Interface*& pointer)
{
    if (pointer != NULL) {
        pointer->Release();
        pointer = NULL;
    }
}

}  // namespace

// The count starts at one, the creator's reference. Hosting is assumed windowless until activation
// decides, and every interface pointer starts null so the release helper can run on any of them.
CActiveXCtrl::CActiveXCtrl(CActiveXUI* owner)
    : m_refCount(1), m_owner(owner), m_window(NULL), m_outerSite(NULL), m_viewObject(NULL), m_viewObjectEx(NULL),
      m_inPlaceObject(NULL), m_inPlaceWindowless(NULL), m_lockedObject(NULL), m_accelerators(NULL), m_locked(false),
      m_focused(false), m_captured(false), m_uiActive(false), m_inPlaceActive(false), m_windowless(true)
{
}

// Runs when the last reference goes. Detach may already have released the object's interfaces, and
// those calls then find null. The outer site and the accelerator table are freed only here.
CActiveXCtrl::~CActiveXCtrl()
{
    DestroyChildWindow();
    UnlockRunning();
    ReleaseInto(m_outerSite);
    ReleaseInto(m_viewObject);
    ReleaseInto(m_viewObjectEx);
    ReleaseInto(m_inPlaceObject);
    ReleaseInto(m_inPlaceWindowless);
    if (m_accelerators != NULL)
        DestroyAcceleratorTable(m_accelerators);
}

// The child window goes before m_owner is cleared, because DestroyChildWindow reads the owner to
// clear its host window handle. After this, every owner-checked method returns E_UNEXPECTED.
void CActiveXCtrl::Detach()
{
    DestroyChildWindow();
    m_owner = NULL;
    UnlockRunning();
    // An object that keeps the site must not be kept alive by it in turn.
    m_inPlaceActive = false;
    ReleaseInto(m_viewObject);
    ReleaseInto(m_viewObjectEx);
    ReleaseInto(m_inPlaceObject);
    ReleaseInto(m_inPlaceWindowless);
    // Once the owner is null, SetCapture answers E_UNEXPECTED, so a capture the object took could
    // not be given back through the site.
    if (m_captured) {
        m_captured = false;
        ::ReleaseCapture();
    }
}

// The member is cleared before OleLockRunning and Release run, so a call that re-enters during
// them finds nothing left to unlock.
void CActiveXCtrl::UnlockRunning()
{
    if (m_lockedObject != NULL) {
        IOleObject* object = m_lockedObject;
        m_lockedObject = NULL;
        OleLockRunning(object, FALSE, FALSE);
        object->Release();
    }
}

// An existing window is reused, so repeated activation or GetWindow calls share one child. On
// success the owner's host window names the child, and later DC, capture and invalidation requests
// go to it.
HRESULT CActiveXCtrl::CreateChildWindow()
{
    if (m_window != NULL)
        return S_OK;
    if (m_owner == NULL || m_owner->GetManager() == NULL)
        return E_UNEXPECTED;
    CActiveXWnd* window = new (std::nothrow) CActiveXWnd;
    if (window == NULL)
        return E_OUTOFMEMORY;
    // Ours before it is made: a window that ends while it is made lets go of this site and
    // deletes itself at its final message.
    m_window = window;
    if (window->Init(this, m_owner->GetManager()->GetPaintWindow()) == NULL) {
        // A window that ended inside Init has already taken itself out of m_window and will delete
        // itself, so only a window still recorded here is deleted.
        if (m_window == window) {
            m_window = NULL;
            delete window;
        }
        return E_FAIL;
    }
    m_owner->m_hostWindow = window->GetHWND();
    return S_OK;
}

// m_window is cleared before the window is touched, so callbacks made during destruction see no
// window. The owner's host window is cleared only while it still names this child, which leaves a
// paint window set by windowless activation in place.
void CActiveXCtrl::DestroyChildWindow()
{
    if (m_window == NULL)
        return;
    CActiveXWnd* window = m_window;
    m_window = NULL;
    const HWND handle = window->GetHWND();
    if (m_owner != NULL && m_owner->m_hostWindow == handle)
        m_owner->m_hostWindow = NULL;
    window->DetachSite();
    // The window deletes itself at its final message.
    if (handle != NULL && IsWindow(handle))
        ::DestroyWindow(handle);
    else
        delete window;
}

// A windowless object draws into the paint window and gets the control's position unchanged. A
// windowed object's child already sits at that position, so its rectangle is moved to the origin.
// For example, (40,30)-(240,130) becomes (0,0)-(200,100). With no owner the rectangle is empty.
RECT CActiveXCtrl::HostRect() const
{
    RECT rect = m_owner != NULL ? static_cast<RECT>(m_owner->GetPos()) : RECT{0, 0, 0, 0};
    if (!m_windowless)
        OffsetRect(&rect, -rect.left, -rect.top);
    return rect;
}

// ---- IUnknown ----

STDMETHODIMP CActiveXCtrl::QueryInterface(REFIID iid, void** object)
{
    if (object == NULL)
        return E_POINTER;
    *object = NULL;
    // IUnknown, IOleWindow and every in-place site interface resolve through the windowless site
    // base, so IUnknown always yields the same pointer. IParseDisplayName comes through
    // IOleContainer, which derives from it.
    if (iid == IID_IUnknown || iid == IID_IOleInPlaceSiteWindowless || iid == IID_IOleInPlaceSiteEx ||
        iid == IID_IOleInPlaceSite || iid == IID_IOleWindow)
        *object = static_cast<IOleInPlaceSiteWindowless*>(this);
    else if (iid == IID_IOleClientSite)
        *object = static_cast<IOleClientSite*>(this);
    else if (iid == IID_IOleControlSite)
        *object = static_cast<IOleControlSite*>(this);
    else if (iid == IID_IObjectWithSite)
        *object = static_cast<IObjectWithSite*>(this);
    else if (iid == IID_IOleContainer || iid == IID_IParseDisplayName)
        *object = static_cast<IOleContainer*>(this);
    // A reference is added only on success, so each pointer returned carries exactly one reference
    // for the caller.
    if (*object == NULL)
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CActiveXCtrl::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&m_refCount));
}

STDMETHODIMP_(ULONG) CActiveXCtrl::Release()
{
    // The decremented value is returned rather than the member, because the object is gone after
    // delete.
    const LONG count = InterlockedDecrement(&m_refCount);
    if (count == 0)
        delete this;
    return static_cast<ULONG>(count);
}

// ---- IObjectWithSite ----

STDMETHODIMP CActiveXCtrl::SetSite(IUnknown* site)
{
    // The new site is referenced before the old one is released, so setting the same site again
    // never drops its last reference.
    if (site != NULL)
        site->AddRef();
    ReleaseInto(m_outerSite);
    m_outerSite = site;
    return S_OK;
}

STDMETHODIMP CActiveXCtrl::GetSite(REFIID iid, void** site)
{
    if (site == NULL)
        return E_POINTER;
    *site = NULL;
    if (m_outerSite == NULL)
        return E_FAIL;
    return m_outerSite->QueryInterface(iid, site);
}

// ---- IOleClientSite ----

STDMETHODIMP CActiveXCtrl::SaveObject()
{
    return E_NOTIMPL;
}

STDMETHODIMP CActiveXCtrl::GetMoniker(DWORD, DWORD, IMoniker** moniker)
{
    if (moniker != NULL)
        *moniker = NULL;
    return E_NOTIMPL;
}

// A container from the outer site is preferred. Failing that, the site's own IOleContainer part
// answers, so a container is still returned when there is no outer site.
STDMETHODIMP CActiveXCtrl::GetContainer(IOleContainer** container)
{
    if (container == NULL)
        return E_POINTER;
    *container = NULL;
    HRESULT result = E_NOTIMPL;
    if (m_outerSite != NULL)
        result = m_outerSite->QueryInterface(IID_IOleContainer, reinterpret_cast<void**>(container));
    if (FAILED(result))
        result = QueryInterface(IID_IOleContainer, reinterpret_cast<void**>(container));
    return result;
}

// Draws the object once, straight into a DC of the host window at HostRect. This fails before
// activation has set a host window. With no view interface nothing is drawn, yet S_OK is still
// returned.
STDMETHODIMP CActiveXCtrl::ShowObject()
{
    if (m_owner == NULL)
        return E_UNEXPECTED;
    const HWND window = m_owner->m_hostWindow;
    HDC dc = window != NULL ? ::GetDC(window) : NULL;
    if (dc == NULL)
        return E_FAIL;
    if (m_viewObject != NULL) {
        const RECT rect = HostRect();
        RECTL bounds = {rect.left, rect.top, rect.right, rect.bottom};
        // Index -1 with null aspect, target device and info asks for the whole content on the
        // screen DC. The same rectangle serves as both bounds and window bounds.
        m_viewObject->Draw(DVASPECT_CONTENT, -1, NULL, NULL, NULL, dc, &bounds, &bounds, NULL, 0);
    }
    ::ReleaseDC(window, dc);
    return S_OK;
}

STDMETHODIMP CActiveXCtrl::OnShowWindow(BOOL)
{
    return E_NOTIMPL;
}

STDMETHODIMP CActiveXCtrl::RequestNewObjectLayout()
{
    return E_NOTIMPL;
}

// ---- IOleInPlaceSiteWindowless ----

STDMETHODIMP CActiveXCtrl::CanWindowlessActivate()
{
    // Windowless activation is always offered. An object that accepts calls OnInPlaceActivateEx
    // with ACTIVATE_WINDOWLESS.
    return S_OK;
}

STDMETHODIMP CActiveXCtrl::GetCapture()
{
    if (m_owner == NULL)
        return E_UNEXPECTED;
    // Answers from the flag SetCapture keeps, not from the window the system has given capture to.
    return m_captured ? S_OK : S_FALSE;
}

STDMETHODIMP CActiveXCtrl::SetCapture(BOOL capture)
{
    if (m_owner == NULL)
        return E_UNEXPECTED;
    // Any value other than exactly TRUE counts as a release. Capture goes to the host window: the
    // paint window when windowless, the child window otherwise.
    m_captured = (capture == TRUE);
    if (m_captured)
        ::SetCapture(m_owner->m_hostWindow);
    else
        ::ReleaseCapture();
    return S_OK;
}

STDMETHODIMP CActiveXCtrl::GetFocus()
{
    if (m_owner == NULL)
        return E_UNEXPECTED;
    return m_focused ? S_OK : S_FALSE;
}

STDMETHODIMP CActiveXCtrl::SetFocus(BOOL focus)
{
    if (m_owner == NULL)
        return E_UNEXPECTED;
    // Only gaining focus is passed on to the owner control; losing focus just clears the flag.
    if (focus)
        m_owner->SetFocus();
    m_focused = (focus != FALSE);
    return S_OK;
}

STDMETHODIMP CActiveXCtrl::GetDC(LPCRECT, DWORD flags, HDC* dc)
{
    if (dc == NULL)
        return E_POINTER;
    *dc = NULL;
    if (m_owner == NULL)
        return E_UNEXPECTED;
    const HWND window = m_owner->m_hostWindow;
    if (window == NULL)
        return E_FAIL;
    // The requested rectangle is ignored and a DC for the whole host window is handed out, to be
    // returned through ReleaseDC. With OLEDC_PAINTBKGND, HostRect is first filled with the system
    // window colour, in the COLOR_WINDOW + 1 brush form the API takes.
    HDC handed = ::GetDC(window);
    if (handed == NULL)
        return E_FAIL;
    if ((flags & OLEDC_PAINTBKGND) != 0) {
        const RECT rect = HostRect();
        FillRect(handed, &rect, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)));
    }
    *dc = handed;
    return S_OK;
}

STDMETHODIMP CActiveXCtrl::ReleaseDC(HDC dc)
{
    if (m_owner == NULL)
        return E_UNEXPECTED;
    ::ReleaseDC(m_owner->m_hostWindow, dc);
    return S_OK;
}

STDMETHODIMP CActiveXCtrl::InvalidateRect(LPCRECT rect, BOOL erase)
{
    if (m_owner == NULL)
        return E_UNEXPECTED;
    if (m_owner->m_hostWindow == NULL)
        return E_FAIL;
    // Invalidation goes to the host window; a null rectangle invalidates its whole client area, as
    // the API does.
    return ::InvalidateRect(m_owner->m_hostWindow, rect, erase) ? S_OK : E_FAIL;
}

STDMETHODIMP CActiveXCtrl::InvalidateRgn(HRGN region, BOOL erase)
{
    if (m_owner == NULL)
        return E_UNEXPECTED;
    if (m_owner->m_hostWindow == NULL)
        return E_FAIL;
    return ::InvalidateRgn(m_owner->m_hostWindow, region, erase) ? S_OK : E_FAIL;
}

STDMETHODIMP CActiveXCtrl::ScrollRect(INT, INT, LPCRECT, LPCRECT)
{
    return S_OK;
}

STDMETHODIMP CActiveXCtrl::AdjustRect(LPRECT)
{
    return S_OK;
}

STDMETHODIMP CActiveXCtrl::OnDefWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (result == NULL)
        return E_POINTER;
    if (m_owner == NULL)
        return E_UNEXPECTED;
    *result = ::DefWindowProcW(m_owner->m_hostWindow, message, wParam, lParam);
    return S_OK;
}

// ---- IOleInPlaceSiteEx ----

STDMETHODIMP CActiveXCtrl::OnInPlaceActivateEx(BOOL*, DWORD flags)
{
    // The object is locked running once. Windowless hosting is tried when the object asks for it;
    // otherwise, or when the windowless interface is refused, a child window is made. For example,
    // flags 0 from OnInPlaceActivate skip the first branch, set m_windowless to false and create a
    // child window.
    if (m_owner == NULL || m_owner->m_object == NULL)
        return E_UNEXPECTED;
    // m_lockedObject guards the lock, so a second activation neither locks again nor adds another
    // reference, and UnlockRunning undoes exactly this one lock.
    if (m_lockedObject == NULL && SUCCEEDED(OleLockRunning(m_owner->m_object, TRUE, FALSE))) {
        m_lockedObject = m_owner->m_object;
        m_lockedObject->AddRef();
    }
    HRESULT result = E_FAIL;
    if ((flags & ACTIVATE_WINDOWLESS) != 0) {
        m_windowless = true;
        ReleaseInto(m_inPlaceWindowless);
        result = m_owner->m_object->QueryInterface(IID_IOleInPlaceObjectWindowless,
                                                   reinterpret_cast<void**>(&m_inPlaceWindowless));
        if (SUCCEEDED(result)) {
            ReleaseInto(m_inPlaceObject);
            // m_inPlaceObject takes its own reference to the same interface, so the two members
            // can be released independently.
            m_inPlaceObject = m_inPlaceWindowless;
            m_inPlaceObject->AddRef();
            // A windowless object draws into and gets its messages through the paint window, so
            // the paint window becomes the host window.
            m_owner->m_hostWindow = m_owner->GetManager() != NULL ? m_owner->GetManager()->GetPaintWindow() : NULL;
        }
    }
    if (FAILED(result)) {
        m_windowless = false;
        result = CreateChildWindow();
        if (SUCCEEDED(result)) {
            ReleaseInto(m_inPlaceObject);
            result =
                m_owner->m_object->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&m_inPlaceObject));
        }
    }
    // Rectangles are set here unless the owner keeps the object; PlaceObject(true) sets them later
    // in either case.
    if (m_inPlaceObject != NULL && !m_owner->m_keepObject) {
        const RECT rect = HostRect();
        m_inPlaceObject->SetObjectRects(&rect, &rect);
    }
    // SyncManagerFilters reads this flag to decide whether to attach the message filter, so it
    // must be set first.
    m_inPlaceActive = SUCCEEDED(result);
    // An object may activate again: the filter is entered once whatever the count.
    m_owner->SyncManagerFilters();
    return result;
}

STDMETHODIMP CActiveXCtrl::OnInPlaceDeactivateEx(BOOL)
{
    // The flag is cleared and the in-place interfaces are released before SyncManagerFilters runs,
    // so the message filter is detached.
    m_inPlaceActive = false;
    ReleaseInto(m_inPlaceObject);
    ReleaseInto(m_inPlaceWindowless);
    DestroyChildWindow();
    UnlockRunning();
    if (m_owner != NULL)
        m_owner->SyncManagerFilters();
    return S_OK;
}

STDMETHODIMP CActiveXCtrl::RequestUIActivate()
{
    return S_OK;
}

// ---- IOleInPlaceSite ----

STDMETHODIMP CActiveXCtrl::CanInPlaceActivate()
{
    return S_OK;
}

STDMETHODIMP CActiveXCtrl::OnInPlaceActivate()
{
    // Flags 0 send the plain activation down the windowed path of the Ex method.
    BOOL noRedraw = FALSE;
    return OnInPlaceActivateEx(&noRedraw, 0);
}

STDMETHODIMP CActiveXCtrl::OnUIActivate()
{
    m_uiActive = true;
    return S_OK;
}

STDMETHODIMP CActiveXCtrl::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                                            LPRECT clip, LPOLEINPLACEFRAMEINFO frameInfo)
{
    // No document window is offered, so *document stays null. The frame is a new CActiveXFrameWnd
    // whose single starting reference passes to the caller.
    if (frame == NULL || document == NULL || position == NULL || clip == NULL || frameInfo == NULL)
        return E_POINTER;
    *frame = NULL;
    *document = NULL;
    if (m_owner == NULL || m_owner->GetManager() == NULL)
        return E_UNEXPECTED;
    // A windowed object gets its child's client area, which starts at the origin.
    if (m_window != NULL) {
        ::GetClientRect(m_window->GetHWND(), position);
        ::GetClientRect(m_window->GetHWND(), clip);
    } else {
        // Objects read these at once: never leave them as the caller's stack had them.
        *position = HostRect();
        *clip = *position;
    }
    // One empty table serves every call; the site frees it.
    if (m_accelerators == NULL) {
        ACCEL entry = {0, 0, 0};
        m_accelerators = CreateAcceleratorTableW(&entry, 1);
    }
    // A new frame is made on each call. If allocation fails, *frame stays null although position
    // and clip are already filled.
    CActiveXFrameWnd* frameWindow = new (std::nothrow) CActiveXFrameWnd(m_owner);
    if (frameWindow == NULL)
        return E_OUTOFMEMORY;
    *frame = frameWindow;
    frameInfo->cb = sizeof(OLEINPLACEFRAMEINFO);
    frameInfo->fMDIApp = FALSE;
    // hwndFrame is the paint window, the same window the frame object's GetWindow reports.
    frameInfo->hwndFrame = m_owner->GetManager()->GetPaintWindow();
    frameInfo->haccel = m_accelerators;
    // The count matches the single entry the table was made with.
    frameInfo->cAccelEntries = 1;
    return S_OK;
}

STDMETHODIMP CActiveXCtrl::Scroll(SIZE)
{
    return E_NOTIMPL;
}

STDMETHODIMP CActiveXCtrl::OnUIDeactivate(BOOL)
{
    m_uiActive = false;
    return S_OK;
}

STDMETHODIMP CActiveXCtrl::OnInPlaceDeactivate()
{
    return OnInPlaceDeactivateEx(TRUE);
}

STDMETHODIMP CActiveXCtrl::DiscardUndoState()
{
    return E_NOTIMPL;
}

STDMETHODIMP CActiveXCtrl::DeactivateAndUndo()
{
    return E_NOTIMPL;
}

STDMETHODIMP CActiveXCtrl::OnPosRectChange(LPCRECT)
{
    return E_NOTIMPL;
}

// ---- IOleWindow ----

STDMETHODIMP CActiveXCtrl::GetWindow(HWND* window)
{
    if (window == NULL)
        return E_POINTER;
    *window = NULL;
    if (m_owner == NULL)
        return E_UNEXPECTED;
    // With no host window yet, a child window is made on demand. Asking for a window before
    // activation therefore leads to windowed hosting. The creation result is not passed on; only
    // whether a handle exists decides the answer.
    if (m_owner->m_hostWindow == NULL)
        CreateChildWindow();
    *window = m_owner->m_hostWindow;
    return *window != NULL ? S_OK : E_FAIL;
}

STDMETHODIMP CActiveXCtrl::ContextSensitiveHelp(BOOL)
{
    return S_OK;
}

// ---- IOleControlSite ----

STDMETHODIMP CActiveXCtrl::OnControlInfoChanged()
{
    return S_OK;
}

STDMETHODIMP CActiveXCtrl::LockInPlaceActive(BOOL)
{
    return S_OK;
}

STDMETHODIMP CActiveXCtrl::GetExtendedControl(IDispatch** dispatch)
{
    if (dispatch == NULL)
        return E_POINTER;
    *dispatch = NULL;
    if (m_owner == NULL)
        return E_UNEXPECTED;
    if (m_owner->m_object == NULL)
        return E_FAIL;
    // No extended control wraps the object, so the object's own IDispatch is handed out.
    return m_owner->m_object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(dispatch));
}

STDMETHODIMP CActiveXCtrl::TransformCoords(POINTL*, POINTF*, DWORD)
{
    return S_OK;
}

STDMETHODIMP CActiveXCtrl::TranslateAccelerator(MSG*, DWORD)
{
    // S_FALSE tells the object that the container did not handle the key.
    return S_FALSE;
}

STDMETHODIMP CActiveXCtrl::OnFocus(BOOL gotFocus)
{
    // Only exactly TRUE counts as focus gained.
    m_focused = (gotFocus == TRUE);
    return S_OK;
}

STDMETHODIMP CActiveXCtrl::ShowPropertyFrame()
{
    return E_NOTIMPL;
}

// ---- IOleContainer ----

STDMETHODIMP CActiveXCtrl::EnumObjects(DWORD, IEnumUnknown** enumerator)
{
    if (enumerator == NULL)
        return E_POINTER;
    *enumerator = NULL;
    if (m_owner == NULL)
        return E_UNEXPECTED;
    // The enumerator holds its own reference to the object. A null object gives an enumeration
    // with nothing in it.
    CActiveXEnum* objects = new (std::nothrow) CActiveXEnum(m_owner->m_object);
    if (objects == NULL)
        return E_OUTOFMEMORY;
    *enumerator = objects;
    return S_OK;
}

STDMETHODIMP CActiveXCtrl::LockContainer(BOOL lock)
{
    m_locked = (lock != FALSE);
    return S_OK;
}

STDMETHODIMP CActiveXCtrl::ParseDisplayName(IBindCtx*, LPOLESTR, ULONG*, IMoniker** moniker)
{
    if (moniker != NULL)
        *moniker = NULL;
    return E_NOTIMPL;
}

}  // namespace SkinUI
