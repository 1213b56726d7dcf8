// The ActiveX host on real windows with the test control library: creation paths, delay
// create, windowless and windowed activation, painting read back as pixels, clicks that
// reach a windowless object only where it is solid, keys only with the focus, the client
// site's answers, and release (twice, on a new class, with the window destroyed first).
#include <doctest/doctest.h>

#include <windows.h>
#include <ole2.h>

#include "ActiveXTestSupport.h"
#include "ActiveXUI.h"
#include "ControlFactory.h"
#include "TestWindow.h"
#include "VerticalLayoutUI.h"
#include "WindowEndsWhileMade.h"

using namespace SkinUI;
using namespace ActiveXTest;
using SkinTest::Make;
using SkinTest::NotifyRecorder;
using SkinTest::Pixels;
using SkinTest::TestWindow;

namespace {

// A 200 × 150 window with one host at (20, 30)-(120, 90) on a white page.
struct HostWindow
{
    // The counters are reset and the live-object count is recorded before anything is created, so
    // each test can check that what this window made is released again. The host gets its float
    // position first, and `attributes` (class, module) are applied after that.
    explicit HostWindow(const std::wstring& attributes)
    {
        Library::Get().ResetCounters();
        baseline = State().liveObjects;
        CVerticalLayoutUI* page = Make(new CVerticalLayoutUI, L"bkcolor=\"#FFFFFFFF\"");
        host = Make(new CActiveXUI, L"float=\"true\" pos=\"20,30,120,90\"");
        host->ApplyAttributeList(attributes.c_str());
        page->AddChild(host);
        // The recorder is made before `Attach`, so it sees the notifications sent while the page
        // is attached and the object is created.
        recorder = new NotifyRecorder(window.Manager());
        window.Attach(page);
    }
    ~HostWindow() { delete recorder; }

    // Members are built in declaration order and destroyed in reverse, so `com` is set up before
    // the window exists and torn down only after the window and its controls are gone.
    ComScope com;
    TestWindow window;
    CActiveXUI* host = NULL;
    NotifyRecorder* recorder = NULL;
    LONG baseline = 0;
};

// Queries the client site that the test library recorded for the active object. The caller owns
// the returned reference and must release it. `REQUIRE` ends the test if the object never got a
// site or the site lacks the interface.
template <class Interface>
Interface* SiteAs(REFIID iid)
{
    Interface* part = NULL;
    REQUIRE(State().clientSite != NULL);
    REQUIRE(SUCCEEDED(State().clientSite->QueryInterface(iid, reinterpret_cast<void**>(&part))));
    return part;
}

}  // namespace

TEST_CASE("the factory makes the host; its interface and attribute names compare with case")
{
    CControlUI* control = CControlFactory::Instance().CreateByName(L"CActiveXUI");
    REQUIRE(control != NULL);
    CHECK(CUIString(control->GetClass()) == L"ActiveXUI");
    CHECK(control->GetInterface(L"ActiveX") == control);
    CHECK(control->GetInterface(L"activex") == NULL);
    CActiveXUI* host = static_cast<CActiveXUI*>(control);
    CHECK(host->IsDelayCreate());
    // Attribute names compare with case, so "CLSID" is ignored and the class stays GUID_NULL.
    // Likewise "DelayCreate" below leaves delay create on.
    host->SetAttribute(L"CLSID", TEST_WINDOWLESS_CLSID_TEXT);
    CHECK(IsEqualGUID(host->GetClassId(), GUID_NULL));
    host->SetAttribute(L"DelayCreate", L"false");
    CHECK(host->IsDelayCreate());
    host->SetAttribute(L"clsid", TEST_WINDOWLESS_CLSID_TEXT);
    CHECK(IsEqualGUID(host->GetClassId(), ClassId(TEST_WINDOWLESS_CLSID_TEXT)));
    // The out pointer starts non-null to show that `QueryControl` clears it when no object exists
    // yet.
    void* object = reinterpret_cast<void*>(1);
    CHECK(host->QueryControl(IID_IUnknown, &object) == E_PENDING);
    CHECK(object == NULL);
    CHECK(host->QueryControl(IID_IUnknown, NULL) == E_POINTER);
    delete control;
}

