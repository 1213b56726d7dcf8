/* The browser stand-in's large interfaces, in C where a table can name only the slots the
   host reaches: IWebBrowser2 (navigation, the current document), and a document whose
   window's current event is a script error (IHTMLDocument2, ICustomDoc, IHTMLWindow2,
   IHTMLEventObj). */
#define COBJMACROS
#include <windows.h>
#include <ole2.h>
#include <exdisp.h>
#include <mshtml.h>
#include <mshtmhst.h>
#include <stddef.h>

#include "TestControlsState.h"

/* Builds the browser and document objects of the test host from C tables that fill only the slots
   the host calls; every unnamed slot is a null pointer, so only the named methods may be called.
   The browser has no count of its own: it forwards identity and counting to an outer IUnknown,
   records navigations in the shared TestControlsState, and makes a fresh document on each
   get_Document. The document is one heap block with four interface faces that share one count. Its
   parent window and its event are faces of that same block. The event maps five error property
   names to ids and counts each read. */
static const GUID kHtmlDocument2Id = {0x332C4425, 0x26CB, 0x11D0, {0xB4, 0x83, 0x00, 0xC0, 0x4F, 0xD9, 0x01, 0x19}};
static const GUID kCustomDocId = {0x3050F3F0, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};

/* ---- the browser: identity and counting belong to the outer object ---- */

typedef struct Browser
{
    /* Kept as the first member so a Browser* and its IWebBrowser2* share an address, which the
       casts in every method rely on. */
    IWebBrowser2 iface;
    /* Held without a reference; QueryInterface, AddRef and Release all go here, so the browser
       lives as long as whoever owns outer keeps it. */
    IUnknown* outer;
    TestControlsState* state;
} Browser;

static HRESULT STDMETHODCALLTYPE Browser_QueryInterface(IWebBrowser2* self, REFIID iid, void** object)
{
    return IUnknown_QueryInterface(((Browser*)self)->outer, iid, object);
}

static ULONG STDMETHODCALLTYPE Browser_AddRef(IWebBrowser2* self)
{
    return IUnknown_AddRef(((Browser*)self)->outer);
}

static ULONG STDMETHODCALLTYPE Browser_Release(IWebBrowser2* self)
{
    return IUnknown_Release(((Browser*)self)->outer);
}

static HRESULT STDMETHODCALLTYPE Browser_Navigate2(IWebBrowser2* self, VARIANT* url, VARIANT* flags, VARIANT* frame,
                                                   VARIANT* postData, VARIANT* headers)
{
    TestControlsState* state = ((Browser*)self)->state;
    (void)flags;
    (void)frame;
    (void)postData;
    (void)headers;
    /* Only a BSTR url is accepted, and the check comes first, so navigations counts accepted calls
       only. */
    if (url == NULL || V_VT(url) != VT_BSTR)
        return E_INVALIDARG;
    state->navigations++;
    /* Copies at most 259 characters plus a terminator, so a longer URL is cut short; lastUrl must
       hold at least 260 WCHARs. */
    lstrcpynW(state->lastUrl, V_BSTR(url), 260);
    return S_OK;
}

static HRESULT STDMETHODCALLTYPE Browser_get_Document(IWebBrowser2* self, IDispatch** document)
{
    /* Each call makes a new document with a count of 1. The query adds one reference on the
       document face, and the release drops the creator's, so the caller holds the only one. If the
       query fails, the release frees the block and *document stays NULL. */
    IUnknown* made = TestDocument_Create(((Browser*)self)->state);
    HRESULT result;
    *document = NULL;
    if (made == NULL)
        return E_OUTOFMEMORY;
    result = IUnknown_QueryInterface(made, &IID_IDispatch, (void**)document);
    IUnknown_Release(made);
    return result;
}

static IWebBrowser2Vtbl kBrowserTable = {
    .QueryInterface = Browser_QueryInterface,
    .AddRef = Browser_AddRef,
    .Release = Browser_Release,
    .get_Document = Browser_get_Document,
    .Navigate2 = Browser_Navigate2,
};

/* The returned pointer is the interface itself; its owner frees the block with HeapFree, since
   Release only forwards. */
IUnknown* TestBrowser_Create(IUnknown* outer, TestControlsState* state)
{
    Browser* browser = (Browser*)HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(Browser));
    if (browser == NULL)
        return NULL;
    browser->iface.lpVtbl = &kBrowserTable;
    browser->outer = outer;
    browser->state = state;
    return (IUnknown*)&browser->iface;
}

