// Hosting a COM control: choosing its class, creating it (a module's own class factory
// first, then COM's registry), activating it in place, placing, painting and feeding a
// windowless object, and letting it go.
#include "ActiveXUI.h"

#include "ActiveXCtrl.h"
#include "ActiveXWnd.h"
#include "PaintManagerUI.h"

#include <new>

#include <wchar.h>

namespace SkinUI {

namespace {

// Signature of the DllGetClassObject export, looked up by name in the module.
typedef HRESULT(WINAPI* GetClassObjectFunction)(REFCLSID, REFIID, void**);

// Asks a module's own class factory for the object; null when the module cannot be loaded
// or has no such class.
IUnknown* CreateFromModule(const wchar_t* moduleName, const CLSID& classId)
{
    HMODULE module = LoadLibraryW(moduleName);
    if (module == NULL)
        return NULL;
    IUnknown* instance = NULL;
    GetClassObjectFunction getClassObject =
        reinterpret_cast<GetClassObjectFunction>(reinterpret_cast<void*>(GetProcAddress(module, "DllGetClassObject")));
    IClassFactory* factory = NULL;
    if (getClassObject != NULL &&
        SUCCEEDED(getClassObject(classId, IID_IClassFactory, reinterpret_cast<void**>(&factory))) && factory != NULL) {
        // IOleObject is asked for here; the caller still queries the result for IOleObject again.
        if (FAILED(factory->CreateInstance(NULL, IID_IOleObject, reinterpret_cast<void**>(&instance))))
            instance = NULL;
        factory->Release();
    }
    // The object's code lives in the module: it stays loaded while an object came from it.
    if (instance == NULL)
        FreeLibrary(module);
    return instance;
}

}  // namespace

// Delayed creation is on by default, so setting a class id makes no object until delaycreate is
// turned off or SetPos runs with a manager.
CActiveXUI::CActiveXUI()
    : m_classId(GUID_NULL), m_created(false), m_delayCreate(true), m_keepObject(false), m_object(NULL), m_site(NULL),
      m_hostWindow(NULL), m_acceleratorPart(NULL), m_filterManager(NULL), m_acceleratorManager(NULL)
{
}

CActiveXUI::~CActiveXUI()
{
    // Releasing here detaches the site, so any later call from an object that kept the site gets
    // E_UNEXPECTED.
    CActiveXUI::ReleaseControl();
}

const wchar_t* CActiveXUI::GetClass() const
{
    return L"ActiveXUI";
}

void* CActiveXUI::GetInterface(const wchar_t* name)
{
    if (name != NULL && wcscmp(name, L"ActiveX") == 0)
        return this;
    return CControlUI::GetInterface(name);
}

void CActiveXUI::SetAttribute(const wchar_t* name, const wchar_t* value)
{
    // Attribute order matters. With delaycreate already false and a manager set, clsid creates the
    // object at once, before a later modulename attribute is seen.
    if (wcscmp(name, L"clsid") == 0)
        CreateControl(value);
    else if (wcscmp(name, L"modulename") == 0)
        SetModuleName(value);
    else if (wcscmp(name, L"delaycreate") == 0)
        SetDelayCreate(_wcsicmp(value, L"true") == 0);
    else
        CControlUI::SetAttribute(name, value);
}

void CActiveXUI::SetModuleName(const wchar_t* name)
{
    m_moduleName = name != NULL ? name : L"";
}

bool CActiveXUI::IsDelayCreate() const
{
    return m_delayCreate;
}

void CActiveXUI::SetDelayCreate(bool delayCreate)
{
    const bool changed = m_delayCreate != delayCreate;
    m_delayCreate = delayCreate;
    // Turning delay off creates the object at once when creation is pending and a manager exists.
    // Turning it back on never destroys an object.
    if (changed && IsCreationPending() && m_manager != NULL)
        InstantiateComControl();
}

bool CActiveXUI::IsCreationPending() const
{
    // Pending means a class id is set, no object has been made for it and delay is off. Callers
    // check for a manager separately.
    return !m_delayCreate && !m_created && !IsEqualGUID(m_classId, GUID_NULL);
}

void CActiveXUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init)
{
    CControlUI::SetManager(manager, parent, init);
    // Both filters are tied to m_manager, which the base call may have changed, so they are moved
    // or attached again here.
    SyncManagerFilters();
    // Without a window the object would be made with no window to activate in.
    if (manager != NULL && IsCreationPending())
        InstantiateComControl();
}

