// The web browser control: creation on top of the host, the document host's answers, the
// event sink, downloads and script errors, and keyboard accelerators.
#include "WebBrowserUI.h"

#include <downloadmgr.h>
#include <exdispid.h>
#include <mshtml.h>

#include "PaintManagerUI.h"

#include <new>

#include <wchar.h>

namespace SkinUI {

namespace {

// Interface and group ids the import libraries do not carry.
const GUID kDownloadManagerId = {0x988934A4, 0x064B, 0x11D3, {0xBB, 0x80, 0x00, 0x10, 0x4B, 0x35, 0xE7, 0xF9}};
const GUID kDocHostCommandGroup = {0xF38BC242, 0xB950, 0x11D1, {0x89, 0x18, 0x00, 0xC0, 0x4F, 0xC2, 0xC8, 0x36}};
const GUID kCustomDocId = {0x3050F3F0, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};
const GUID kDocHostUIHandlerId = {0xBD3F23C0, 0xD43E, 0x11CF, {0x89, 0x3B, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x1A}};
const GUID kWebBrowserEventsId = {0x34A715A0, 0x6587, 0x11D0, {0x92, 0x4A, 0x00, 0x20, 0xAF, 0xC7, 0xAC, 0x4D}};
const GUID kWebBrowser2Id = {0xD30C1661, 0xCDAF, 0x11D0, {0x8A, 0x3E, 0x00, 0xC0, 0x4F, 0xC9, 0xE2, 0x6E}};
const GUID kHtmlDocument2Id = {0x332C4425, 0x26CB, 0x11D0, {0xB4, 0x83, 0x00, 0xC0, 0x4F, 0xD9, 0x01, 0x19}};
// The class the constructor stores in `m_classId`.
const CLSID kWebBrowserClassId = {0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};

// ORed into the flags the browser already filled in, so neither the inner nor the outer 3D border
// is drawn.
const DWORD kNoBorders = DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_NO3DOUTERBORDER;

// The argument at a place in the event's own order (the dispatch parameters run
// backwards), or null when the event did not bring one of that type.
VARIANT* Argument(DISPPARAMS* params, UINT place, VARTYPE type)
{
    // A place at or past `cArgs` means the event brought fewer arguments than the handler expects.
    if (params == NULL || params->rgvarg == NULL || place >= params->cArgs)
        return NULL;
    // Reverses the order: with 7 arguments, place 0 reads `rgvarg[6]` and place 6 reads
    // `rgvarg[0]`.
    VARIANT* argument = &params->rgvarg[params->cArgs - 1 - place];
    // The type must match exactly, so a `VT_BOOL` does not pass where `VT_BOOL | VT_BYREF` is
    // asked for.
    return V_VT(argument) == type ? argument : NULL;
}

// True when every argument the event carries has the type the handler reads.
bool ArgumentsAre(DISPPARAMS* params, const VARTYPE* types, UINT count)
{
    // The count must be exact: a BeforeNavigate2 call with 6 arguments instead of 7 is refused as
    // a whole.
    if (params == NULL || params->cArgs != count)
        return false;
    for (UINT i = 0; i < count; ++i) {
        VARIANT* argument = Argument(params, i, types[i]);
        if (argument == NULL)
            return false;
        // By-reference arguments must point somewhere.
        if ((types[i] & VT_BYREF) != 0 && V_BYREF(argument) == NULL)
            return false;
    }
    return true;
}

const VARTYPE kVariantRef = VT_VARIANT | VT_BYREF;
const VARTYPE kBoolRef = VT_BOOL | VT_BYREF;

}  // namespace

// The download manager the browser asks for: every download goes to the control, and none
// starts once the control is gone.
class WebBrowserDownloadManager final : public IDownloadManager
{
public:
    // The count starts at 1 for the reference the control keeps in `m_downloadManager`.
    explicit WebBrowserDownloadManager(CWebBrowserUI* owner) : m_refCount(1), m_owner(owner) {}

    // Called from the control's destructor; the browser may still hold this object, and its later
    // Download calls must not reach the destroyed control.
    void Detach() { m_owner = NULL; }

