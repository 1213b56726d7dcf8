// The web browser and Flash hosts with the library's stand-in object: home page only when
// asked, the event sink and its dispatch ids, the document host's answers, downloads and
// script errors, accelerators only with the focus inside, and release that disconnects
// the sink and leaves the manager's accelerators.
#include <doctest/doctest.h>

#include <windows.h>
#include <downloadmgr.h>
#include <exdispid.h>
#include <ole2.h>

#include <string>
#include <vector>

#include "ActiveXTestSupport.h"
#include "ControlFactory.h"
#include "EditUI.h"
#include "WideStringMaker.h"
#include "FlashUI.h"
#include "TestWindow.h"
#include "VerticalLayoutUI.h"
#include "WebBrowserUI.h"

using namespace SkinUI;
using namespace ActiveXTest;
using SkinTest::Make;
using SkinTest::TestWindow;

namespace {

// Passed as both the service id and the interface id to QueryService; the control answers S_OK
// with a download manager for it, while an unknown pair such as IID_IUnknown twice gets
// E_NOINTERFACE.
const GUID kDownloadManagerId = {0x988934A4, 0x064B, 0x11D3, {0xBB, 0x80, 0x00, 0x10, 0x4B, 0x35, 0xE7, 0xF9}};
// The only command group Exec serves: a null group or IID_IUnknown gives OLECMDERR_E_UNKNOWNGROUP,
// and inside this group only OLECMDID_SHOWSCRIPTERROR is handled, while OLECMDID_PRINT gives
// OLECMDERR_E_NOTSUPPORTED.
const GUID kDocHostCommandGroup = {0xF38BC242, 0xB950, 0x11D1, {0x89, 0x18, 0x00, 0xC0, 0x4F, 0xC2, 0xC8, 0x36}};
// Asked of the control's IDispatch sink; the test expects the very pointer that a static_cast to
// IDocHostUIHandler gives, so the sink and the document host share one object.
const GUID kDocHostUIHandlerId = {0xBD3F23C0, 0xD43E, 0x11CF, {0x89, 0x3B, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x1A}};

// Records what the browser told it; answers what a test sets.
struct RecordingHandler : WebBrowserEventHandler
{
    // One tagged line per callback, such as "title:Page" or "command:2+", so a test checks both
    // which events arrived and their order with one vector comparison.
    std::vector<std::wstring> calls;
    // Returned unchanged from Download; left at E_FAIL, it lets a test tell the owner's answer
    // apart from the S_OK the control gives when no handler is set.
    HRESULT downloadAnswer = E_FAIL;
    // False by default, so this handler cancels popups just as having no handler does; a test sets
    // it to see the cancel flag left alone.
    bool allowNewWindow = false;