TEST_CASE("a class text that names nothing stores nothing")
{
    ComScope com;
    CActiveXUI host;
    const wchar_t* const bad[] = {L"{00000000-0000-0000-0000-000000000000}", L"No.Such.Control.1", L"{not a guid}",
                                  L""};
    // Each text fails, whether it is an all-zero class, an unregistered name, a malformed id or
    // empty, and each leaves the stored class id null.
    for (const wchar_t* text : bad) {
        CAPTURE(std::wstring(text).size());
        CHECK_FALSE(host.CreateControl(text));
        CHECK(IsEqualGUID(host.GetClassId(), GUID_NULL));
    }
    CHECK_FALSE(host.CreateControl(GUID_NULL));
}

TEST_CASE("a programmatic id that resolves chooses its class")
{
    ComScope com;
    HKEY key = NULL;
    const wchar_t* const path = L"LumoroTest.Windowless\\CLSID";
    // Registers a programmatic id under HKEY_CLASSES_ROOT whose CLSID default value is the
    // windowless class text, including its terminating null.
    REQUIRE(RegCreateKeyExW(HKEY_CLASSES_ROOT, path, 0, NULL, 0, KEY_SET_VALUE, NULL, &key, NULL) == ERROR_SUCCESS);
    const std::wstring text = TEST_WINDOWLESS_CLSID_TEXT;
    RegSetValueExW(key, NULL, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    CActiveXUI host;
    CHECK(host.CreateControl(L"LumoroTest.Windowless"));
    CHECK(IsEqualGUID(host.GetClassId(), ClassId(TEST_WINDOWLESS_CLSID_TEXT)));
    // Without a window the class is stored but no object is made yet.
    CHECK_FALSE(host.IsCreated());
    // `RegDeleteKeyW` removes only keys without subkeys, so the CLSID subkey goes before its
    // parent.
    RegDeleteKeyW(HKEY_CLASSES_ROOT, path);
    RegDeleteKeyW(HKEY_CLASSES_ROOT, L"LumoroTest.Windowless");
}

TEST_CASE("creation paths: the module's factory, COM's registry, a module that cannot load, an unknown class")
{
    struct Case
    {
        const char* name;
        bool registered;
        // An empty string is replaced below with the test library's path.
        const wchar_t* module;  // null: none; empty: the library
        const wchar_t* classText;
        bool created;
    };
    const Case cases[] = {
        {"module factory", false, L"", TEST_WINDOWLESS_CLSID_TEXT, true},
        {"class id through COM", true, NULL, TEST_WINDOWLESS_CLSID_TEXT, true},
        {"missing module falls back to COM", true, L"Z:\\no\\such\\controls.dll", TEST_WINDOWLESS_CLSID_TEXT, true},
        {"missing module, class unknown to COM", false, L"Z:\\no\\such\\controls.dll", TEST_WINDOWLESS_CLSID_TEXT,
         false},
        {"module without that class", false, L"", L"{7C1D0A01-4B2E-4F6A-9C11-5A3E8B2D00FF}", false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        ComScope com;
        // The class objects are registered with COM only for the cases that need it. They stay
        // registered until after the inner block has destroyed the host window.
        RegisteredClasses* registered = c.registered ? new RegisteredClasses : NULL;
        std::wstring attributes = L"clsid=\"" + std::wstring(c.classText) + L"\"";
        if (c.module != NULL)
            attributes +=
                L" modulename=\"" + (c.module[0] == L'\0' ? Library::Get().path : std::wstring(c.module)) + L"\"";
        {
            HostWindow w(attributes);
            // This is true even where creation failed. It reports that creation was attempted, so
            // whether an object exists is read from `QueryControl` instead.
            CHECK(w.host->IsCreated());
            IUnknown* object = NULL;
            CHECK((w.host->QueryControl(IID_IUnknown, reinterpret_cast<void**>(&object)) == S_OK) == c.created);
            if (object != NULL)
                object->Release();
            CHECK(State().createdObjects == (c.created ? 1 : 0));
            // The host sends "showactivex" once for each object it creates, and not for a failed
            // attempt.
            CHECK(w.recorder->Count(L"showactivex") == (c.created ? 1 : 0));
            // A failed creation is not retried at the next placement.
            w.host->SetPos(RECT{20, 30, 130, 90});
            CHECK(State().createdObjects == (c.created ? 1 : 0));
        }
        delete registered;
    }
}

TEST_CASE("delay create: nothing until the first placement, then once; off creates once there is a window")
{
    ComScope com;
    Library::Get().ResetCounters();
    // Delay create is on by default, so applying the class and module makes nothing until the
    // control is placed in a window.
    CActiveXUI* host = Make(new CActiveXUI, ModuleAttributes(TEST_PLAIN_CLSID_TEXT).c_str());
    CHECK_FALSE(host->IsCreated());
    CHECK(State().createdObjects == 0);
    {
        TestWindow window;
        window.Attach(host);
        // Attaching to the window places the control, and that first placement creates the object.
        // The two later `SetPos` calls must not create another.
        CHECK(State().createdObjects == 1);
        host->SetPos(RECT{0, 0, 50, 50});
        host->SetPos(RECT{0, 0, 60, 60});
        CHECK(State().createdObjects == 1);
    }
    Library::Get().ResetCounters();
    // Without a window the object would have nothing to activate in: it waits for one.
    CActiveXUI eager;
    // With delay create off, creation still waits for a window. `ReleaseControl` on a host that
    // never created anything must be harmless.
    eager.ApplyAttributeList((L"delaycreate=\"false\" " + ModuleAttributes(TEST_INVISIBLE_CLSID_TEXT)).c_str());
    CHECK(State().createdObjects == 0);
    CHECK_FALSE(eager.IsCreated());
    eager.ReleaseControl();
}

TEST_CASE("a windowless object is activated in place, locked running, and drawn into the window's picture")
{
    struct Case
    {
        const wchar_t* classText;
        DWORD color;
    };
    // The windowless class and the plain class both take the windowless activation path with one
    // running lock. The plain class differs only in hit testing, as the next test case shows.
    const Case cases[] = {{TEST_WINDOWLESS_CLSID_TEXT, TEST_WINDOWLESS_COLOR},
                          {TEST_PLAIN_CLSID_TEXT, TEST_PLAIN_COLOR}};
    for (const Case& c : cases) {
        HostWindow w(ModuleAttributes(c.classText));
        CHECK(State().windowlessActivations == 1);
        CHECK(State().runningLocks == 1);
        CHECK(w.host->GetHostWindow() == w.window.Handle());
        w.window.Repaint();
        const Pixels pixels = w.window.Capture();
        // The host covers x 20–120 and y 30–90. (25, 35) and (115, 85) lie inside and show the
        // object's colour, while (125, 85) and (15, 35) fall just outside on the white page.
        CHECK(pixels.Rgb(25, 35) == c.color);
        CHECK(pixels.Rgb(115, 85) == c.color);
        CHECK(pixels.Rgb(125, 85) == 0xFFFFFF);
        CHECK(pixels.Rgb(15, 35) == 0xFFFFFF);
        w.host->ReleaseControl();
        CHECK(State().runningLocks == 0);
        // Releasing drops the running lock and brings the live-object count back to the value
        // taken before the window was built.
        CHECK(State().liveObjects == w.baseline);
    }
}

TEST_CASE("a click reaches a windowless object only where it hits")
{
    SUBCASE("the object's own hit test: only its left half is solid")
    {
        HostWindow w(ModuleAttributes(TEST_WINDOWLESS_CLSID_TEXT));
        // The host spans x 20–120, so its solid left half is x 20–70. A click at 100 hits no solid
        // part and must send nothing, while the click at 30 sends at least a button down and a
        // button up.
        w.window.Click(100, 60);
        CHECK(State().mouseMessages == 0);
        w.window.Click(30, 60);
        const LONG clickMessages = State().mouseMessages;
        CHECK(clickMessages >= 2);
        CHECK(State().lastMessage == WM_LBUTTONUP);
        CHECK(State().lastPoint.x == 30);
        CHECK(State().lastPoint.y == 60);
        // The wheel's point is on the screen and the cursor's is asked for: both are taken
        // to the window's client area before the hit test.
        const POINT left = w.window.ToScreen(30, 60);
        const POINT right = w.window.ToScreen(100, 60);
        // The wheel message carries screen coordinates. The right point misses and adds nothing,
        // and the left point adds exactly one message.
        w.window.Send(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(right.x, right.y));
        CHECK(State().mouseMessages == clickMessages);
        w.window.Send(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(left.x, left.y));
        CHECK(State().mouseMessages == clickMessages + 1);
        CHECK(State().lastMessage == WM_MOUSEWHEEL);
        // WM_SETCURSOR carries no point, so the host reads the real cursor position. The test
        // moves the cursor before each send and checks whether the object received the message.
        SetCursorPos(right.x, right.y);
        w.window.Send(WM_SETCURSOR, reinterpret_cast<WPARAM>(w.window.Handle()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        CHECK(State().lastMessage != WM_SETCURSOR);
        SetCursorPos(left.x, left.y);
        w.window.Send(WM_SETCURSOR, reinterpret_cast<WPARAM>(w.window.Handle()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        CHECK(State().lastMessage == WM_SETCURSOR);
    }
    SUBCASE("without the Ex view the whole rectangle hits")
    {
        HostWindow w(ModuleAttributes(TEST_PLAIN_CLSID_TEXT));
        w.window.Click(100, 60);
        const LONG clickMessages = State().mouseMessages;
        CHECK(clickMessages >= 2);
        CHECK(State().lastMessage == WM_LBUTTONUP);
        // x 150 is right of the host's edge at 120, so even the plain class receives nothing
        // there.
        w.window.Click(150, 60);
        CHECK(State().mouseMessages == clickMessages);
    }
    SUBCASE("the control's mouse turned off")
    {
        HostWindow w(ModuleAttributes(TEST_PLAIN_CLSID_TEXT));
        // With mouse input turned off on the control, a click on the solid half still never
        // reaches the object.
        w.host->SetMouseEnabled(false);
        w.window.Click(30, 60);
        CHECK(State().mouseMessages == 0);
    }
}

TEST_CASE("keys reach a windowless object only while its control has the focus")
{
    HostWindow w(ModuleAttributes(TEST_WINDOWLESS_CLSID_TEXT));
    // Before the control has focus, the key is not forwarded and the count stays 0.
    w.window.Send(WM_KEYDOWN, 'A', 0);
    CHECK(State().keyMessages == 0);
    w.host->SetFocus();
    REQUIRE(w.host->IsFocused());
    w.window.Send(WM_KEYDOWN, 'A', 0);
    CHECK(State().keyMessages == 1);
}

TEST_CASE("an object invisible at run time is created but not activated")
{
    HostWindow w(ModuleAttributes(TEST_INVISIBLE_CLSID_TEXT));
    CHECK(State().createdObjects == 1);
    // The object was created but never activated in place, so there is no host window, and clicks
    // are not forwarded.
    CHECK(State().inPlaceActivations == 0);
    CHECK(w.host->GetHostWindow() == NULL);
    w.window.Click(30, 60);
    CHECK(State().mouseMessages == 0);
    SUBCASE("the site's GetDC answers E_FAIL with a null DC when there is no window to draw in")
    {
        IOleInPlaceSiteWindowless* site = SiteAs<IOleInPlaceSiteWindowless>(IID_IOleInPlaceSiteWindowless);
        // The DC starts non-null to show that the failing `GetDC` clears it.
        HDC dc = reinterpret_cast<HDC>(1);
        CHECK(site->GetDC(NULL, 0, &dc) == E_FAIL);
        CHECK(dc == NULL);
        site->Release();
    }
}

TEST_CASE("the client site: a real DC, one accelerator table, the enumerator's contract, COM identity")
{
    HostWindow w(ModuleAttributes(TEST_WINDOWLESS_CLSID_TEXT));
    SUBCASE("GetDC hands out a device context of the window with S_OK")
    {
        IOleInPlaceSiteWindowless* site = SiteAs<IOleInPlaceSiteWindowless>(IID_IOleInPlaceSiteWindowless);
        HDC dc = NULL;
        // The DC belongs to the test window itself, and it must be returned with `ReleaseDC`. A
        // null out pointer is rejected with E_POINTER.
        CHECK(site->GetDC(NULL, OLEDC_PAINTBKGND, &dc) == S_OK);
        CHECK(dc != NULL);
        CHECK(WindowFromDC(dc) == w.window.Handle());
        CHECK(site->ReleaseDC(dc) == S_OK);
        CHECK(site->GetDC(NULL, 0, NULL) == E_POINTER);
        site->Release();
    }
    SUBCASE("while the object holds the capture every mouse message reaches it")
    {
        IOleInPlaceSiteWindowless* site = SiteAs<IOleInPlaceSiteWindowless>(IID_IOleInPlaceSiteWindowless);
        CHECK(site->GetCapture() == S_FALSE);
        CHECK(site->SetCapture(TRUE) == S_OK);
        CHECK(site->GetCapture() == S_OK);
        CHECK(GetCapture() == w.window.Handle());
        // (180, 140) lies outside the host's rectangle, so it reaches the object only while the
        // capture is held. After the capture is released, the same press adds nothing.
        w.window.Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(180, 140));
        CHECK(State().mouseMessages == 1);
        CHECK(site->SetCapture(FALSE) == S_OK);
        CHECK(site->GetCapture() == S_FALSE);
        w.window.Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(180, 140));
        CHECK(State().mouseMessages == 1);
        CHECK(site->InvalidateRect(NULL, FALSE) == S_OK);
        site->Release();
    }
    SUBCASE("every window context hands out the same accelerator table")
    {
        IOleInPlaceSite* site = SiteAs<IOleInPlaceSite>(IID_IOleInPlaceSite);
        HACCEL first = NULL;
        // Three calls must hand back the same accelerator table with one entry, and a null
        // document window, so repeated window contexts do not create new tables.
        for (int i = 0; i < 3; ++i) {
            IOleInPlaceFrame* frame = NULL;
            IOleInPlaceUIWindow* document = NULL;
            RECT position;
            RECT clip;
            OLEINPLACEFRAMEINFO info = {};
            info.cb = sizeof(info);
            REQUIRE(site->GetWindowContext(&frame, &document, &position, &clip, &info) == S_OK);
            CHECK(document == NULL);
            CHECK(info.cAccelEntries == 1);
            CHECK(info.hwndFrame == w.window.Handle());
            if (i == 0)
                first = info.haccel;
            CHECK(info.haccel == first);
            HWND frameWindow = NULL;
            CHECK(frame->GetWindow(&frameWindow) == S_OK);
            CHECK(frameWindow == w.window.Handle());
            frame->Release();
        }
        CHECK(first != NULL);
        // The library recorded only that table, in its first slot, and nothing in the second.
        CHECK(State().accelerators[0] == first);
        CHECK(State().accelerators[1] == NULL);
        CHECK(site->GetWindowContext(NULL, NULL, NULL, NULL, NULL) == E_POINTER);
        site->Release();
    }
    SUBCASE("the enumerator hands out as many objects as there are and says when fewer than asked")
    {
        IOleContainer* container = SiteAs<IOleContainer>(IID_IOleContainer);
        IEnumUnknown* objects = NULL;
        REQUIRE(container->EnumObjects(OLECONTF_EMBEDDINGS, &objects) == S_OK);
        IUnknown* got[3] = {};
        ULONG fetched = 99;
        // There is one object and three were asked for, so the call returns S_FALSE, sets
        // `fetched` to 1 and leaves `got[1]` null.
        CHECK(objects->Next(3, got, &fetched) == S_FALSE);
        CHECK(fetched == 1);
        REQUIRE(got[0] != NULL);
        CHECK(got[1] == NULL);
        got[0]->Release();
        got[0] = NULL;
        CHECK(objects->Next(1, got, &fetched) == S_FALSE);
        CHECK(fetched == 0);
        CHECK(objects->Reset() == S_OK);
        // A null count pointer is allowed only when one element is asked for. Asking for two with
        // a null count below is rejected with E_INVALIDARG.
        CHECK(objects->Next(1, got, NULL) == S_OK);
        REQUIRE(got[0] != NULL);
        got[0]->Release();
        CHECK(objects->Reset() == S_OK);
        CHECK(objects->Next(2, got, NULL) == E_INVALIDARG);
        CHECK(objects->Skip(1) == S_OK);
        // After skipping the only object, `Next` finds nothing and returns S_FALSE.
        CHECK(objects->Next(1, got, &fetched) == S_FALSE);
        IEnumUnknown* copy = reinterpret_cast<IEnumUnknown*>(1);
        CHECK(objects->Clone(&copy) == E_NOTIMPL);
        objects->Release();
        container->Release();
    }
    SUBCASE("every part answers IUnknown with one identity")
    {
        IUnknown* fromClient = NULL;
        IUnknown* fromContainer = NULL;
        IOleContainer* container = SiteAs<IOleContainer>(IID_IOleContainer);
        REQUIRE(State().clientSite->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&fromClient)) == S_OK);
        REQUIRE(container->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&fromContainer)) == S_OK);
        // The client site and the container give the same IUnknown pointer, so they belong to one
        // COM object.
        CHECK(fromClient == fromContainer);
        fromClient->Release();
        fromContainer->Release();
        container->Release();
    }
}