    STDMETHOD(QueryInterface)(REFIID iid, void** object) override
    {
        if (object == NULL)
            return E_POINTER;
        *object = NULL;
        // Both accepted ids hand out the same pointer, so identity comparisons on IUnknown hold.
        if (iid != IID_IUnknown && iid != kDownloadManagerId)
            return E_NOINTERFACE;
        *object = static_cast<IDownloadManager*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHOD_(ULONG, AddRef)() override { return static_cast<ULONG>(InterlockedIncrement(&m_refCount)); }
    STDMETHOD_(ULONG, Release)() override
    {
        // The returned count comes from the decrement's own result, because after `delete this`
        // the member can no longer be read.
        const LONG count = InterlockedDecrement(&m_refCount);
        if (count == 0)
            delete this;
        return static_cast<ULONG>(count);
    }
    STDMETHOD(Download)
    (IMoniker* moniker, IBindCtx* context, DWORD bindVerb, LONG bindFlags, BINDINFO* bindInfo, LPCOLESTR headers,
     LPCOLESTR redirect, UINT codePage) override
    {
        if (m_owner == NULL)
            return S_OK;
        return m_owner->Download(moniker, context, bindVerb, bindFlags, bindInfo, headers, redirect, codePage);
    }

private:
    // Private, so the object can only go through Release, never by a direct delete or as a stack
    // object.
    ~WebBrowserDownloadManager() {}

    LONG m_refCount;
    CWebBrowserUI* m_owner;
};

// `m_refCount` starts at 0 and Release never deletes, so COM references have no say in the
// control's lifetime.
CWebBrowserUI::CWebBrowserUI()
    : m_webBrowser(NULL), m_eventCookie(0), m_refCount(0), m_autoNavigate(false), m_handler(NULL),
      m_downloadManager(NULL)
{
    m_classId = kWebBrowserClassId;
}

CWebBrowserUI::~CWebBrowserUI()
{
    // Ours first (accelerators, events), then the host's part while this is still whole.
    CWebBrowserUI::ReleaseControl();
    // Detach comes before Release so that a reference the browser still holds finds no owner
    // instead of a freed control.
    if (m_downloadManager != NULL) {
        m_downloadManager->Detach();
        m_downloadManager->Release();
        m_downloadManager = NULL;
    }
}

const wchar_t* CWebBrowserUI::GetClass() const
{
    return L"WebBrowserUI";
}

void* CWebBrowserUI::GetInterface(const wchar_t* name)
{
    // A null name falls through to the base's lookup.
    if (name != NULL && wcscmp(name, L"WebBrowser") == 0)
        return static_cast<CWebBrowserUI*>(this);
    return CActiveXUI::GetInterface(name);
}

void CWebBrowserUI::SetAttribute(const wchar_t* name, const wchar_t* value)
{
    // "autonavi" turns on only for "true" in any letter case; any other value, "1" for instance,
    // turns it off.
    if (wcscmp(name, L"homepage") == 0)
        SetHomePage(value);
    else if (wcscmp(name, L"autonavi") == 0)
        SetAutoNavigation(_wcsicmp(value, L"true") == 0);
    else
        CActiveXUI::SetAttribute(name, value);
}

void CWebBrowserUI::SetHomePage(const wchar_t* url)
{
    // A null URL is stored as empty, which InstantiateComControl's IsEmpty check then skips.
    m_homePage = url != NULL ? url : L"";
}

void CWebBrowserUI::SetAutoNavigation(bool autoNavigate)
{
    m_autoNavigate = autoNavigate;
}

WebBrowserEventHandler& CWebBrowserUI::Handler()
{
    // One function-local instance shared by every control that has no handler; its answers are the
    // defaults of WebBrowserEventHandler.
    static WebBrowserEventHandler defaults;
    return m_handler != NULL ? *m_handler : defaults;
}

bool CWebBrowserUI::InstantiateComControl()
{
    // If the base cannot create the object, nothing below runs: no accelerators, no navigation, no
    // sink.
    if (!CActiveXUI::InstantiateComControl())
        return false;
    // Withdrawn with a null argument in ReleaseControl, so TranslateAccelerator is only offered
    // while the object exists.
    OfferAccelerators(this);
    // The result is not checked; when the query gives nothing, `m_webBrowser` stays null and
    // Navigate2 returns at its null check.
    QueryControl(kWebBrowser2Id, reinterpret_cast<void**>(&m_webBrowser));
    if (m_autoNavigate && !m_homePage.IsEmpty())
        Navigate2(m_homePage);
    // Registers this control's IDispatch for the browser's events; the cookie is what
    // ReleaseControl hands to DisconnectEventSink.
    ConnectEventSink(m_webBrowser, kWebBrowserEventsId, static_cast<IDispatch*>(this), m_eventCookie);
    return true;
}

void CWebBrowserUI::ReleaseControl()
{
    // The created flag stays: a released browser is not made again by the next layout.
    OfferAccelerators(NULL);
    // Disconnected while `m_webBrowser` is still held, because the connection is found through
    // that pointer.
    DisconnectEventSink(m_webBrowser, kWebBrowserEventsId, m_eventCookie);
    if (m_webBrowser != NULL) {
        m_webBrowser->Release();
        m_webBrowser = NULL;
    }
    // The host's part: the object, its site and child window go with it.
    CActiveXUI::ReleaseControl();
}

void CWebBrowserUI::Navigate2(const wchar_t* url)
{
    // Null or empty URLs and a missing browser do nothing and report nothing.
    if (url == NULL || url[0] == L'\0' || m_webBrowser == NULL)
        return;
    VARIANT target;
    VariantInit(&target);
    V_VT(&target) = VT_BSTR;
    V_BSTR(&target) = SysAllocString(url);
    // When the string cannot be allocated, no navigation is attempted.
    if (V_BSTR(&target) == NULL)
        return;
    // One VT_EMPTY variant serves as flags, target frame, post data and headers: none of them is
    // given.
    VARIANT empty;
    VariantInit(&empty);
    m_webBrowser->Navigate2(&target, &empty, &empty, &empty, &empty);
    // Frees the BSTR; `empty` holds nothing that needs freeing.
    VariantClear(&target);
}

HRESULT CWebBrowserUI::Download(IMoniker* moniker, IBindCtx* context, DWORD bindVerb, LONG bindFlags,
                                BINDINFO* bindInfo, LPCOLESTR headers, LPCOLESTR redirect, UINT codePage)
{
    // Reached only through the download manager; the default handler answers S_OK, so without an
    // override nothing is downloaded.
    return Handler().Download(this, moniker, context, bindVerb, bindFlags, bindInfo, headers, redirect, codePage);
}

// ---- IUnknown ----

STDMETHODIMP CWebBrowserUI::QueryInterface(REFIID iid, void** object)
{
    if (object == NULL)
        return E_POINTER;
    *object = NULL;
    // IUnknown maps to the IDocHostUIHandler base, so every IUnknown query returns the same
    // pointer.
    if (iid == IID_IUnknown || iid == kDocHostUIHandlerId)
        *object = static_cast<IDocHostUIHandler*>(this);
    else if (iid == IID_IServiceProvider)
        *object = static_cast<IServiceProvider*>(this);
    else if (iid == IID_IOleCommandTarget)
        *object = static_cast<IOleCommandTarget*>(this);
    else if (iid == IID_IDispatch || iid == kWebBrowserEventsId)
        *object = static_cast<IDispatch*>(this);
    if (*object == NULL)
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CWebBrowserUI::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&m_refCount));
}