void CActiveXUI::OfferAccelerators(ITranslateAccelerator* part)
{
    // The old part is detached from the manager it was attached to before m_acceleratorPart is
    // overwritten; otherwise the sync below would detach the new part instead. Nulling the manager
    // makes the sync attach the new part afresh.
    if (m_acceleratorManager != NULL && m_acceleratorPart != part) {
        m_acceleratorManager->DetachAcceleratorFilter(m_acceleratorPart);
        m_acceleratorManager = NULL;
    }
    m_acceleratorPart = part;
    SyncManagerFilters();
}

void CActiveXUI::SyncManagerFilters()
{
    // The message filter is wanted only while a windowless object is active with its windowless
    // interface. Comparing with the stored manager means repeated calls attach once and the filter
    // moves when the manager changes.
    const bool filtering = m_site != NULL && m_site->m_inPlaceActive && m_site->m_windowless &&
                           m_site->m_inPlaceWindowless != NULL;
    CPaintManagerUI* const filterManager = filtering ? m_manager : NULL;
    if (m_filterManager != filterManager) {
        if (m_filterManager != NULL)
            m_filterManager->DetachMessageFilter(this);
        m_filterManager = filterManager;
        if (m_filterManager != NULL)
            m_filterManager->AttachMessageFilter(this);
    }
    // Accelerators are attached whenever a part is offered, whether hosting is windowed or
    // windowless.
    CPaintManagerUI* const acceleratorManager = m_acceleratorPart != NULL ? m_manager : NULL;
    if (m_acceleratorManager != acceleratorManager) {
        if (m_acceleratorManager != NULL)
            m_acceleratorManager->DetachAcceleratorFilter(m_acceleratorPart);
        m_acceleratorManager = acceleratorManager;
        if (m_acceleratorManager != NULL)
            m_acceleratorManager->AttachAcceleratorFilter(m_acceleratorPart);
    }
}

bool CActiveXUI::GetStoredFlag() const
{
    return m_keepObject;
}

void CActiveXUI::SetStoredFlag(bool keepObject)
{
    m_keepObject = keepObject;
}

bool CActiveXUI::CreateControl(const CLSID& classId)
{
    // A null class id is refused and the previous one is kept. Resetting m_created lets a later
    // SetPos or SetManager make an object of the new class; any current object stays until
    // InstantiateComControl releases it.
    if (IsEqualGUID(classId, GUID_NULL))
        return false;
    m_classId = classId;
    m_created = false;
    if (IsCreationPending() && m_manager != NULL)
        InstantiateComControl();
    return true;
}

bool CActiveXUI::CreateControl(const wchar_t* classText)
{
    if (classText == NULL)
        return false;
    wchar_t text[100];
    // The text is cut to 99 characters plus the terminator. A string starting with a brace is
    // parsed as a class id; anything else is looked up as a ProgID.
    lstrcpynW(text, classText, 100);
    CLSID classId = GUID_NULL;
    const HRESULT result = text[0] == L'{' ? CLSIDFromString(text, &classId) : CLSIDFromProgID(text, &classId);
    if (FAILED(result))
        return false;
    return CreateControl(classId);
}