TEST_CASE("a windowed object lives in the host's child window, placed at the control")
{
    HostWindow w(ModuleAttributes(TEST_WINDOWED_CLSID_TEXT));
    CHECK(State().inPlaceActivations == 1);
    CHECK(State().windowlessActivations == 0);
    // A windowed object is hosted in a child window of class "ActiveXWnd" under the test window.
    // Its rectangle, mapped to the test window's client coordinates, must be exactly the control's
    // rectangle (20, 30, 120, 90).
    const HWND child = w.host->GetHostWindow();
    REQUIRE(child != NULL);
    CHECK(child != w.window.Handle());
    CHECK(GetParent(child) == w.window.Handle());
    wchar_t className[32] = {};
    GetClassNameW(child, className, 32);
    CHECK(std::wstring(className) == L"ActiveXWnd");
    RECT rect;
    GetWindowRect(child, &rect);
    MapWindowPoints(NULL, w.window.Handle(), reinterpret_cast<POINT*>(&rect), 2);
    CHECK(rect.left == 20);
    CHECK(rect.top == 30);
    CHECK(rect.right == 120);
    CHECK(rect.bottom == 90);
    // The object's own window is a child of the host's child window, not of the test window.
    REQUIRE(State().childWindow != NULL);
    CHECK(GetParent(State().childWindow) == child);
    w.host->SetVisible(false);
    CHECK_FALSE(IsWindowVisible(child));
    w.host->SetVisible(true);
    CHECK(IsWindowVisible(child));
    // Doctest runs the whole test case again for each subcase, so each subcase starts with a
    // freshly built window and object.
    SUBCASE("a new class releases the old object, its site and its child window")
    {
        w.host->SetAttribute(L"clsid", TEST_PLAIN_CLSID_TEXT);
        // The new class takes effect at the next placement. The old child window is destroyed, and
        // one new object with one site and one running lock remains.
        w.host->SetPos(RECT{20, 30, 120, 90});
        CHECK_FALSE(IsWindow(child));
        CHECK(State().liveObjects == w.baseline + 1);
        CHECK(State().liveSites == 1);
        CHECK(State().runningLocks == 1);
    }
    SUBCASE("releasing twice")
    {
        w.host->ReleaseControl();
        // The second release finds nothing to release and must leave every count unchanged.
        w.host->ReleaseControl();
        CHECK_FALSE(IsWindow(child));
        CHECK(State().liveObjects == w.baseline);
        CHECK(State().liveSites == 0);
        CHECK(State().runningLocks == 0);
        CHECK(w.host->GetHostWindow() == NULL);
    }
}