STDMETHODIMP_(ULONG) CWebBrowserUI::Release()
{
    // The control lives as long as its tree, whatever the count says.
    return static_cast<ULONG>(InterlockedDecrement(&m_refCount));
}

// ---- IDocHostUIHandler ----

STDMETHODIMP CWebBrowserUI::ShowContextMenu(DWORD id, POINT* point, IUnknown* commandTarget, IDispatch* object)
{
    return Handler().ShowContextMenu(this, id, point, commandTarget, object);
}

STDMETHODIMP CWebBrowserUI::GetHostInfo(DOCHOSTUIINFO* info)
{
    // Set before the handler runs, so an owner's handler sees the flags and may still clear them.
    if (info != NULL)
        info->dwFlags |= kNoBorders;
    return Handler().GetHostInfo(this, info);
}

STDMETHODIMP CWebBrowserUI::ShowUI(DWORD id, IOleInPlaceActiveObject* activeObject, IOleCommandTarget* commandTarget,
                                   IOleInPlaceFrame* frame, IOleInPlaceUIWindow* document)
{
    return Handler().ShowUI(this, id, activeObject, commandTarget, frame, document);
}

STDMETHODIMP CWebBrowserUI::HideUI()
{
    return Handler().HideUI(this);
}

STDMETHODIMP CWebBrowserUI::UpdateUI()
{
    return Handler().UpdateUI(this);
}

STDMETHODIMP CWebBrowserUI::EnableModeless(BOOL enable)
{
    return Handler().EnableModeless(this, enable);
}

