// An in-process COM server of test controls, reached by the host through "modulename" (its
// DllGetClassObject) or by class id once the tests register its class objects: a windowless
// object with a hit test of its own (only the left half of it answers), a windowless object
// with no Ex view, a windowed object, an object invisible at run time, and one that stands in
// for the web browser and the Flash player (IWebBrowser2, a connection point for events).
// What they see is kept in one record the tests read.
#include <windows.h>
#include <ole2.h>
#include <ocidl.h>

#include "TestControlsState.h"

namespace {

// DllGetClassObject maps a class id to one of five static factories by kind, and each factory
// builds an Object whose QueryInterface offers or hides interfaces by that kind. The host then
// drives the object through SetClientSite, DoVerb activation, drawing and windowless messages, and
// each step bumps counters in g_state. That record is shared by every object in the process and
// returned by TestControls_State, so counts add up across objects. The browser kind also owns a
// browser block whose identity is the object's IOleObject face, plus a connection point that keeps
// one sink in g_state. DllMain registers the window class that DoVerb uses for the windowed kind.
TestControlsState g_state;
// Set on process attach and used as the instance of each child window.
HMODULE g_module;

// Indexes kClassTexts, kColors and g_factories; kKindCount is their length.
enum Kind {
    kWindowless,
    kPlain,
    kWindowed,
    kInvisible,
    kBrowser,
    kKindCount
};

const wchar_t* const kClassTexts[kKindCount] = {TEST_WINDOWLESS_CLSID_TEXT, TEST_PLAIN_CLSID_TEXT,
                                                TEST_WINDOWED_CLSID_TEXT, TEST_INVISIBLE_CLSID_TEXT,
                                                TEST_BROWSER_CLSID_TEXT};
// Packed as 0xRRGGBB, which is how ToColorRef reads them.
const DWORD kColors[kKindCount] = {TEST_WINDOWLESS_COLOR, TEST_PLAIN_COLOR, TEST_WINDOWED_COLOR, 0, TEST_BROWSER_COLOR};

const GUID kWebBrowser2Id = {0xD30C1661, 0xCDAF, 0x11D0, {0x8A, 0x3E, 0x00, 0xC0, 0x4F, 0xC9, 0xE2, 0x6E}};
const GUID kShockwaveFlashId = {0xD27CDB6C, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

// Parses each class text on every call and compares; returns the kind index, or -1 when no text
// both parses and matches.
int KindOf(REFCLSID classId)
{
    for (int kind = 0; kind < kKindCount; ++kind) {
        CLSID known;
        if (SUCCEEDED(CLSIDFromString(const_cast<LPOLESTR>(kClassTexts[kind]), &known)) && IsEqualGUID(known, classId))
            return kind;
    }
    return -1;
}

COLORREF ToColorRef(DWORD rgb)
{
    // Moves red from the high byte to COLORREF's low byte: 0x336699 becomes RGB(0x33, 0x66, 0x99).
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

void NoteAccelerators(HACCEL table)
{
    // Stores each distinct table in the first free slot. A repeat is ignored, and once every slot
    // is full a new table is dropped. NULL is never stored, because the equality test matches the
    // first empty slot first.
    for (HACCEL& slot : g_state.accelerators) {
        if (slot == table)
            return;
        if (slot == NULL) {
            slot = table;
            return;
        }
    }
}

LRESULT CALLBACK ChildProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Fills the whole client area with the windowed colour; returning 1 tells Windows the
    // background is erased.
    if (message == WM_ERASEBKGND) {
        RECT client;
        GetClientRect(window, &client);
        HBRUSH brush = CreateSolidBrush(ToColorRef(TEST_WINDOWED_COLOR));
        FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
        DeleteObject(brush);
        return 1;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

class Object;

// The one connection point every event interface asks for; one sink at a time.
class ConnectionPoint : public IConnectionPoint
{
public:
    // The point is a member of its owner, so no reference is held on it.
    explicit ConnectionPoint(Object* owner) : m_owner(owner) {}
    STDMETHOD(QueryInterface)(REFIID iid, void** object) override;
    STDMETHOD_(ULONG, AddRef)() override;
    STDMETHOD_(ULONG, Release)() override;
    STDMETHOD(GetConnectionInterface)(IID* iid) override
    {
        *iid = IID_IDispatch;
        return S_OK;
    }
    STDMETHOD(GetConnectionPointContainer)(IConnectionPointContainer**) override { return E_NOTIMPL; }
    // The sink lives in g_state, so only one sink exists in the whole process; a second Advise
    // fails until Unadvise. The IDispatch query holds a reference on the sink until Unadvise.
    STDMETHOD(Advise)(IUnknown* sink, DWORD* cookie) override
    {
        if (sink == NULL || cookie == NULL || g_state.sink != NULL)
            return E_INVALIDARG;
        if (FAILED(sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&g_state.sink))))
            return E_NOINTERFACE;
        g_state.liveConnections++;
        *cookie = 7;
        return S_OK;
    }
    STDMETHOD(Unadvise)(DWORD cookie) override
    {
        if (cookie != 7 || g_state.sink == NULL)
            return E_INVALIDARG;
        g_state.sink->Release();
        g_state.sink = NULL;
        g_state.liveConnections--;
        return S_OK;
    }
    STDMETHOD(EnumConnections)(IEnumConnections**) override { return E_NOTIMPL; }

private:
    Object* m_owner;
};

class Object final : public IOleObject,
                     public IViewObjectEx,
                     public IOleInPlaceObjectWindowless,
                     public IOleInPlaceActiveObject,
                     public IOleControl,
                     public IConnectionPointContainer,
                     public IRunnableObject
{
public:
    // The browser block gets this IOleObject face as its outer, so its identity and count come
    // back here; if creation fails, m_browser stays NULL and the browser interfaces are refused.
    explicit Object(int kind) : m_refCount(1), m_kind(kind), m_point(this)
    {
        m_rect = RECT{0, 0, 0, 0};
        if (kind == kBrowser)
            m_browser = TestBrowser_Create(static_cast<IOleObject*>(this), &g_state);
        // liveObjects is balanced in the destructor; createdObjects only grows.
        g_state.liveObjects++;
        g_state.createdObjects++;
    }

    // ---- IUnknown ----
    STDMETHOD(QueryInterface)(REFIID iid, void** object) override
    {
        if (object == NULL)
            return E_POINTER;
        *object = NULL;
        // Faces depend on kind. Invisible refuses IViewObject and IViewObject2. Only windowless
        // and browser give IViewObjectEx. Windowed gives IOleInPlaceObject but refuses the
        // windowless one. Only browser is a connection point container. The browser ids, IDispatch
        // among them, resolve to the browser block.
        if (iid == IID_IUnknown || iid == IID_IOleObject)
            *object = static_cast<IOleObject*>(this);
        else if (iid == IID_IViewObject || iid == IID_IViewObject2)
            *object = m_kind != kInvisible ? static_cast<IViewObjectEx*>(this) : NULL;
        else if (iid == IID_IViewObjectEx)
            *object = m_kind == kWindowless || m_kind == kBrowser ? static_cast<IViewObjectEx*>(this) : NULL;
        else if (iid == IID_IOleInPlaceObject || iid == IID_IOleWindow)
            *object = static_cast<IOleInPlaceObjectWindowless*>(this);
        else if (iid == IID_IOleInPlaceObjectWindowless)
            *object = m_kind != kWindowed ? static_cast<IOleInPlaceObjectWindowless*>(this) : NULL;
        else if (iid == IID_IOleInPlaceActiveObject)
            *object = static_cast<IOleInPlaceActiveObject*>(this);
        else if (iid == IID_IOleControl)
            *object = static_cast<IOleControl*>(this);
        else if (iid == IID_IRunnableObject)
            *object = static_cast<IRunnableObject*>(this);
        else if (iid == IID_IConnectionPointContainer)
            *object = m_kind == kBrowser ? static_cast<IConnectionPointContainer*>(this) : NULL;
        else if ((iid == kWebBrowser2Id || iid == kShockwaveFlashId || iid == IID_IDispatch) && m_browser != NULL)
            *object = m_browser;
        if (*object == NULL)
            return E_NOINTERFACE;
        // One reference on this object's count for whatever face was returned; for the browser
        // face this balances Browser_Release, which forwards here.
        AddRef();
        return S_OK;
    }
    STDMETHOD_(ULONG, AddRef)() override { return static_cast<ULONG>(InterlockedIncrement(&m_refCount)); }
    STDMETHOD_(ULONG, Release)() override
    {
        const LONG count = InterlockedDecrement(&m_refCount);
        if (count == 0)
            delete this;
        return static_cast<ULONG>(count);
    }

    // ---- IOleObject ----
    STDMETHOD(SetClientSite)(IOleClientSite* site) override
    {
        // Takes the new reference before dropping the old one, so setting the same site twice
        // never lets it reach zero; clientSite records the latest site without a reference.
        if (site != NULL) {
            site->AddRef();
            g_state.liveSites++;
        }
        if (m_site != NULL) {
            m_site->Release();
            g_state.liveSites--;
        }
        m_site = site;
        g_state.clientSite = site;
        return S_OK;
    }
    STDMETHOD(GetClientSite)(IOleClientSite** site) override
    {
        *site = m_site;
        if (m_site != NULL)
            m_site->AddRef();
        return S_OK;
    }
    STDMETHOD(SetHostNames)(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    // Only leaves in-place activity; the client site stays held until SetClientSite(NULL) or
    // destruction.
    STDMETHOD(Close)(DWORD) override
    {
        InPlaceDeactivate();
        return S_OK;
    }
    STDMETHOD(SetMoniker)(DWORD, IMoniker*) override { return E_NOTIMPL; }
    STDMETHOD(GetMoniker)(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    STDMETHOD(InitFromData)(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    STDMETHOD(GetClipboardData)(DWORD, IDataObject**) override { return E_NOTIMPL; }
    STDMETHOD(DoVerb)(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND parent, LPCRECT rect) override
    {
        // Counted on every call, even before in-place activation; the site is told only when one
        // is held.
        if (verb == OLEIVERB_UIACTIVATE) {
            g_state.uiActivations++;
            if (m_inPlaceSite != NULL)
                m_inPlaceSite->OnUIActivate();
            return S_OK;
        }
        if (verb != OLEIVERB_INPLACEACTIVATE)
            return E_NOTIMPL;
        // Already active: a repeat call succeeds without counting again or querying the site
        // again.
        if (m_inPlaceSite != NULL)
            return S_OK;
        // The in-place site reference taken here is released on failure below or in
        // InPlaceDeactivate.
        if (site == NULL || FAILED(site->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&m_inPlaceSite))))
            return E_FAIL;
        g_state.inPlaceActivations++;
        if (rect != NULL)
            m_rect = *rect;
        (void)parent;
        HRESULT result;
        // The windowed kind uses plain activation. Every other kind needs the site's windowless
        // interface, and if the site lacks it, the query's failure ends activation.
        // windowlessActivations counts every call that reached OnInPlaceActivateEx, even a failed
        // one.
        if (m_kind == kWindowed) {
            result = m_inPlaceSite->OnInPlaceActivate();
        } else {
            IOleInPlaceSiteWindowless* windowless = NULL;
            result =
                m_inPlaceSite->QueryInterface(IID_IOleInPlaceSiteWindowless, reinterpret_cast<void**>(&windowless));
            if (SUCCEEDED(result)) {
                BOOL noRedraw = FALSE;
                result = windowless->OnInPlaceActivateEx(&noRedraw, ACTIVATE_WINDOWLESS);
                windowless->Release();
                g_state.windowlessActivations++;
            }
        }
        if (FAILED(result)) {
            m_inPlaceSite->Release();
            m_inPlaceSite = NULL;
            return result;
        }
        IOleInPlaceFrame* frame = NULL;
        IOleInPlaceUIWindow* document = NULL;
        RECT position = m_rect;
        RECT clip = m_rect;
        OLEINPLACEFRAMEINFO info = {};
        info.cb = sizeof(info);
        // The window context is optional, and a failure is ignored. Frame and document are
        // released at once because only the accelerator table is kept.
        if (SUCCEEDED(m_inPlaceSite->GetWindowContext(&frame, &document, &position, &clip, &info))) {
            g_state.windowContexts++;
            NoteAccelerators(info.haccel);
            if (frame != NULL)
                frame->Release();
            if (document != NULL)
                document->Release();
        }
        // The child window takes the position from the window context and is parented to the
        // site's window; if GetWindow fails, host stays NULL.
        if (m_kind == kWindowed) {
            HWND host = NULL;
            m_inPlaceSite->GetWindow(&host);
            m_window = CreateWindowExW(0, L"TestControlWindow", L"", WS_CHILD | WS_VISIBLE, position.left, position.top,
                                       position.right - position.left, position.bottom - position.top, host, NULL,
                                       g_module, NULL);
            g_state.childWindow = m_window;
        }
        return S_OK;
    }
    STDMETHOD(EnumVerbs)(IEnumOLEVERB**) override { return E_NOTIMPL; }
    STDMETHOD(Update)() override { return S_OK; }
    STDMETHOD(IsUpToDate)() override { return S_OK; }
    STDMETHOD(GetUserClassID)(CLSID*) override { return E_NOTIMPL; }
    STDMETHOD(GetUserType)(DWORD, LPOLESTR*) override { return E_NOTIMPL; }
    STDMETHOD(SetExtent)(DWORD, SIZEL*) override { return S_OK; }
    STDMETHOD(GetExtent)(DWORD, SIZEL*) override { return E_NOTIMPL; }
    STDMETHOD(Advise)(IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    STDMETHOD(Unadvise)(DWORD) override { return E_NOTIMPL; }
    STDMETHOD(EnumAdvise)(IEnumSTATDATA**) override { return E_NOTIMPL; }
    STDMETHOD(GetMiscStatus)(DWORD, DWORD* status) override
    {
        *status = OLEMISC_RECOMPOSEONRESIZE | (m_kind == kInvisible ? OLEMISC_INVISIBLEATRUNTIME : 0);
        return S_OK;
    }
    STDMETHOD(SetColorScheme)(LOGPALETTE*) override { return E_NOTIMPL; }

    // ---- IViewObjectEx ----
    STDMETHOD(Draw)
    (DWORD, LONG, void*, DVTARGETDEVICE*, HDC, HDC dc, LPCRECTL bounds, LPCRECTL, BOOL(STDMETHODCALLTYPE*)(ULONG_PTR),
     ULONG_PTR) override
    {
        // Fills the bounds with the kind's colour, counting each draw.
        if (dc == NULL || bounds == NULL)
            return E_INVALIDARG;
        g_state.draws++;
        RECT rect = {bounds->left, bounds->top, bounds->right, bounds->bottom};
        HBRUSH brush = CreateSolidBrush(ToColorRef(kColors[m_kind]));
        FillRect(dc, &rect, brush);
        DeleteObject(brush);
        return S_OK;
    }
    STDMETHOD(GetColorSet)(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE**) override { return E_NOTIMPL; }
    STDMETHOD(Freeze)(DWORD, LONG, void*, DWORD*) override { return E_NOTIMPL; }
    STDMETHOD(Unfreeze)(DWORD) override { return E_NOTIMPL; }
    STDMETHOD(SetAdvise)(DWORD, DWORD, IAdviseSink*) override { return E_NOTIMPL; }
    STDMETHOD(GetAdvise)(DWORD*, DWORD*, IAdviseSink**) override { return E_NOTIMPL; }
    STDMETHOD(GetExtent)(DWORD, LONG, DVTARGETDEVICE*, LPSIZEL) override { return E_NOTIMPL; }
    STDMETHOD(GetRect)(DWORD, LPRECTL) override { return E_NOTIMPL; }
    STDMETHOD(GetViewStatus)(DWORD*) override { return E_NOTIMPL; }
    STDMETHOD(QueryHitPoint)(DWORD, LPCRECT bounds, POINT point, LONG, DWORD* result) override
    {
        // Only the left half of the object is solid.
        RECT solid = *bounds;
        solid.right = solid.left + (solid.right - solid.left) / 2;
        *result = PtInRect(&solid, point) ? HITRESULT_HIT : HITRESULT_OUTSIDE;
        return S_OK;
    }
    STDMETHOD(QueryHitRect)(DWORD, LPCRECT, LPCRECT, LONG, DWORD*) override { return E_NOTIMPL; }
    STDMETHOD(GetNaturalExtent)(DWORD, LONG, DVTARGETDEVICE*, HDC, DVEXTENTINFO*, LPSIZEL) override
    {
        return E_NOTIMPL;
    }

    // ---- IOleWindow, IOleInPlaceObjectWindowless ----
    STDMETHOD(GetWindow)(HWND* window) override
    {
        *window = m_window;
        return m_window != NULL ? S_OK : E_FAIL;
    }
    STDMETHOD(ContextSensitiveHelp)(BOOL) override { return E_NOTIMPL; }
    STDMETHOD(InPlaceDeactivate)() override
    {
        // Safe to call again. The window is destroyed before the site hears of it, and
        // m_inPlaceSite is cleared before OnInPlaceDeactivate, so a re-entrant call returns at the
        // check above.
        if (m_inPlaceSite == NULL)
            return S_OK;
        if (m_window != NULL) {
            if (IsWindow(m_window))
                DestroyWindow(m_window);
            if (g_state.childWindow == m_window)
                g_state.childWindow = NULL;
            m_window = NULL;
        }
        IOleInPlaceSite* site = m_inPlaceSite;
        m_inPlaceSite = NULL;
        site->OnInPlaceDeactivate();
        site->Release();
        return S_OK;
    }
    STDMETHOD(UIDeactivate)() override { return S_OK; }
    STDMETHOD(SetObjectRects)(LPCRECT position, LPCRECT) override
    {
        // A NULL position keeps the old rectangle but still moves the window to it.
        if (position != NULL)
            m_rect = *position;
        if (m_window != NULL)
            MoveWindow(m_window, m_rect.left, m_rect.top, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top, TRUE);
        return S_OK;
    }
    STDMETHOD(ReactivateAndUndo)() override { return E_NOTIMPL; }
    STDMETHOD(OnWindowMessage)(UINT message, WPARAM, LPARAM lParam, LRESULT* result) override
    {
        *result = 0;
        // Every message is recorded and reported handled with a result of 0.
        g_state.lastMessage = message;
        // A click takes the keyboard, as real windowless controls do through their site.
        if (message == WM_LBUTTONDOWN && m_inPlaceSite != NULL) {
            IOleInPlaceSiteWindowless* site = NULL;
            if (SUCCEEDED(
                    m_inPlaceSite->QueryInterface(IID_IOleInPlaceSiteWindowless, reinterpret_cast<void**>(&site)))) {
                site->SetFocus(TRUE);
                site->Release();
            }
        }
        // lastPoint reads the coordinates as signed 16-bit halves, so lParam 0xFFFF000A gives x 10
        // and y -1. WM_SETCURSOR is counted, but its lParam holds no point.
        if ((message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || message == WM_SETCURSOR) {
            g_state.mouseMessages++;
            if (message != WM_SETCURSOR) {
                g_state.lastPoint.x = static_cast<short>(LOWORD(lParam));
                g_state.lastPoint.y = static_cast<short>(HIWORD(lParam));
            }
        } else if (message >= WM_KEYFIRST && message <= WM_KEYLAST) {
            g_state.keyMessages++;
        }
        return S_OK;
    }
    STDMETHOD(GetDropTarget)(IDropTarget**) override { return E_NOTIMPL; }

    // ---- IOleInPlaceActiveObject ----
    STDMETHOD(TranslateAccelerator)(LPMSG) override
    {
        // S_OK tells the caller the message was translated, so every message passed here counts as
        // consumed.
        g_state.acceleratorCalls++;
        return S_OK;
    }
    STDMETHOD(OnFrameWindowActivate)(BOOL) override { return S_OK; }
    STDMETHOD(OnDocWindowActivate)(BOOL) override { return S_OK; }
    STDMETHOD(ResizeBorder)(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
    STDMETHOD(EnableModeless)(BOOL) override { return S_OK; }

    // ---- IOleControl ----
    STDMETHOD(GetControlInfo)(CONTROLINFO*) override { return E_NOTIMPL; }
    STDMETHOD(OnMnemonic)(MSG*) override { return E_NOTIMPL; }
    STDMETHOD(OnAmbientPropertyChange)(DISPID) override { return S_OK; }
    STDMETHOD(FreezeEvents)(BOOL) override { return S_OK; }

    // ---- IConnectionPointContainer ----
    STDMETHOD(EnumConnectionPoints)(IEnumConnectionPoints**) override { return E_NOTIMPL; }
    // Any iid gets the same point; the reference is taken on this object, because the point counts
    // through its owner.
    STDMETHOD(FindConnectionPoint)(REFIID, IConnectionPoint** point) override
    {
        *point = &m_point;
        AddRef();
        return S_OK;
    }

    // ---- IRunnableObject ----
    STDMETHOD(GetRunningClass)(LPCLSID) override { return E_NOTIMPL; }
    STDMETHOD(Run)(LPBINDCTX) override { return S_OK; }
    STDMETHOD_(BOOL, IsRunning)() override { return TRUE; }
    // Keeps a net count: +1 per lock, -1 per unlock.
    STDMETHOD(LockRunning)(BOOL lock, BOOL) override
    {
        g_state.runningLocks += lock ? 1 : -1;
        return S_OK;
    }
    STDMETHOD(SetContainedObject)(BOOL) override { return S_OK; }

private:
    // Private, so only the last Release ends an object. It deactivates, drops the client site and
    // frees the browser block it allocated.
    ~Object()
    {
        InPlaceDeactivate();
        SetClientSite(NULL);
        if (m_browser != NULL)
            HeapFree(GetProcessHeap(), 0, m_browser);
        g_state.liveObjects--;
    }

    LONG m_refCount;
    int m_kind;
    ConnectionPoint m_point;
    IOleClientSite* m_site = NULL;
    IOleInPlaceSite* m_inPlaceSite = NULL;
    IUnknown* m_browser = NULL;
    HWND m_window = NULL;
    RECT m_rect;
};

STDMETHODIMP ConnectionPoint::QueryInterface(REFIID iid, void** object)
{
    if (iid != IID_IUnknown && iid != IID_IConnectionPoint) {
        *object = NULL;
        return E_NOINTERFACE;
    }
    *object = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) ConnectionPoint::AddRef()
{
    // The point shares its owner's count, so holding the point keeps the object alive.
    return static_cast<IOleObject*>(m_owner)->AddRef();
}

STDMETHODIMP_(ULONG) ConnectionPoint::Release()
{
    return static_cast<IOleObject*>(m_owner)->Release();
}

class Factory : public IClassFactory
{
public:
    explicit Factory(int kind) : m_kind(kind) {}
    STDMETHOD(QueryInterface)(REFIID iid, void** object) override
    {
        if (iid != IID_IUnknown && iid != IID_IClassFactory) {
            *object = NULL;
            return E_NOINTERFACE;
        }
        *object = static_cast<IClassFactory*>(this);
        return S_OK;
    }
    // The factories are static and never freed, so counting does nothing and QueryInterface takes
    // no reference.
    STDMETHOD_(ULONG, AddRef)() override { return 2; }
    STDMETHOD_(ULONG, Release)() override { return 1; }
    STDMETHOD(CreateInstance)(IUnknown* outer, REFIID iid, void** object) override
    {
        *object = NULL;
        if (outer != NULL)
            return CLASS_E_NOAGGREGATION;
        // The new object starts at 1. The query adds a reference and the Release drops the
        // creator's, so an unsupported iid deletes the object and returns the error. For example,
        // asking the windowed kind for IOleInPlaceObjectWindowless gives E_NOINTERFACE and
        // liveObjects drops back.
        Object* made = new Object(m_kind);
        const HRESULT result = made->QueryInterface(iid, object);
        static_cast<IOleObject*>(made)->Release();
        return result;
    }
    STDMETHOD(LockServer)(BOOL) override { return S_OK; }

private:
    int m_kind;
};

// Order must match Kind, since kinds index this array.
Factory g_factories[kKindCount] = {Factory(kWindowless), Factory(kPlain), Factory(kWindowed), Factory(kInvisible),
                                   Factory(kBrowser)};

}  // namespace

extern "C" __declspec(dllexport) TestControlsState* TestControls_State()
{
    return &g_state;
}

extern "C" __declspec(dllexport) HRESULT __stdcall DllGetClassObject(REFCLSID classId, REFIID iid, void** object)
{
    const int kind = KindOf(classId);
    if (kind < 0) {
        *object = NULL;
        return CLASS_E_CLASSNOTAVAILABLE;
    }
    return g_factories[kind].QueryInterface(iid, object);
}

extern "C" __declspec(dllexport) HRESULT __stdcall DllCanUnloadNow()
{
    // Never reports unloadable, so COM keeps the module, and with it g_state, loaded.
    return S_FALSE;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    // Registers the child window class once on load, before any windowed activation can need it.
    if (reason == DLL_PROCESS_ATTACH) {
        g_module = instance;
        WNDCLASSW wc = {};
        wc.lpfnWndProc = ChildProc;
        wc.hInstance = instance;
        wc.lpszClassName = L"TestControlWindow";
        RegisterClassW(&wc);
    }
    return TRUE;
}