/* ---- the document, its window and the script error event: one object, four faces ---- */

typedef struct Document
{
    /* Kept first so this face sits at offset 0 and serves as the document's IUnknown identity. */
    IHTMLDocument2 document;
    ICustomDoc custom;
    IHTMLWindow2 window;
    IHTMLEventObj event;
    /* One count for all four faces; a reference taken through any face is released through any
       other. */
    LONG refCount;
    TestControlsState* state;
} Document;

/* Steps back from a face pointer by that member's offset to reach its Document; valid only for a
   pointer that really is that member. */
#define DOCUMENT_OF(pointer, member) ((Document*)((char*)(pointer)-offsetof(Document, member)))

static HRESULT Document_Query(Document* self, REFIID iid, void** object)
{
    *object = NULL;
    /* IUnknown, IDispatch and IHTMLDocument2 all give the document face, so identity stays fixed;
       the window and event faces are reached only through get_parentWindow and get_event, never by
       query. */
    if (IsEqualGUID(iid, &IID_IUnknown) || IsEqualGUID(iid, &IID_IDispatch) || IsEqualGUID(iid, &kHtmlDocument2Id))
        *object = &self->document;
    else if (IsEqualGUID(iid, &kCustomDocId))
        *object = &self->custom;
    if (*object == NULL)
        return E_NOINTERFACE;
    InterlockedIncrement(&self->refCount);
    return S_OK;
}

static ULONG Document_Release(Document* self)
{
    LONG count = InterlockedDecrement(&self->refCount);
    /* At zero the whole block goes, taking all four faces with it. */
    if (count == 0)
        HeapFree(GetProcessHeap(), 0, self);
    return (ULONG)count;
}

static HRESULT STDMETHODCALLTYPE Doc_QueryInterface(IHTMLDocument2* self, REFIID iid, void** object)
{
    return Document_Query(DOCUMENT_OF(self, document), iid, object);
}
static ULONG STDMETHODCALLTYPE Doc_AddRef(IHTMLDocument2* self)
{
    return (ULONG)InterlockedIncrement(&DOCUMENT_OF(self, document)->refCount);
}
static ULONG STDMETHODCALLTYPE Doc_Release(IHTMLDocument2* self)
{
    return Document_Release(DOCUMENT_OF(self, document));
}
static HRESULT STDMETHODCALLTYPE Doc_get_parentWindow(IHTMLDocument2* self, IHTMLWindow2** window)
{
    Document* document = DOCUMENT_OF(self, document);
    /* The window is part of this block, so the reference handed out is one on the shared count. */
    InterlockedIncrement(&document->refCount);
    *window = &document->window;
    return S_OK;
}

static IHTMLDocument2Vtbl kDocumentTable = {
    .QueryInterface = Doc_QueryInterface,
    .AddRef = Doc_AddRef,
    .Release = Doc_Release,
    .get_parentWindow = Doc_get_parentWindow,
};

static HRESULT STDMETHODCALLTYPE Custom_QueryInterface(ICustomDoc* self, REFIID iid, void** object)
{
    return Document_Query(DOCUMENT_OF(self, custom), iid, object);
}
static ULONG STDMETHODCALLTYPE Custom_AddRef(ICustomDoc* self)
{
    return (ULONG)InterlockedIncrement(&DOCUMENT_OF(self, custom)->refCount);
}
static ULONG STDMETHODCALLTYPE Custom_Release(ICustomDoc* self)
{
    return Document_Release(DOCUMENT_OF(self, custom));
}
static HRESULT STDMETHODCALLTYPE Custom_SetUIHandler(ICustomDoc* self, IDocHostUIHandler* handler)
{
    /* A NULL handler still succeeds but is not counted. */
    if (handler != NULL)
        DOCUMENT_OF(self, custom)->state->documentHostsSet++;
    return S_OK;
}

static ICustomDocVtbl kCustomTable = {
    .QueryInterface = Custom_QueryInterface,
    .AddRef = Custom_AddRef,
    .Release = Custom_Release,
    .SetUIHandler = Custom_SetUIHandler,
};