STDMETHODIMP CWebBrowserUI::OnDocWindowActivate(BOOL activate)
{
    return Handler().OnDocWindowActivate(this, activate);
}

STDMETHODIMP CWebBrowserUI::OnFrameWindowActivate(BOOL activate)
{
    return Handler().OnFrameWindowActivate(this, activate);
}

STDMETHODIMP CWebBrowserUI::ResizeBorder(LPCRECT border, IOleInPlaceUIWindow* window, BOOL frameWindow)
{
    return Handler().ResizeBorder(this, border, window, frameWindow);
}

STDMETHODIMP CWebBrowserUI::TranslateAccelerator(LPMSG message, const GUID* group, DWORD command)
{
    return Handler().TranslateAccelerator(this, message, group, command);
}

STDMETHODIMP CWebBrowserUI::GetOptionKeyPath(LPOLESTR* key, DWORD reserved)
{
    // Out pointers are cleared before the handler runs, as WebBrowserEventHandler.h promises its
    // overrides.
    if (key != NULL)
        *key = NULL;
    return Handler().GetOptionKeyPath(this, key, reserved);
}

STDMETHODIMP CWebBrowserUI::GetDropTarget(IDropTarget* dropTarget, IDropTarget** replacement)
{
    // Here, unlike GetOptionKeyPath, a null out pointer is refused with E_POINTER before the
    // handler is asked.
    if (replacement == NULL)
        return E_POINTER;
    *replacement = NULL;
    return Handler().GetDropTarget(this, dropTarget, replacement);
}

STDMETHODIMP CWebBrowserUI::GetExternal(IDispatch** dispatch)
{
    if (dispatch == NULL)
        return E_POINTER;
    *dispatch = NULL;
    return Handler().GetExternal(this, dispatch);
}

STDMETHODIMP CWebBrowserUI::TranslateUrl(DWORD translate, LPWSTR urlIn, LPWSTR* urlOut)
{
    if (urlOut != NULL)
        *urlOut = NULL;
    return Handler().TranslateUrl(this, translate, urlIn, urlOut);
}

STDMETHODIMP CWebBrowserUI::FilterDataObject(IDataObject* object, IDataObject** replacement)
{
    if (replacement != NULL)
        *replacement = NULL;
    return Handler().FilterDataObject(this, object, replacement);
}

// ---- IServiceProvider ----

STDMETHODIMP CWebBrowserUI::QueryService(REFGUID service, REFIID iid, void** object)
{
    if (object == NULL)
        return E_POINTER;
    *object = NULL;
    // Both the service and the interface must be the download manager id; any other pair is
    // E_NOINTERFACE.
    if (service != kDownloadManagerId || iid != kDownloadManagerId)
        return E_NOINTERFACE;
    // Made on the first request and reused afterwards; the constructor's reference stays with the
    // control until its destructor.
    if (m_downloadManager == NULL) {
        m_downloadManager = new (std::nothrow) WebBrowserDownloadManager(this);
        if (m_downloadManager == NULL)
            return E_OUTOFMEMORY;
    }
    // Each caller gets its own reference, which it releases itself.
    m_downloadManager->AddRef();
    *object = static_cast<IDownloadManager*>(m_downloadManager);
    return S_OK;
}

// ---- IOleCommandTarget ----

STDMETHODIMP CWebBrowserUI::QueryStatus(const GUID*, ULONG, OLECMD*, OLECMDTEXT*)
{
    // No command's status is reported.
    return OLECMDERR_E_NOTSUPPORTED;
}

STDMETHODIMP CWebBrowserUI::Exec(const GUID* group, DWORD command, DWORD, VARIANT* in, VARIANT* out)
{
    // Only the script-error command of the doc host command group is handled; other groups get
    // UNKNOWNGROUP, other commands NOTSUPPORTED.
    if (group == NULL || *group != kDocHostCommandGroup)
        return OLECMDERR_E_UNKNOWNGROUP;
    if (command != OLECMDID_SHOWSCRIPTERROR)
        return OLECMDERR_E_NOTSUPPORTED;
    return OnScriptError(in, out);
}