    // The BSTR is copied into the record, so the test may clear its VARIANT right after raising
    // the event.
    void TitleChange(CWebBrowserUI*, BSTR title) override { calls.push_back(L"title:" + std::wstring(title)); }
    void NavigateComplete2(CWebBrowserUI*, IDispatch*, VARIANT* url) override
    {
        // Anything but a VT_BSTR records "?"; the test raises this event with a by-reference
        // VARIANT and still expects "complete:about:blank", so the text arriving here has already
        // been taken from behind that reference.
        calls.push_back(L"complete:" + std::wstring(V_VT(url) == VT_BSTR ? V_BSTR(url) : L"?"));
    }
    void CommandStateChange(CWebBrowserUI*, long command, VARIANT_BOOL enable) override
    {
        // VARIANT_TRUE becomes "+" and VARIANT_FALSE "-", so command 2 enabled records
        // "command:2+".
        calls.push_back(L"command:" + std::to_wstring(command) + (enable ? L"+" : L"-"));
    }
    void NewWindow3(CWebBrowserUI*, IDispatch**, VARIANT_BOOL* cancel, DWORD, BSTR, BSTR url) override
    {
        calls.push_back(L"newwindow:" + std::wstring(url));
        // The flag is written only to cancel; the test resets it to VARIANT_FALSE before each
        // raise and, with allowNewWindow set, expects it still false afterwards.
        if (!allowNewWindow)
            *cancel = VARIANT_TRUE;
    }
    void BeforeNavigate2(CWebBrowserUI*, IDispatch*, VARIANT* url, VARIANT*, VARIANT*, VARIANT*, VARIANT*,
                         VARIANT_BOOL* cancel) override
    {
        // Every navigation is cancelled, so the test can see VARIANT_TRUE written back through the
        // by-reference flag it passed.
        calls.push_back(L"before:" + std::wstring(V_BSTR(url)));
        *cancel = VARIANT_TRUE;
    }
    void NavigateError(CWebBrowserUI*, IDispatch*, VARIANT* url, VARIANT*, VARIANT* status, VARIANT_BOOL*) override
    {
        // The status is read as VT_I4, so a status of 404 records "error:about:blank#next:404".
        calls.push_back(L"error:" + std::wstring(V_BSTR(url)) + L":" + std::to_wstring(V_I4(status)));
    }
    void DocumentComplete(CWebBrowserUI*, IDispatch*, VARIANT* url) override
    {
        calls.push_back(L"document:" + std::wstring(V_BSTR(url)));
    }
    HRESULT Download(CWebBrowserUI*, IMoniker*, IBindCtx*, DWORD, LONG, BINDINFO*, LPCOLESTR, LPCOLESTR, UINT) override
    {
        // Arguments are ignored; the test calls with all of them null and checks only that the
        // owner was asked and its answer returned.
        calls.push_back(L"download");
        return downloadAnswer;
    }
};

// Control is CWebBrowserUI or CFlashUI; both are given the library's browser class id, so the same
// recorded state serves either host.
template <class Control>
struct BrowserWindow
{
    explicit BrowserWindow(const std::wstring& attributes)
    {
        // Counters are zeroed and the live object count noted before the control exists, so later
        // checks compare liveObjects against baseline, not against zero.
        Library::Get().ResetCounters();
        baseline = State().liveObjects;
        CVerticalLayoutUI* page = Make(new CVerticalLayoutUI, L"bkcolor=\"#FFFFFFFF\"");
        // Position comes first, then the module attributes plus the test's own, so a test's
        // homepage or autonavi reach the control before the window attaches it.
        control = Make(new Control, L"float=\"true\" pos=\"20,30,120,90\"");
        control->ApplyAttributeList((ModuleAttributes(TEST_BROWSER_CLSID_TEXT) + L" " + attributes).c_str());
        page->AddChild(control);
        // Attaching to the window is what creates the object, connects its sink and, with autonavi
        // on, requests the home page.
        window.Attach(page);
    }

    // Declared first, so OLE is set up before the window and torn down only after the window and
    // its control have let go of their objects.
    ComScope com;
    TestWindow window;
    Control* control = NULL;
    LONG baseline = 0;
};

typedef BrowserWindow<CWebBrowserUI> WebWindow;

// Arguments are written in the order the event declares them; iid defaults to IID_NULL so a test
// can pass another id to see it refused.
HRESULT Raise(DISPID id, std::vector<VARIANT> arguments, REFIID iid = IID_NULL)
{
    // The sink is the one the control connected to the library's object; it is null before
    // creation and after release.
    REQUIRE(State().sink != NULL);
    // Dispatch parameters run backwards.
    std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
    // No named arguments; with none given the array pointer is null and the count zero.
    DISPPARAMS params = {reversed.empty() ? NULL : reversed.data(), NULL, static_cast<UINT>(reversed.size()), 0};
    // Called as a method with no result, exception info or argument error slot, so the returned
    // HRESULT is all a test sees.
    return State().sink->Invoke(id, iid, LOCALE_SYSTEM_DEFAULT, DISPATCH_METHOD, &params, NULL, NULL, NULL);
}

// Only the type is set; the caller fills the matching field and frees any BSTR it puts in.
VARIANT Value(VARTYPE type)
{
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = type;
    return v;
}

// A window of the same thread that takes the keyboard focus away from the browser.
struct OtherWindow
{
    OtherWindow()
    {
        // Made on the test's own thread, so SetFocus can move the keyboard focus to it away from
        // the test window.
        handle = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 300, 300, 20, 20, NULL, NULL,
                                 NULL, NULL);
    }
    // Destroying the window lets the focus go elsewhere once the scope that holds it ends.
    ~OtherWindow() { DestroyWindow(handle); }
    HWND handle;
};

}  // namespace

TEST_CASE("the factory makes the browser and the Flash host, each preset to its class")
{
    // Made by class name alone, with no attributes, so any class id found on them was preset by
    // the control itself.
    CControlUI* browser = CControlFactory::Instance().CreateByName(L"CWebBrowserUI");
    CControlUI* flash = CControlFactory::Instance().CreateByName(L"CFlashUI");
    REQUIRE(browser != NULL);
    REQUIRE(flash != NULL);
    CHECK(CUIString(browser->GetClass()) == L"WebBrowserUI");
    // The browser answers both its own interface name and "ActiveX", so it can be used wherever a
    // plain host is expected.
    CHECK(browser->GetInterface(L"WebBrowser") != NULL);
    CHECK(browser->GetInterface(L"ActiveX") != NULL);
    CHECK(CUIString(flash->GetClass()) == L"Flash");
    CHECK(flash->GetInterface(L"Flash") != NULL);
    // The "ActiveX" interface gives the CActiveXUI part, whose class id must equal the one parsed
    // from this text by ClassId.
    CHECK(IsEqualGUID(static_cast<CActiveXUI*>(browser->GetInterface(L"ActiveX"))->GetClassId(),
                      ClassId(L"{8856F961-340A-11D0-A96B-00C04FD705A2}")));
    CHECK(IsEqualGUID(static_cast<CActiveXUI*>(flash->GetInterface(L"ActiveX"))->GetClassId(),
                      ClassId(L"{D27CDB6E-AE6D-11CF-96B8-444553540000}")));
    // Never attached to a tree, they are deleted directly here.
    delete browser;
    delete flash;
}