HRESULT CActiveXUI::QueryControl(REFIID iid, void** object)
{
    if (object == NULL)
        return E_POINTER;
    *object = NULL;
    // E_PENDING is returned whenever no object exists, whether creation is delayed, not yet run or
    // failed.
    if (m_object == NULL)
        return E_PENDING;
    return m_object->QueryInterface(iid, object);
}

void CActiveXUI::ReleaseControl()
{
    // The message filter goes first, so no message reaches a half-released object. The object then
    // drops its site pointers before the site is detached, and m_site is nulled before Detach so
    // callbacks during it see no site.
    if (m_filterManager != NULL) {
        m_filterManager->DetachMessageFilter(this);
        m_filterManager = NULL;
    }
    if (m_object != NULL) {
        IObjectWithSite* withSite = NULL;
        if (SUCCEEDED(m_object->QueryInterface(IID_IObjectWithSite, reinterpret_cast<void**>(&withSite))) &&
            withSite != NULL) {
            withSite->SetSite(NULL);
            withSite->Release();
        }
        // A kept object is not closed and may keep running after the control lets go of it.
        if (!m_keepObject)
            m_object->Close(OLECLOSE_NOSAVE);
        m_object->SetClientSite(NULL);
        m_object->Release();
        m_object = NULL;
    }
    if (m_site != NULL) {
        CActiveXCtrl* site = m_site;
        m_site = NULL;
        site->Detach();
        site->Release();
    }
    m_hostWindow = NULL;
    // With m_site null the message filter stays off; an offered accelerator part stays attached.
    SyncManagerFilters();
}

bool CActiveXUI::InstantiateComControl()
{
    ReleaseControl();
    // m_created is set before anything can fail, so a failed creation is not retried by SetPos or
    // SetManager until CreateControl resets the flag.
    m_created = true;

    IUnknown* instance = NULL;
    if (!m_moduleName.IsEmpty())
        instance = CreateFromModule(m_moduleName, m_classId);
    // Creation through the registry asks for IOleControl and accepts any kind of server, in
    // process or out of process.
    if (instance == NULL &&
        FAILED(CoCreateInstance(
            m_classId, NULL, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER,
            IID_IOleControl, reinterpret_cast<void**>(&instance))))
        instance = NULL;
    if (instance == NULL)
        return false;
    // The creating reference is dropped once IOleObject is held.
    HRESULT result = instance->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&m_object));
    instance->Release();
    if (FAILED(result) || m_object == NULL) {
        m_object = NULL;
        return false;
    }

    // The site's starting reference belongs to this control, and ReleaseControl gives it up.
    m_site = new (std::nothrow) CActiveXCtrl(this);
    if (m_site == NULL) {
        CActiveXUI::ReleaseControl();
        return false;
    }
    IOleClientSite* clientSite = static_cast<IOleClientSite*>(m_site);
    DWORD misc = 0;
    m_object->GetMiscStatus(DVASPECT_CONTENT, &misc);
    // Objects marked OLEMISC_SETCLIENTSITEFIRST receive the site before InitNew; all others
    // receive it after.
    if ((misc & OLEMISC_SETCLIENTSITEFIRST) != 0)
        m_object->SetClientSite(clientSite);
    IPersistStreamInit* persist = NULL;
    if (SUCCEEDED(m_object->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&persist))) &&
        persist != NULL) {
        result = persist->InitNew();
        persist->Release();
        if (FAILED(result)) {
            CActiveXUI::ReleaseControl();
            return false;
        }
    }
    if ((misc & OLEMISC_SETCLIENTSITEFIRST) == 0)
        m_object->SetClientSite(clientSite);

    void* view = NULL;
    // IViewObjectEx is preferred because FilterMessage uses it for hit tests; both members then
    // hold separate references to the one interface. Otherwise IViewObject2 or IViewObject is kept
    // for drawing only, and m_viewObjectEx stays null.
    if (SUCCEEDED(m_object->QueryInterface(IID_IViewObjectEx, &view)) && view != NULL) {
        m_site->m_viewObjectEx = static_cast<IViewObjectEx*>(view);
        m_site->m_viewObject = m_site->m_viewObjectEx;
        m_site->m_viewObject->AddRef();
    } else if (SUCCEEDED(m_object->QueryInterface(IID_IViewObject2, &view)) && view != NULL) {
        m_site->m_viewObject = static_cast<IViewObject2*>(view);
    } else if (SUCCEEDED(m_object->QueryInterface(IID_IViewObject, &view)) && view != NULL) {
        m_site->m_viewObject = static_cast<IViewObject*>(view);
    }
    m_object->SetHostNames(L"UIActiveX", NULL);
    if (m_manager != NULL)
        m_manager->RaiseNotify(this, L"showactivex", 0, 0, false);
    // The object may be released by a listener of the notification.
    if (m_object == NULL || m_site == NULL)
        return false;

    result = S_OK;
    // Objects marked invisible at run time are not activated, and result stays S_OK.
    if ((misc & OLEMISC_INVISIBLEATRUNTIME) == 0) {
        RECT rect = m_itemRect;
        // The rectangle is the control's position in the paint window. During activation the
        // object may call back into the site, which chooses windowless or windowed hosting.
        result = m_object->DoVerb(OLEIVERB_INPLACEACTIVATE, NULL, clientSite, 0,
                                  m_manager != NULL ? m_manager->GetPaintWindow() : NULL, &rect);
    }
    // Checked again because callbacks made during activation may also release the object.
    if (m_object == NULL || m_site == NULL)
        return false;
    IObjectWithSite* withSite = NULL;
    if (SUCCEEDED(m_object->QueryInterface(IID_IObjectWithSite, reinterpret_cast<void**>(&withSite))) &&
        withSite != NULL) {
        withSite->SetSite(clientSite);
        withSite->Release();
    }
    // The object stays held even when activation failed; only the returned value reports the
    // failure.
    return SUCCEEDED(result);
}