HRESULT CWebBrowserUI::OnScriptError(VARIANT* in, VARIANT* out)
{
    HRESULT result = S_OK;
    IUnknown* unknown = NULL;
    // The document comes in `in` as an unknown or a dispatch pointer; any other type skips
    // straight to the answer in `out`.
    if (in != NULL && (V_VT(in) == VT_UNKNOWN || V_VT(in) == VT_DISPATCH))
        unknown = V_UNKNOWN(in);
    IHTMLDocument2* document = NULL;
    if (unknown != NULL && SUCCEEDED(unknown->QueryInterface(kHtmlDocument2Id, reinterpret_cast<void**>(&document))) &&
        document != NULL) {
        IHTMLWindow2* window = NULL;
        if (SUCCEEDED(document->get_parentWindow(&window)) && window != NULL) {
            IHTMLEventObj* event = NULL;
            if (SUCCEEDED(window->get_event(&event)) && event != NULL) {
                // Each property is looked up by name on the event object, read as a property get,
                // and its value discarded.
                static const wchar_t* const kProperties[] = {L"errorLine", L"errorCharacter", L"errorCode",
                                                             L"errorMessage", L"errorUrl"};
                for (const wchar_t* property : kProperties) {
                    DISPID id = DISPID_UNKNOWN;
                    LPOLESTR name = const_cast<LPOLESTR>(property);
                    // `result` holds the outcome of the last call made: when the lookup of
                    // errorUrl fails, that failure is returned even if every earlier read
                    // succeeded.
                    result = event->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_SYSTEM_DEFAULT, &id);
                    if (FAILED(result))
                        continue;
                    DISPPARAMS none = {NULL, NULL, 0, 0};
                    VARIANT value;
                    VariantInit(&value);
                    result = event->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_PROPERTYGET, &none, &value,
                                           NULL, NULL);
                    // Clears the value each turn, so nothing read is kept.
                    VariantClear(&value);
                }
                // Released in the reverse order of acquisition: event, window, document.
                event->Release();
            }
            window->Release();
        }
        document->Release();
    }
    // The page's scripts keep running.
    if (out != NULL) {
        // Clears whatever `out` held before it is overwritten with the boolean answer.
        VariantClear(out);
        V_VT(out) = VT_BOOL;
        V_BOOL(out) = VARIANT_TRUE;
    }
    return result;
}

// ---- IDispatch ----

STDMETHODIMP CWebBrowserUI::GetTypeInfoCount(UINT* count)
{
    // No type information is offered; callers reach Invoke only through the event DISPIDs it
    // switches on.
    if (count != NULL)
        *count = 0;
    return E_NOTIMPL;
}

STDMETHODIMP CWebBrowserUI::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    if (info != NULL)
        *info = NULL;
    return E_NOTIMPL;
}

STDMETHODIMP CWebBrowserUI::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    // Names are never resolved, so only the known DISPIDs do anything.
    return E_NOTIMPL;
}

// Sets this control as the current document's UI handler through ICustomDoc; called on each
// NavigateComplete2, so the document of every navigation gets it.
void CWebBrowserUI::KeepDocumentHost()
{
    if (m_webBrowser == NULL)
        return;
    IDispatch* document = NULL;
    // With no document yet, nothing is set.
    if (FAILED(m_webBrowser->get_Document(&document)) || document == NULL)
        return;
    ICustomDoc* custom = NULL;
    if (SUCCEEDED(document->QueryInterface(kCustomDocId, reinterpret_cast<void**>(&custom))) && custom != NULL) {
        custom->SetUIHandler(static_cast<IDocHostUIHandler*>(this));
        custom->Release();
    }
    document->Release();
}