TEST_CASE("the home page is requested right after creation only with autonavi on")
{
    struct Case
    {
        const wchar_t* attributes;
        LONG navigations;
    };
    // Only the first case has both attributes named exactly; a capitalised "Autonavi" turns
    // nothing on, so attribute names are matched case by case.
    const Case cases[] = {
        {L"homepage=\"about:blank#home\" autonavi=\"true\"", 1},
        {L"homepage=\"about:blank#home\"", 0},
        {L"autonavi=\"true\"", 0},
        {L"homepage=\"about:blank#home\" Autonavi=\"true\"", 0},
    };
    for (const Case& c : cases) {
        // Only the length is captured, which is enough to tell the four cases apart in a failure
        // report.
        CAPTURE(std::wstring(c.attributes).size());
        WebWindow w(c.attributes);
        CHECK(State().navigations == c.navigations);
        if (c.navigations > 0)
            CHECK(std::wstring(State().lastUrl) == L"about:blank#home");
    }
    WebWindow w(L"");
    // An empty URL is not navigated to; the next call with a real URL counts exactly one
    // navigation.
    w.control->Navigate2(L"");
    CHECK(State().navigations == 0);
    w.control->Navigate2(L"about:blank#asked");
    CHECK(State().navigations == 1);
}

TEST_CASE("browser events by dispatch id")
{
    WebWindow w(L"");
    // Creation alone connected the control's sink to the object.
    REQUIRE(State().liveConnections == 1);
    RecordingHandler handler;
    w.control->SetWebBrowserEventHandler(&handler);

    // Accepted with S_OK although the handler does not override this event, so an unhandled known
    // event is not an error.
    CHECK(Raise(DISPID_STATUSTEXTCHANGE, {}) == S_OK);
    // An id the sink does not serve gives DISP_E_MEMBERNOTFOUND.
    CHECK(Raise(106, {}) == DISP_E_MEMBERNOTFOUND);
    // A riid other than IID_NULL is refused with E_INVALIDARG before the event is looked at.
    CHECK(Raise(DISPID_STATUSTEXTCHANGE, {}, IID_IDispatch) == E_INVALIDARG);

    VARIANT title = Value(VT_BSTR);
    V_BSTR(&title) = SysAllocString(L"Page");
    CHECK(Raise(DISPID_TITLECHANGE, {title}) == S_OK);
    // The recorded title is a copy, so clearing the BSTR here leaves the handler's record intact.
    VariantClear(&title);

    VARIANT command = Value(VT_I4);
    V_I4(&command) = 2;
    VARIANT enable = Value(VT_BOOL);
    V_BOOL(&enable) = VARIANT_TRUE;
    // Given as command then enable; Raise reverses them for the dispatch array, and the record
    // "command:2+" proves they were read back in this order.
    CHECK(Raise(DISPID_COMMANDSTATECHANGE, {command, enable}) == S_OK);

    // Every new document keeps this control as its document host.
    VARIANT url = Value(VT_BSTR);
    V_BSTR(&url) = SysAllocString(L"about:blank");
    VARIANT urlRef = Value(VT_VARIANT | VT_BYREF);
    V_VARIANTREF(&urlRef) = &url;
    VARIANT dispatch = Value(VT_DISPATCH);
    // A null frame dispatch is accepted; the event still completes and the document host is set.
    V_DISPATCH(&dispatch) = NULL;
    CHECK(Raise(DISPID_NAVIGATECOMPLETE2, {dispatch, urlRef}) == S_OK);
    CHECK(State().documentHostsSet == 1);

    // Events that do not carry what the event needs are refused, not read.
    CHECK(Raise(DISPID_BEFORENAVIGATE2, {}) != S_OK);
    // Two VT_I4 values where a dispatch and a by-reference URL belong are refused too, and nothing
    // is recorded for either refusal.
    CHECK(Raise(DISPID_NAVIGATECOMPLETE2, {command, command}) != S_OK);

    // The status text event and both refused events leave no record, so only these three lines
    // appear.
    const std::vector<std::wstring> expected = {L"title:Page", L"command:2+", L"complete:about:blank"};
    CHECK(handler.calls == expected);
    // The URL is owned here and freed only after every event that points at it has been raised.
    VariantClear(&url);
}