void CActiveXUI::PlaceObject(bool alwaysSetRects)
{
    if (m_object == NULL || m_site == NULL)
        return;
    HDC screen = ::GetDC(NULL);
    // Pixels are converted to HIMETRIC, hundredths of a millimetre, at the screen's logical DPI.
    // For example, 200 pixels at 96 DPI gives MulDiv(2540, 200, 96) = 5292.
    SIZEL extent = {MulDiv(2540, m_itemRect.GetWidth(), GetDeviceCaps(screen, LOGPIXELSX)),
                    MulDiv(2540, m_itemRect.GetHeight(), GetDeviceCaps(screen, LOGPIXELSY))};
    ::ReleaseDC(NULL, screen);
    m_object->SetExtent(DVASPECT_CONTENT, &extent);
    // A kept object gets rectangles only when alwaysSetRects is true; SetPos always passes true.
    if (m_site->m_inPlaceObject != NULL && (alwaysSetRects || !m_keepObject)) {
        const RECT rect = m_site->HostRect();
        m_site->m_inPlaceObject->SetObjectRects(&rect, &rect);
    }
    // A windowed object's child is moved to the control's position in the paint window, which is
    // why HostRect starts it at the origin.
    if (m_site->m_window != NULL) {
        ::MoveWindow(m_site->m_window->GetHWND(), m_itemRect.left, m_itemRect.top, m_itemRect.GetWidth(),
                     m_itemRect.GetHeight(), TRUE);
    }
}

void CActiveXUI::SetPos(RECT rect, bool needInvalidate)
{
    CControlUI::SetPos(rect, needInvalidate);
    // Unlike SetManager, placement creates the object even while delay is on, once a class id and
    // a manager exist.
    if (!m_created && !IsEqualGUID(m_classId, GUID_NULL) && m_manager != NULL)
        InstantiateComControl();
    PlaceObject(true);
}