TEST_CASE("a host child window that ends as the system shows it leaves no window and a whole heap")
{
    // A hook destroys the host's window inside CreateWindowEx; its object goes at the
    // window's end, once, and nothing writes into it after.
    SkinTest::EndWindowsWhileMade ends(L"ActiveXWnd", WM_SHOWWINDOW);
    REQUIRE(ends.Hooked());
    {
        HostWindow w(ModuleAttributes(TEST_WINDOWED_CLSID_TEXT));
        // The hook ended at least one host window, and the heaps must still check valid both right
        // away and after the repaint, the pumping and the teardown.
        CHECK(ends.Ended() >= 1);
        CHECK(SkinTest::HeapsValid());
        w.window.Repaint();
        w.window.PumpUntilIdle();
    }
    CHECK(SkinTest::HeapsValid());
}

TEST_CASE("destroying the window while objects are active")
{
    const wchar_t* const classes[] = {TEST_WINDOWED_CLSID_TEXT, TEST_WINDOWLESS_CLSID_TEXT};
    for (const wchar_t* classText : classes) {
        LONG baseline = 0;
        {
            HostWindow w(ModuleAttributes(classText));
            baseline = w.baseline;
            REQUIRE(State().liveObjects == baseline + 1);
            // The test window is destroyed while the object is still active. Leaving the block
            // then tears down the rest, and the counts must return to the baseline for both the
            // windowed and the windowless class.
            DestroyWindow(w.window.Handle());
        }
        CHECK(State().liveObjects == baseline);
        CHECK(State().liveSites == 0);
        CHECK(State().runningLocks == 0);
    }
}