TEST_CASE("a window a page opens by itself is cancelled unless the owner lets it open")
{
    WebWindow w(L"");
    VARIANT_BOOL cancel = VARIANT_FALSE;
    IDispatch* newDispatch = NULL;
    // Out pointer for a new window's dispatch; it stays NULL since no handler here supplies one.
    VARIANT dispatchRef = Value(VT_DISPATCH | VT_BYREF);
    V_DISPATCHREF(&dispatchRef) = &newDispatch;
    VARIANT cancelRef = Value(VT_BOOL | VT_BYREF);
    V_BOOLREF(&cancelRef) = &cancel;
    VARIANT flags = Value(VT_I4);
    VARIANT context = Value(VT_BSTR);
    V_BSTR(&context) = SysAllocString(L"about:blank");
    VARIANT target = Value(VT_BSTR);
    V_BSTR(&target) = SysAllocString(L"about:blank#popup");

    // With no handler set, the control itself cancels the new window.
    CHECK(Raise(DISPID_NEWWINDOW3, {dispatchRef, cancelRef, flags, context, target}) == S_OK);
    CHECK(cancel == VARIANT_TRUE);

    // An owner that follows only the title leaves the decision to the default answer.
    struct TitleOnly : WebBrowserEventHandler
    {
        int titles = 0;
        void TitleChange(CWebBrowserUI*, BSTR) override { ++titles; }
    } titleOnly;
    // This handler overrides only TitleChange, so NewWindow3 falls to the base class's answer.
    w.control->SetWebBrowserEventHandler(&titleOnly);
    cancel = VARIANT_FALSE;
    CHECK(Raise(DISPID_NEWWINDOW3, {dispatchRef, cancelRef, flags, context, target}) == S_OK);
    CHECK(cancel == VARIANT_TRUE);

    RecordingHandler handler;
    // Only now does a handler leave the flag alone; the cancel is reset to VARIANT_FALSE before
    // each raise so a stale VARIANT_TRUE cannot pass the check.
    handler.allowNewWindow = true;
    w.control->SetWebBrowserEventHandler(&handler);
    cancel = VARIANT_FALSE;
    CHECK(Raise(DISPID_NEWWINDOW3, {dispatchRef, cancelRef, flags, context, target}) == S_OK);
    CHECK(cancel == VARIANT_FALSE);
    // One line, because the two earlier raises went to no handler and to TitleOnly.
    CHECK(handler.calls.size() == 1);
    // Only the two BSTRs own memory; the reference VARIANTs point at locals and the flags value
    // holds nothing to free.
    VariantClear(&context);
    VariantClear(&target);
}

TEST_CASE("the document host's answers without a handler")
{
    WebWindow w(L"");
    // The control itself implements IDocHostUIHandler, so a cast gives the interface without a
    // QueryInterface.
    IDocHostUIHandler* host = static_cast<IDocHostUIHandler*>(w.control);

    IUnknown* identity = NULL;
    IUnknown* again = NULL;
    IDispatch* sink = NULL;
    REQUIRE(host->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)) == S_OK);
    REQUIRE(static_cast<IDispatch*>(w.control)->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&sink)) == S_OK);
    REQUIRE(sink->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&again)) == S_OK);
    // IUnknown asked from two different interfaces must give one pointer, the COM identity rule.
    CHECK(identity == again);
    IDocHostUIHandler* handlerPart = NULL;
    CHECK(sink->QueryInterface(kDocHostUIHandlerId, reinterpret_cast<void**>(&handlerPart)) == S_OK);
    CHECK(handlerPart == host);
    identity->Release();
    again->Release();
    sink->Release();
    // Each QueryInterface above added a reference, so each one is released.
    handlerPart->Release();

    // Preset to a non-null value so the check proves the control writes NULL rather than leaving
    // the out value alone; the same holds for the three presets below.
    IDispatch* external = reinterpret_cast<IDispatch*>(1);
    CHECK(host->GetExternal(&external) == S_FALSE);
    CHECK(external == NULL);
    IDropTarget* drop = reinterpret_cast<IDropTarget*>(1);
    CHECK(host->GetDropTarget(NULL, &drop) == S_FALSE);
    CHECK(drop == NULL);
    LPWSTR translated = reinterpret_cast<LPWSTR>(1);
    CHECK(host->TranslateUrl(0, const_cast<LPWSTR>(L"about:blank"), &translated) == E_NOTIMPL);
    CHECK(translated == NULL);
    IDataObject* filtered = reinterpret_cast<IDataObject*>(1);
    CHECK(host->FilterDataObject(NULL, &filtered) == E_NOTIMPL);
    CHECK(filtered == NULL);
    DOCHOSTUIINFO info = {};
    info.cbSize = sizeof(info);
    info.dwFlags = 0x10;
    CHECK(host->GetHostInfo(&info) == S_OK);
    // Flags the caller brings in are kept and the control's own bits are ORed onto them.
    CHECK(info.dwFlags == (0x10 | 0x200004));
    CHECK(host->ShowContextMenu(0, NULL, NULL, NULL) == S_FALSE);
    CHECK(host->ShowUI(0, NULL, NULL, NULL, NULL) == S_OK);
    CHECK(host->EnableModeless(TRUE) == E_NOTIMPL);
    // A null message is answered S_FALSE without being read.
    CHECK(host->TranslateAccelerator(NULL, NULL, 0) == S_FALSE);
}