void CActiveXUI::Move(SIZE offset, bool needInvalidate)
{
    CControlUI::Move(offset, needInvalidate);
    if (m_site != NULL && m_site->m_window != NULL) {
        ::MoveWindow(m_site->m_window->GetHWND(), m_itemRect.left, m_itemRect.top, m_itemRect.GetWidth(),
                     m_itemRect.GetHeight(), TRUE);
    }
}

void CActiveXUI::ShowChildWindow(bool show)
{
    if (m_site != NULL && m_site->m_window != NULL)
        ::ShowWindow(m_site->m_window->GetHWND(), show ? SW_SHOW : SW_HIDE);
}

void CActiveXUI::SetVisible(bool visible)
{
    // The child window follows IsVisible as read after the base call applies the change; this is
    // skipped when SurvivesCall returns false.
    if (SurvivesCall([&] { CControlUI::SetVisible(visible); }))
        ShowChildWindow(IsVisible());
}

void CActiveXUI::SetInternalVisible(bool visible)
{
    if (SurvivesCall([&] { CControlUI::SetInternalVisible(visible); }))
        ShowChildWindow(IsVisible());
}

void CActiveXUI::PaintControl(HDC dc, const RECT& dirty)
{
    CControlUI::PaintControl(dc, dirty);
    // Only windowless objects are drawn here, after the base paint and only where the dirty
    // rectangle meets the control; windowed objects paint in their own child window.
    if (m_site == NULL || !m_site->m_windowless || m_site->m_viewObject == NULL)
        return;
    RECT overlap;
    if (!IntersectRect(&overlap, &dirty, &m_itemRect))
        return;
    RECTL bounds = {m_itemRect.left, m_itemRect.top, m_itemRect.right, m_itemRect.bottom};
    m_site->m_viewObject->Draw(DVASPECT_CONTENT, -1, NULL, NULL, NULL, dc, &bounds, &bounds, NULL, 0);
}

// Forwards mouse, keyboard, help and context-menu messages to the active windowless object; every
// other message returns 0 untouched. Mouse messages pass only on a hit or while the object holds
// capture, and keys only while the control has focus.
LRESULT CActiveXUI::FilterMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    if (m_site == NULL || !m_site->m_inPlaceActive || m_site->m_inPlaceWindowless == NULL)
        return 0;
    bool countsAsHandled = true;
    if ((message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || message == WM_SETCURSOR) {
        if (!IsMouseEnabled())
            return 0;
        // WM_SETCURSOR carries no point and the wheel's is on the screen: both are taken to
        // the paint window's client area like every other mouse message's point.
        POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        const HWND paintWindow = m_manager != NULL ? m_manager->GetPaintWindow() : NULL;
        if (message == WM_SETCURSOR) {
            ::GetCursorPos(&point);
            ::ScreenToClient(paintWindow, &point);
        } else if (message == WM_MOUSEWHEEL || message == WM_MOUSEHWHEEL) {
            ::ScreenToClient(paintWindow, &point);
        }
        // While the object holds capture, every mouse message goes to it wherever the point lies.
        if (!m_site->m_captured) {
            const RECT rect = m_itemRect;
            bool hit = false;
            if (m_site->m_viewObjectEx != NULL) {
                DWORD answer = HITRESULT_OUTSIDE;
                hit = SUCCEEDED(m_site->m_viewObjectEx->QueryHitPoint(DVASPECT_CONTENT, &rect, point, 0, &answer)) &&
                      answer == HITRESULT_HIT;
            } else {
                // Without the Ex view the object is taken to fill its rectangle.
                hit = ::PtInRect(&rect, point) != FALSE;
            }
            if (!hit)
                return 0;
        }
        // WM_SETCURSOR is passed on but not marked handled, so the host can still set a cursor;
        // help and context-menu messages are treated the same way.
        countsAsHandled = message != WM_SETCURSOR;
    } else if (message >= WM_KEYFIRST && message <= WM_KEYLAST) {
        if (!IsFocused())
            return 0;
    } else if (message == WM_HELP || message == WM_CONTEXTMENU) {
        countsAsHandled = false;
    } else {
        return 0;
    }
    LRESULT result = 0;
    // handled is set only when the object returns S_OK; any other answer leaves it as the caller
    // had it.
    if (m_site->m_inPlaceWindowless->OnWindowMessage(message, wParam, lParam, &result) == S_OK)
        handled = countsAsHandled;
    return result;
}