STDMETHODIMP CWebBrowserUI::Invoke(DISPID id, REFIID iid, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*)
{
    // IDispatch requires IID_NULL here; any other id is refused before the event is looked at.
    if (iid != IID_NULL)
        return E_INVALIDARG;
    WebBrowserEventHandler& handler = Handler();
    switch (id) {
    // Status text is acknowledged and ignored; no handler method hears it.
    case DISPID_STATUSTEXTCHANGE:
        return S_OK;
    case DISPID_COMMANDSTATECHANGE: {
        static const VARTYPE kTypes[] = {VT_I4, VT_BOOL};
        // A wrong type is reported as DISP_E_BADPARAMCOUNT too, even when the count is right.
        if (!ArgumentsAre(params, kTypes, 2))
            return DISP_E_BADPARAMCOUNT;
        // Argument cannot return null here: ArgumentsAre has just checked every place with the
        // same types.
        handler.CommandStateChange(this, V_I4(Argument(params, 0, VT_I4)), V_BOOL(Argument(params, 1, VT_BOOL)));
        return S_OK;
    }
    case DISPID_TITLECHANGE: {
        static const VARTYPE kTypes[] = {VT_BSTR};
        if (!ArgumentsAre(params, kTypes, 1))
            return DISP_E_BADPARAMCOUNT;
        handler.TitleChange(this, V_BSTR(Argument(params, 0, VT_BSTR)));
        return S_OK;
    }
    case DISPID_BEFORENAVIGATE2: {
        // The by-reference variants are URL, flags, target frame, post data and headers; the last,
        // a boolean by reference, is where a handler writes to cancel the navigation.
        static const VARTYPE kTypes[] = {VT_DISPATCH, kVariantRef, kVariantRef, kVariantRef,
                                         kVariantRef, kVariantRef, kBoolRef};
        if (!ArgumentsAre(params, kTypes, 7))
            return DISP_E_BADPARAMCOUNT;
        handler.BeforeNavigate2(
            this, V_DISPATCH(Argument(params, 0, VT_DISPATCH)), V_VARIANTREF(Argument(params, 1, kVariantRef)),
            V_VARIANTREF(Argument(params, 2, kVariantRef)), V_VARIANTREF(Argument(params, 3, kVariantRef)),
            V_VARIANTREF(Argument(params, 4, kVariantRef)), V_VARIANTREF(Argument(params, 5, kVariantRef)),
            V_BOOLREF(Argument(params, 6, kBoolRef)));
        return S_OK;
    }
    case DISPID_NAVIGATECOMPLETE2:
    case DISPID_DOCUMENTCOMPLETE: {
        static const VARTYPE kTypes[] = {VT_DISPATCH, kVariantRef};
        if (!ArgumentsAre(params, kTypes, 2))
            return DISP_E_BADPARAMCOUNT;
        IDispatch* dispatch = V_DISPATCH(Argument(params, 0, VT_DISPATCH));
        VARIANT* url = V_VARIANTREF(Argument(params, 1, kVariantRef));
        if (id == DISPID_NAVIGATECOMPLETE2) {
            // The document is given this host before the handler runs, so the handler already sees
            // it hooked up.
            KeepDocumentHost();
            handler.NavigateComplete2(this, dispatch, url);
        } else {
            handler.DocumentComplete(this, dispatch, url);
        }
        return S_OK;
    }
    case DISPID_NAVIGATEERROR: {
        static const VARTYPE kTypes[] = {VT_DISPATCH, kVariantRef, kVariantRef, kVariantRef, kBoolRef};
        if (!ArgumentsAre(params, kTypes, 5))
            return DISP_E_BADPARAMCOUNT;
        handler.NavigateError(this, V_DISPATCH(Argument(params, 0, VT_DISPATCH)),
                              V_VARIANTREF(Argument(params, 1, kVariantRef)),
                              V_VARIANTREF(Argument(params, 2, kVariantRef)),
                              V_VARIANTREF(Argument(params, 3, kVariantRef)), V_BOOLREF(Argument(params, 4, kBoolRef)));
        return S_OK;
    }
    case DISPID_NEWWINDOW3: {
        // The first argument is a dispatch pointer by reference, through which a handler can hand
        // the browser an object for the new window.
        static const VARTYPE kTypes[] = {VT_DISPATCH | VT_BYREF, kBoolRef, VT_I4, VT_BSTR, VT_BSTR};
        if (!ArgumentsAre(params, kTypes, 5))
            return DISP_E_BADPARAMCOUNT;
        // The default NewWindow3 writes VARIANT_TRUE here, so pages open no new windows.
        VARIANT_BOOL* cancel = V_BOOLREF(Argument(params, 1, kBoolRef));
        handler.NewWindow3(this, V_DISPATCHREF(Argument(params, 0, VT_DISPATCH | VT_BYREF)), cancel,
                           static_cast<DWORD>(V_I4(Argument(params, 2, VT_I4))), V_BSTR(Argument(params, 3, VT_BSTR)),
                           V_BSTR(Argument(params, 4, VT_BSTR)));
        return S_OK;
    }
    default:
        // Any other event is answered as not found.
        return DISP_E_MEMBERNOTFOUND;
    }
}

// ---- ITranslateAccelerator ----

LRESULT CWebBrowserUI::TranslateAccelerator(MSG* message)
{
    // Hands the message to the browser through the base's TranslateAcceleratorIn.
    return TranslateAcceleratorIn(m_webBrowser, message);
}

}  // namespace SkinUI