TEST_CASE("downloads go to the owner; without one they are answered S_OK and none starts")
{
    WebWindow w(L"");
    IServiceProvider* services = static_cast<IServiceProvider*>(w.control);
    IUnknown* other = reinterpret_cast<IUnknown*>(1);
    // The out pointer preset to 1 is cleared to NULL on refusal.
    CHECK(services->QueryService(IID_IUnknown, IID_IUnknown, reinterpret_cast<void**>(&other)) == E_NOINTERFACE);
    CHECK(other == NULL);
    IDownloadManager* downloads = NULL;
    REQUIRE(services->QueryService(kDownloadManagerId, kDownloadManagerId, reinterpret_cast<void**>(&downloads)) ==
            S_OK);
    // Without a handler the download is answered S_OK but none starts.
    CHECK(downloads->Download(NULL, NULL, 0, 0, NULL, NULL, NULL, CP_ACP) == S_OK);
    RecordingHandler handler;
    w.control->SetWebBrowserEventHandler(&handler);
    // The handler's E_FAIL comes back through the download manager unchanged.
    CHECK(downloads->Download(NULL, NULL, 0, 0, NULL, NULL, NULL, CP_ACP) == E_FAIL);
    CHECK(handler.calls == std::vector<std::wstring>{L"download"});
    // Cleared before the handler, declared after the window, goes out of scope, so the control
    // holds no pointer to a destroyed handler.
    w.control->SetWebBrowserEventHandler(NULL);
    downloads->Release();
}

TEST_CASE("script errors: the page's scripts keep running, with or without a handler")
{
    WebWindow w(L"");
    IOleCommandTarget* target = static_cast<IOleCommandTarget*>(w.control);
    VARIANT out;
    VariantInit(&out);
    CHECK(target->Exec(NULL, OLECMDID_SHOWSCRIPTERROR, 0, NULL, &out) == OLECMDERR_E_UNKNOWNGROUP);
    CHECK(target->Exec(&IID_IUnknown, OLECMDID_SHOWSCRIPTERROR, 0, NULL, &out) == OLECMDERR_E_UNKNOWNGROUP);
    // Within the right group, any command other than the script error one is not supported.
    CHECK(target->Exec(&kDocHostCommandGroup, OLECMDID_PRINT, 0, NULL, &out) == OLECMDERR_E_NOTSUPPORTED);
    CHECK(target->QueryStatus(NULL, 0, NULL, NULL) == OLECMDERR_E_NOTSUPPORTED);

    RecordingHandler handler;
    for (int pass = 0; pass < 2; ++pass) {
        CAPTURE(pass);
        // Pass 0 has no handler, pass 1 the recording one; both must give the same answer and the
        // same reads.
        w.control->SetWebBrowserEventHandler(pass == 0 ? NULL : &handler);
        // Zeroed each pass so errorPropertyReads counts only this pass's Exec.
        Library::Get().ResetCounters();
        IDispatch* document = NULL;
        REQUIRE(State().sink != NULL);
        REQUIRE(w.control->GetWebBrowser2() != NULL);
        REQUIRE(w.control->GetWebBrowser2()->get_Document(&document) == S_OK);
        // The document comes from the browser object itself and is passed as the command's input.
        VARIANT in = Value(VT_DISPATCH);
        V_DISPATCH(&in) = document;
        VariantInit(&out);
        CHECK(target->Exec(&kDocHostCommandGroup, OLECMDID_SHOWSCRIPTERROR, 0, &in, &out) == S_OK);
        CHECK(V_VT(&out) == VT_BOOL);
        CHECK(V_BOOL(&out) == VARIANT_TRUE);
        // The control reads five properties of the error from the document on each call, with or
        // without a handler.
        CHECK(State().errorPropertyReads == 5);
        // get_Document added a reference that this test owns.
        document->Release();
    }
    // No document and no out value: nothing is read and nothing breaks.
    VARIANT empty;
    VariantInit(&empty);
    // An empty input with no output slot is still S_OK.
    CHECK(target->Exec(&kDocHostCommandGroup, OLECMDID_SHOWSCRIPTERROR, 0, &empty, NULL) == S_OK);
    VariantInit(&out);
    CHECK(target->Exec(&kDocHostCommandGroup, OLECMDID_SHOWSCRIPTERROR, 0, NULL, &out) == S_OK);
    // Without a document the answer is still VARIANT_TRUE, so scripts keep running.
    CHECK(V_BOOL(&out) == VARIANT_TRUE);
}