bool CActiveXUI::IsFocusInHostWindow() const
{
    // A windowless object shares the paint window, so focus there counts only while this control
    // also has focus. For a windowed object, the parent chain is walked up from the focused
    // window, so focus on the child or any window below it counts.
    if (m_hostWindow == NULL)
        return false;
    if (m_site != NULL && m_site->m_windowless)
        return ::GetFocus() == m_hostWindow && IsFocused();
    for (HWND window = ::GetFocus(); window != NULL; window = ::GetParent(window)) {
        if (window == m_hostWindow)
            return true;
    }
    return false;
}

LRESULT CActiveXUI::TranslateAcceleratorIn(IUnknown* object, MSG* message) const
{
    // S_FALSE is returned for non-key messages, when focus is elsewhere, or when the object lacks
    // IOleInPlaceActiveObject; E_NOTIMPL for a null object; otherwise the object's own answer,
    // S_OK when it translated the key.
    if (message == NULL || message->message < WM_KEYFIRST || message->message > WM_KEYLAST)
        return S_FALSE;
    if (object == NULL)
        return E_NOTIMPL;
    if (!IsFocusInHostWindow())
        return S_FALSE;
    IOleInPlaceActiveObject* active = NULL;
    if (FAILED(object->QueryInterface(IID_IOleInPlaceActiveObject, reinterpret_cast<void**>(&active))) ||
        active == NULL)
        return S_FALSE;
    const HRESULT result = active->TranslateAccelerator(message);
    active->Release();
    return result;
}

namespace {

// Expects non-null source and point. A success that yields a null container or a null point
// becomes E_NOINTERFACE, so a successful result always comes with a point.
HRESULT FindEventPoint(IUnknown* source, REFIID events, IConnectionPoint** point)
{
    *point = NULL;
    IConnectionPointContainer* container = NULL;
    HRESULT result = source->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container));
    if (FAILED(result) || container == NULL)
        return FAILED(result) ? result : E_NOINTERFACE;
    result = container->FindConnectionPoint(events, point);
    container->Release();
    if (SUCCEEDED(result) && *point == NULL)
        result = E_NOINTERFACE;
    return result;
}

}  // namespace

HRESULT CActiveXUI::ConnectEventSink(IUnknown* source, REFIID events, IDispatch* sink, DWORD& cookie)
{
    // cookie stays 0 unless Advise succeeds, so a non-zero cookie always marks a live connection
    // for DisconnectEventSink. A null source gives S_FALSE rather than an error.
    cookie = 0;
    if (source == NULL)
        return S_FALSE;
    IConnectionPoint* point = NULL;
    HRESULT result = FindEventPoint(source, events, &point);
    if (FAILED(result))
        return result;
    result = point->Advise(sink, &cookie);
    if (FAILED(result))
        cookie = 0;
    point->Release();
    return result;
}

void CActiveXUI::DisconnectEventSink(IUnknown* source, REFIID events, DWORD& cookie)
{
    if (source == NULL || cookie == 0)
        return;
    IConnectionPoint* point = NULL;
    if (SUCCEEDED(FindEventPoint(source, events, &point))) {
        point->Unadvise(cookie);
        point->Release();
    }
    // The cookie is cleared even when the point cannot be found, so the same cookie is never
    // unadvised twice.
    cookie = 0;
}

}  // namespace SkinUI