TEST_CASE("a windowed object: focus in its window UI-activates it; in a layered window it is printed")
{
    SUBCASE("focus")
    {
        HostWindow w(ModuleAttributes(TEST_WINDOWED_CLSID_TEXT));
        const HWND child = w.host->GetHostWindow();
        REQUIRE(child != NULL);
        SetFocus(child);
        // Focus in the child window UI-activates the object once. The site's `GetFocus` follows
        // whether that child window has the focus.
        CHECK(State().uiActivations == 1);
        IOleInPlaceSiteWindowless* site = SiteAs<IOleInPlaceSiteWindowless>(IID_IOleInPlaceSiteWindowless);
        CHECK(site->GetFocus() == S_OK);
        SetFocus(w.window.Handle());
        CHECK(site->GetFocus() == S_FALSE);
        // Focus again: already UI-active, no second activation.
        SetFocus(child);
        CHECK(State().uiActivations == 1);
        HWND window = NULL;
        // The site reports the host's child window, not the test window.
        CHECK(site->GetWindow(&window) == S_OK);
        CHECK(window == child);
        site->Release();
    }
    SUBCASE("layered")
    {
        ComScope com;
        Library::Get().ResetCounters();
        TestWindow::Options options;
        options.layered = true;
        options.exStyle = WS_EX_TOOLWINDOW | WS_EX_LAYERED;
        // This subcase builds its own layered window, so it resets the counters and sets up COM
        // itself instead of using `HostWindow`.
        TestWindow window(options);
        CVerticalLayoutUI* page = Make(new CVerticalLayoutUI, L"bkcolor=\"#FFFFFFFF\"");
        CActiveXUI* host = Make(new CActiveXUI, L"float=\"true\" pos=\"20,30,120,90\"");
        host->ApplyAttributeList(ModuleAttributes(TEST_WINDOWED_CLSID_TEXT).c_str());
        page->AddChild(host);
        window.Attach(page);
        const HWND child = host->GetHostWindow();
        REQUIRE(child != NULL);
        // The caret tick enters the child among the windows the layered picture prints.
        SendMessageW(child, WM_TIMER, CPaintManagerUI::kCaretTimerId, 0);
        window.Repaint();
        const SkinTest::Pixels pixels = window.Capture();
        CHECK(pixels.Rgb(25, 35) == TEST_WINDOWED_COLOR);
        CHECK(pixels.Rgb(115, 85) == TEST_WINDOWED_COLOR);
        CHECK(pixels.Rgb(125, 95) == 0xFFFFFF);
        // The object's caret blinks in the picture: shown at the tenth tick, as a line of
        // colour 0 at its left edge.
        REQUIRE(CreateCaret(State().childWindow, NULL, 2, 12));
        SetCaretPos(10, 5);
        // One tick was already sent above and this loop sends eight more, nine in all, so the
        // picture does not show the caret yet. The next tick is the tenth.
        for (int tick = 1; tick < 9; ++tick)
            SendMessageW(child, WM_TIMER, CPaintManagerUI::kCaretTimerId, 0);
        window.Repaint();
        CHECK(window.Capture().Rgb(30, 40) == TEST_WINDOWED_COLOR);
        SendMessageW(child, WM_TIMER, CPaintManagerUI::kCaretTimerId, 0);
        window.Repaint();
        const SkinTest::Pixels blinking = window.Capture();
        CHECK(blinking.Rgb(30, 35) == 0x000000);
        CHECK(blinking.Rgb(30, 46) == 0x000000);
        CHECK(blinking.Rgb(31, 40) == TEST_WINDOWED_COLOR);
        CHECK(blinking.Rgb(30, 48) == TEST_WINDOWED_COLOR);
        DestroyCaret();
    }
}