template <class Control>
void CheckAccelerators()
{
    BrowserWindow<Control> w(L"");
    ITranslateAccelerator* accelerators = static_cast<ITranslateAccelerator*>(w.control);
    // An F5 key-down aimed at the test window, offered straight to the control's accelerator
    // interface.
    MSG key = {w.window.Handle(), WM_KEYDOWN, VK_F5, 0, 0, {0, 0}};
    MSG click = {w.window.Handle(), WM_LBUTTONDOWN, 0, 0, 0, {0, 0}};
    {
        // The other window exists only inside this block and is destroyed before focus returns to
        // the test window.
        OtherWindow other;
        SetFocus(other.handle);
        REQUIRE(GetFocus() == other.handle);
        // Focus outside the test window: S_FALSE and the object is never asked.
        CHECK(accelerators->TranslateAccelerator(&key) == S_FALSE);
        CHECK(State().acceleratorCalls == 0);
    }
    // The window has the keyboard but the object has not: nothing is offered to it.
    SetFocus(w.window.Handle());
    REQUIRE(GetFocus() == w.window.Handle());
    CHECK(accelerators->TranslateAccelerator(&key) == S_FALSE);
    CHECK(State().acceleratorCalls == 0);
    // A click into the object gives it the focus.
    w.window.Click(30, 60);
    REQUIRE(w.control->IsFocused());
    REQUIRE(GetFocus() == w.window.Handle());
    // A mouse message is not a key, so it is answered S_FALSE even with the focus inside.
    CHECK(accelerators->TranslateAccelerator(&click) == S_FALSE);
    // Only now is the key passed to the object, which takes it: S_OK and one call counted.
    CHECK(accelerators->TranslateAccelerator(&key) == S_OK);
    CHECK(State().acceleratorCalls == 1);
    // Through the message loop's pre-translation: the manager offers the key to the control.
    w.window.PostAndPump(WM_KEYDOWN, VK_F5, 0);
    // The posted key reaches the object once more through the manager, making two calls.
    CHECK(State().acceleratorCalls == 2);

    // Released (twice): the sink is disconnected, the filter gone, a key reaches nothing.
    w.control->ReleaseControl();
    // A second release finds nothing to let go of.
    w.control->ReleaseControl();
    CHECK(State().liveConnections == 0);
    CHECK(State().sink == NULL);
    CHECK(State().liveObjects == w.baseline);
    CHECK(State().liveSites == 0);
    // No running lock, site, object or connection is left behind.
    CHECK(State().runningLocks == 0);
    w.window.PostAndPump(WM_KEYDOWN, VK_F5, 0);
    CHECK(State().acceleratorCalls == 2);
    // After release the interface answers E_NOTIMPL, and the posted key above was not counted.
    CHECK(accelerators->TranslateAccelerator(&key) == E_NOTIMPL);
}