static HRESULT STDMETHODCALLTYPE Window_QueryInterface(IHTMLWindow2* self, REFIID iid, void** object)
{
    return Document_Query(DOCUMENT_OF(self, window), iid, object);
}
static ULONG STDMETHODCALLTYPE Window_AddRef(IHTMLWindow2* self)
{
    return (ULONG)InterlockedIncrement(&DOCUMENT_OF(self, window)->refCount);
}
static ULONG STDMETHODCALLTYPE Window_Release(IHTMLWindow2* self)
{
    return Document_Release(DOCUMENT_OF(self, window));
}
static HRESULT STDMETHODCALLTYPE Window_get_event(IHTMLWindow2* self, IHTMLEventObj** event)
{
    Document* document = DOCUMENT_OF(self, window);
    InterlockedIncrement(&document->refCount);
    *event = &document->event;
    return S_OK;
}

static IHTMLWindow2Vtbl kWindowTable = {
    .QueryInterface = Window_QueryInterface,
    .AddRef = Window_AddRef,
    .Release = Window_Release,
    .get_event = Window_get_event,
};

/* Position i answers as id 1000 + i: errorLine is 1000 and errorUrl is 1004. */
static const WCHAR* const kErrorProperties[] = {L"errorLine", L"errorCharacter", L"errorCode", L"errorMessage",
                                                L"errorUrl"};

static HRESULT STDMETHODCALLTYPE Event_QueryInterface(IHTMLEventObj* self, REFIID iid, void** object)
{
    return Document_Query(DOCUMENT_OF(self, event), iid, object);
}
static ULONG STDMETHODCALLTYPE Event_AddRef(IHTMLEventObj* self)
{
    return (ULONG)InterlockedIncrement(&DOCUMENT_OF(self, event)->refCount);
}
static ULONG STDMETHODCALLTYPE Event_Release(IHTMLEventObj* self)
{
    return Document_Release(DOCUMENT_OF(self, event));
}
static HRESULT STDMETHODCALLTYPE Event_GetIDsOfNames(IHTMLEventObj* self, REFIID iid, LPOLESTR* names, UINT count,
                                                     LCID locale, DISPID* ids)
{
    UINT i;
    (void)self;
    (void)iid;
    (void)locale;
    /* Only one name per lookup; the comparison below is exact and case-sensitive. */
    if (count != 1)
        return E_INVALIDARG;
    for (i = 0; i < sizeof(kErrorProperties) / sizeof(kErrorProperties[0]); ++i) {
        if (lstrcmpW(names[0], kErrorProperties[i]) == 0) {
            ids[0] = (DISPID)(1000 + i);
            return S_OK;
        }
    }
    return DISP_E_UNKNOWNNAME;
}
static HRESULT STDMETHODCALLTYPE Event_Invoke(IHTMLEventObj* self, DISPID id, REFIID iid, LCID locale, WORD flags,
                                              DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                              UINT* argumentError)
{
    (void)iid;
    (void)locale;
    (void)params;
    (void)exception;
    (void)argumentError;
    /* Only property gets on ids 1000 to 1004 that have a result slot are served, and anything else
       fails before the read is counted. */
    if (flags != DISPATCH_PROPERTYGET || result == NULL || id < 1000 || id > 1004)
        return DISP_E_MEMBERNOTFOUND;
    DOCUMENT_OF(self, event)->state->errorPropertyReads++;
    V_VT(result) = VT_I4;
    /* The value returned is the id itself: a read of errorCode gives VT_I4 1002, so a test can
       tell which property was read. */
    V_I4(result) = id;
    return S_OK;
}

static IHTMLEventObjVtbl kEventTable = {
    .QueryInterface = Event_QueryInterface,
    .AddRef = Event_AddRef,
    .Release = Event_Release,
    .GetIDsOfNames = Event_GetIDsOfNames,
    .Invoke = Event_Invoke,
};

IUnknown* TestDocument_Create(TestControlsState* state)
{
    Document* document = (Document*)HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(Document));
    if (document == NULL)
        return NULL;
    document->document.lpVtbl = &kDocumentTable;
    document->custom.lpVtbl = &kCustomTable;
    document->window.lpVtbl = &kWindowTable;
    document->event.lpVtbl = &kEventTable;
    /* Starts at 1 for the creator's reference on the document face. */
    document->refCount = 1;
    document->state = state;
    return (IUnknown*)&document->document;
}