TEST_CASE("the in-place frame: the paint window, no tool space, the active object held")
{
    HostWindow w(ModuleAttributes(TEST_WINDOWLESS_CLSID_TEXT));
    IOleInPlaceSite* site = SiteAs<IOleInPlaceSite>(IID_IOleInPlaceSite);
    IOleInPlaceFrame* frame = NULL;
    IOleInPlaceUIWindow* document = NULL;
    RECT position;
    RECT clip;
    OLEINPLACEFRAMEINFO info = {};
    REQUIRE(site->GetWindowContext(&frame, &document, &position, &clip, &info) == S_OK);
    BORDERWIDTHS widths = {};
    // The frame offers no border space for toolbars and handles no accelerators.
    CHECK(frame->RequestBorderSpace(&widths) == INPLACE_E_NOTOOLSPACE);
    CHECK(frame->TranslateAccelerator(NULL, 0) == S_FALSE);
    IOleInPlaceActiveObject* active = NULL;
    REQUIRE(w.host->QueryControl(IID_IOleInPlaceActiveObject, reinterpret_cast<void**>(&active)) == S_OK);
    // The frame accepts the active object and then accepts it being cleared with null, so the
    // reference it takes is given back again.
    CHECK(frame->SetActiveObject(active, NULL) == S_OK);
    CHECK(frame->SetActiveObject(NULL, NULL) == S_OK);
    active->Release();
    IUnknown* identity = NULL;
    CHECK(frame->QueryInterface(IID_IOleInPlaceUIWindow, reinterpret_cast<void**>(&identity)) == S_OK);
    identity->Release();
    frame->Release();
    site->Release();
}