TEST_CASE("an explicitly released host stays released until its class is set again")
{
    struct Case
    {
        const char* name;
        bool flash;
    };
    for (const Case& c : {Case{"browser", false}, Case{"Flash host", true}}) {
        CAPTURE(std::string(c.name));
        ComScope com;
        TestWindow window;
        Library::Get().ResetCounters();
        CVerticalLayoutUI* page = Make(new CVerticalLayoutUI, L"bkcolor=\"#FFFFFFFF\"");
        // The cast gives the conditional operator one type for both branches.
        CActiveXUI* host = c.flash ? static_cast<CActiveXUI*>(new CFlashUI) : new CWebBrowserUI;
        host->ApplyAttributeList((ModuleAttributes(TEST_BROWSER_CLSID_TEXT) +
                                  L" float=\"true\" pos=\"20,30,120,90\" homepage=\"about:blank#home\" autonavi=\"true\"")
                                     .c_str());
        page->AddChild(host);
        window.Attach(page);
        // The object is created as soon as the page is attached.
        REQUIRE(State().createdObjects == 1);
        // Noted after creation, so the home page request already counted is not mistaken for a new
        // one.
        const LONG navigations = State().navigations;
        host->ReleaseControl();
        IUnknown* object = NULL;
        // With no object, asking for it gives E_PENDING.
        CHECK(host->QueryControl(IID_IUnknown, reinterpret_cast<void**>(&object)) == E_PENDING);
        // Layouts and repaints do not bring it back.
        host->SetPos(RECT{20, 30, 130, 90});
        page->RequestLayout();
        window.Repaint();
        window.PumpUntilIdle();
        CHECK(State().createdObjects == 1);
        CHECK(State().navigations == navigations);
        CHECK(State().liveConnections == 0);
        // A class set again is created at the next placement.
        host->SetAttribute(L"clsid", TEST_BROWSER_CLSID_TEXT);
        host->SetPos(RECT{20, 30, 120, 90});
        // Setting the class again is what lets the next placement create a second object and
        // reconnect its sink.
        CHECK(State().createdObjects == 2);
        CHECK(State().liveConnections == 1);
    }
}

TEST_CASE("browser accelerators only with the focus inside, none after release")
{
    CheckAccelerators<CWebBrowserUI>();
}

TEST_CASE("Flash accelerators only with the focus inside, none after release")
{
    CheckAccelerators<CFlashUI>();
}

TEST_CASE("keys typed into a native edit beside a windowless browser reach the edit, not the browser")
{
    ComScope com;
    TestWindow::Options options;
    // Widened so the edit at 140 to 280 fits beside the browser.
    options.width = 300;
    TestWindow window(options);
    Library::Get().ResetCounters();
    CVerticalLayoutUI* page = Make(new CVerticalLayoutUI, L"bkcolor=\"#FFFFFFFF\"");
    CWebBrowserUI* browser = Make(new CWebBrowserUI, L"float=\"true\" pos=\"20,30,120,90\"");
    browser->ApplyAttributeList(ModuleAttributes(TEST_BROWSER_CLSID_TEXT).c_str());
    page->AddChild(browser);
    CEditUI* edit = Make(new CEditUI, L"float=\"true\" pos=\"140,30,280,60\"");
    page->AddChild(edit);
    window.Attach(page);
    SetForegroundWindow(window.Handle());
    SetFocus(window.Handle());
    window.PumpUntilIdle();
    REQUIRE(browser->GetHostWindow() == window.Handle());

    // (200, 45) lies inside the edit's rectangle (140, 30)-(280, 60).
    window.Click(200, 45);
    window.PumpUntilIdle();
    const HWND native = GetFocus();
    // The edit shows its own child window, and that child holds the keyboard focus.
    REQUIRE(native == edit->GetNativeWindow());
    REQUIRE(native != window.Handle());
    REQUIRE(GetParent(native) == window.Handle());
    // The loop's translation makes the character of the key.
    PostMessageW(native, WM_KEYDOWN, 'A', 1);
    window.PumpUntilIdle();
    CHECK(State().acceleratorCalls == 0);
    wchar_t typed[16] = {};
    GetWindowTextW(native, typed, 16);
    // No shift is held, so the key 'A' becomes the character "a".
    CHECK(std::wstring(typed) == L"a");

    // Clicked into the browser, the object has the keys.
    window.Click(30, 60);
    REQUIRE(browser->IsFocused());
    // The browser is windowless, so the focus returns to the test window itself.
    REQUIRE(GetFocus() == window.Handle());
    // The same loop now offers the key to the focused browser object: one accelerator call.
    window.PostAndPump(WM_KEYDOWN, VK_F5, 1);
    CHECK(State().acceleratorCalls == 1);
}

TEST_CASE("the Flash host takes the player, connects its sink and accepts every event")
{
    BrowserWindow<CFlashUI> w(L"");
    CHECK(w.control->GetShockwaveFlash() != NULL);
    CHECK(State().liveConnections == 1);
    // The Flash sink accepts this id and the browser's status id alike with S_OK.
    CHECK(Raise(1958, {}) == S_OK);
    CHECK(Raise(DISPID_STATUSTEXTCHANGE, {}) == S_OK);
    IUnknown* identity = NULL;
    // The sink answers IUnknown, and the reference taken is released at once.
    CHECK(State().sink->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)) == S_OK);
    identity->Release();
}