TEST_CASE("an object that activates again is filtered once, and nothing is left after release")
{
    HostWindow w(ModuleAttributes(TEST_WINDOWLESS_CLSID_TEXT));
    IOleInPlaceSiteWindowless* site = SiteAs<IOleInPlaceSiteWindowless>(IID_IOleInPlaceSiteWindowless);
    BOOL noRedraw = FALSE;
    // A second windowless activation still succeeds, and the running lock stays at one.
    CHECK(site->OnInPlaceActivateEx(&noRedraw, ACTIVATE_WINDOWLESS) == S_OK);
    CHECK(State().runningLocks == 1);
    site->Release();
    // The cursor message is not counted as handled, so every registration would see it.
    const POINT left = w.window.ToScreen(30, 60);
    SetCursorPos(left.x, left.y);
    w.window.Send(WM_SETCURSOR, reinterpret_cast<WPARAM>(w.window.Handle()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    // One cursor message gives a count of one, so the object's message filter is registered only
    // once.
    CHECK(State().mouseMessages == 1);
    Library::Get().ResetCounters();
    // The control goes with its tree: no filter of it may stay behind.
    CVerticalLayoutUI* page = static_cast<CVerticalLayoutUI*>(w.window.Manager().GetRoot());
    // The checks come after the queue has been pumped. After that, the lock and the object must be
    // gone, and neither a click nor a key may reach the object.
    REQUIRE(page->RemoveChild(w.host));
    w.window.PumpUntilIdle();
    CHECK(State().runningLocks == 0);
    CHECK(State().liveObjects == w.baseline);
    w.window.Click(30, 60);
    w.window.Send(WM_KEYDOWN, 'A', 0);
    CHECK(State().mouseMessages == 0);
}