TEST_CASE("a new class on the browser releases the old object, its sink and its site")
{
    WebWindow w(L"");
    REQUIRE(State().liveConnections == 1);
    REQUIRE(State().liveObjects == w.baseline + 1);
    // The plain class has no browser interface.
    w.control->SetAttribute(L"clsid", TEST_PLAIN_CLSID_TEXT);
    // The new class takes effect at the next placement.
    w.control->SetPos(RECT{20, 30, 120, 90});
    CHECK(State().liveConnections == 0);
    // Still one live object: the old one was released and the plain one made.
    CHECK(State().liveObjects == w.baseline + 1);
    CHECK(State().liveSites == 1);
    // The plain object holds one site and one running lock while it lives.
    CHECK(State().runningLocks == 1);
    CHECK(w.control->GetWebBrowser2() == NULL);
}

TEST_CASE("a browser destroyed with its window disconnects and lets go of everything")
{
    LONG baseline = 0;
    {
        WebWindow w(L"");
        baseline = w.baseline;
        REQUIRE(State().liveConnections == 1);
        // The window is destroyed while its control still exists; the checks run after the scope
        // has also torn down the rest.
        DestroyWindow(w.window.Handle());
    }
    CHECK(State().liveConnections == 0);
    CHECK(State().liveObjects == baseline);
    CHECK(State().liveSites == 0);
}

TEST_CASE("the system's own browser object, where the platform has one, is hosted and let go")
{
    ComScope com;
    TestWindow window;
    // No module attributes, so the control keeps its preset class id and asks the system for the
    // object.
    CWebBrowserUI* browser = Make(new CWebBrowserUI, L"homepage=\"about:blank\" autonavi=\"true\"");
    window.Attach(browser);
    window.PumpUntilIdle();
    // Created is true even when the system gave no object.
    CHECK(browser->IsCreated());
    // Where the platform has no browser object the test ends after checking the host stays empty.
    if (browser->GetWebBrowser2() == NULL) {
        // Without one the control stays empty but placed.
        IUnknown* object = NULL;
        CHECK(browser->QueryControl(IID_IUnknown, reinterpret_cast<void**>(&object)) == E_PENDING);
        return;
    }
    CHECK(browser->GetHostWindow() != NULL);
    browser->ReleaseControl();
    CHECK(browser->GetWebBrowser2() == NULL);
    // Release also gives up the host window.
    CHECK(browser->GetHostWindow() == NULL);
}

TEST_CASE("navigation events reach the owner with their arguments in order")
{
    WebWindow w(L"");
    RecordingHandler handler;
    w.control->SetWebBrowserEventHandler(&handler);
    VARIANT url = Value(VT_BSTR);
    V_BSTR(&url) = SysAllocString(L"about:blank#next");
    VARIANT status = Value(VT_I4);
    V_I4(&status) = 404;
    VARIANT empty = Value(VT_EMPTY);
    VARIANT urlRef = Value(VT_VARIANT | VT_BYREF);
    V_VARIANTREF(&urlRef) = &url;
    VARIANT statusRef = Value(VT_VARIANT | VT_BYREF);
    V_VARIANTREF(&statusRef) = &status;
    VARIANT emptyRef = Value(VT_VARIANT | VT_BYREF);
    V_VARIANTREF(&emptyRef) = &empty;
    VARIANT_BOOL cancel = VARIANT_FALSE;
    VARIANT cancelRef = Value(VT_BOOL | VT_BYREF);
    V_BOOLREF(&cancelRef) = &cancel;
    VARIANT dispatch = Value(VT_DISPATCH);
    V_DISPATCH(&dispatch) = NULL;

    // Seven arguments in the event's order; the by-reference empties fill the slots the handler
    // does not read.
    CHECK(Raise(DISPID_BEFORENAVIGATE2, {dispatch, urlRef, emptyRef, emptyRef, emptyRef, emptyRef, cancelRef}) == S_OK);
    // The recording handler cancels every navigation through this flag.
    CHECK(cancel == VARIANT_TRUE);
    CHECK(Raise(DISPID_NAVIGATEERROR, {dispatch, urlRef, emptyRef, statusRef, cancelRef}) == S_OK);
    CHECK(Raise(DISPID_DOCUMENTCOMPLETE, {dispatch, urlRef}) == S_OK);
    // A cancel flag that points nowhere is refused.
    V_BOOLREF(&cancelRef) = NULL;
    CHECK(Raise(DISPID_NAVIGATEERROR, {dispatch, urlRef, emptyRef, statusRef, cancelRef}) != S_OK);
    const std::vector<std::wstring> expected = {L"before:about:blank#next", L"error:about:blank#next:404",
                                                L"document:about:blank#next"};
    // The refused fourth event never reached the handler, so only three lines are recorded.
    CHECK(handler.calls == expected);
    VariantClear(&url);
}
