// The hosts' registrations with their window's manager over a control's life: the
// message filter of a windowless object and the accelerator filter of the browser and the
// Flash host are held once, follow the control into a window, and are gone with it however
// it leaves (its tree replaced, removed at once or with deferred deletion, built from a
// skin). A deleted control's memory is kept and filled with garbage here, so that a
// registration left behind fails at once instead of reading stale fields that look sound.
#include <doctest/doctest.h>

#include <windows.h>
#include <ole2.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "ActiveXTestSupport.h"
#include "DialogBuilder.h"
#include "FlashUI.h"
#include "TestWindow.h"
#include "VerticalLayoutUI.h"
#include "WebBrowserUI.h"

using namespace SkinUI;
using namespace ActiveXTest;
using SkinTest::Make;
using SkinTest::TestWindow;

namespace {

const UINT kProbeMessage = WM_USER + 77;

// Memory of deleted probes, freed once no window can reach it any more.
std::vector<void*>& Graveyard()
{
    static std::vector<void*> graves;
    return graves;
}

struct GraveyardScope
{
    ~GraveyardScope()
    {
        for (void* memory : Graveyard())
            HeapFree(GetProcessHeap(), 0, memory);
        Graveyard().clear();
    }
};

struct Counts
{
    virtual ~Counts() {}
    int filterCalls = 0;
    int acceleratorCalls = 0;
};

// Counts what the manager offers to the control; its memory is poisoned when deleted.
template <class Control>
struct Probe : Control, Counts
{
    static void* operator new(size_t size)
    {
        void* memory = HeapAlloc(GetProcessHeap(), 0, size);
        if (memory == NULL)
            throw std::bad_alloc();
        return memory;
    }
    static void operator delete(void* memory, size_t size)
    {
        std::memset(memory, 0xFE, size);
        Graveyard().push_back(memory);
    }

    LRESULT FilterMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override
    {
        if (message == kProbeMessage)
            ++filterCalls;
        return Control::FilterMessage(message, wParam, lParam, handled);
    }
};

template <class Control>
struct AcceleratorProbe : Probe<Control>
{
    LRESULT TranslateAccelerator(MSG* message) override
    {
        if (message != NULL && message->message == kProbeMessage)
            ++this->acceleratorCalls;
        return Control::TranslateAccelerator(message);
    }
};

enum class Kind {
    Host,
    Browser,
    Flash
};

CActiveXUI* MakeProbe(Kind kind)
{
    switch (kind) {
    case Kind::Browser:
        return new AcceleratorProbe<CWebBrowserUI>;
    case Kind::Flash:
        return new AcceleratorProbe<CFlashUI>;
    default:
        return new Probe<CActiveXUI>;
    }
}

const wchar_t* ClassTextOf(Kind kind)
{
    return kind == Kind::Host ? TEST_WINDOWLESS_CLSID_TEXT : TEST_BROWSER_CLSID_TEXT;
}

// Makes the probe for the skin's "TestHost" element.
struct ProbeMaker : IDialogBuilderCallback
{
    explicit ProbeMaker(Kind kind) : kind(kind) {}
    CControlUI* CreateControl(const wchar_t* name) override
    {
        return std::wstring(name) == L"TestHost" ? MakeProbe(kind) : NULL;
    }
    Kind kind;
};

int FilterCalls(CActiveXUI* control)
{
    return dynamic_cast<Counts&>(*control).filterCalls;
}

int AcceleratorCalls(CActiveXUI* control)
{
    return dynamic_cast<Counts&>(*control).acceleratorCalls;
}

// A 200 × 150 window with one host at (20, 30)-(120, 90) on a page.
struct LifetimeWindow
{
    LifetimeWindow(Kind kind, bool fromSkin)
    {
        Library::Get().ResetCounters();
        baseline = State().liveObjects;
        const std::wstring attributes = ModuleAttributes(ClassTextOf(kind)) + L" float=\"true\" pos=\"20,30,120,90\"";
        if (fromSkin) {
            // The skin builder lends the manager while it applies the attributes.
            CDialogBuilder builder;
            ProbeMaker maker(kind);
            const std::wstring skin = L"<Window><VerticalLayout name=\"page\" bkcolor=\"#FFFFFFFF\"><TestHost name=\"host\" " +
                                      attributes + L" delaycreate=\"false\"/></VerticalLayout></Window>";
            page = static_cast<CVerticalLayoutUI*>(builder.BuildFromXml(skin.c_str(), NULL, &maker, &window.Manager()));
            REQUIRE(page != NULL);
            window.Attach(page);
            host = static_cast<CActiveXUI*>(window.Manager().FindControlByName(L"host"));
        } else {
            page = Make(new CVerticalLayoutUI, L"bkcolor=\"#FFFFFFFF\"");
            host = MakeProbe(kind);
            host->ApplyAttributeList(attributes.c_str());
            page->AddChild(host);
            window.Attach(page);
        }
        REQUIRE(host != NULL);
        SetForegroundWindow(window.Handle());
        ::SetFocus(window.Handle());
    }

    // One message through the loop's pre-translation and the window's filters.
    void Probe() { window.PostAndPump(kProbeMessage); }

    GraveyardScope graves;
    ComScope com;
    TestWindow window;
    CVerticalLayoutUI* page = NULL;
    CActiveXUI* host = NULL;
    LONG baseline = 0;
};

const char* NameOf(Kind kind)
{
    return kind == Kind::Host ? "windowless host" : kind == Kind::Browser ? "browser" : "Flash host";
}

}  // namespace

TEST_CASE("a host is registered once with its window and never after it is gone, however it goes")
{
    enum class Removal {
        TreeReplaced,
        RemovedDeferred,
        RemovedAtOnce,
        AllRemoved,
    };
    struct Case
    {
        const char* name;
        Removal removal;
        bool fromSkin;
    };
    const Case cases[] = {
        {"the tree replaced", Removal::TreeReplaced, false},
        {"removed, deletion deferred", Removal::RemovedDeferred, false},
        {"removed, deleted at once", Removal::RemovedAtOnce, false},
        {"every child removed", Removal::AllRemoved, false},
        {"built from a skin, the tree replaced", Removal::TreeReplaced, true},
        {"built from a skin, removed", Removal::RemovedDeferred, true},
    };
    for (Kind kind : {Kind::Host, Kind::Browser, Kind::Flash}) {
        for (const Case& c : cases) {
            CAPTURE(std::string(NameOf(kind)));
            CAPTURE(std::string(c.name));
            LifetimeWindow w(kind, c.fromSkin);
            REQUIRE(State().liveObjects == w.baseline + 1);
            w.Probe();
            if (kind == Kind::Host) {
                CHECK(FilterCalls(w.host) == 1);
            } else {
                CHECK(AcceleratorCalls(w.host) == 1);
                CHECK(State().liveConnections == 1);
            }

            switch (c.removal) {
            case Removal::TreeReplaced:
                w.window.Manager().AttachRootControl(Make(new CVerticalLayoutUI, L"bkcolor=\"#FFFFFFFF\""));
                break;
            case Removal::RemovedDeferred:
                REQUIRE(w.page->RemoveChild(w.host));
                break;
            case Removal::RemovedAtOnce:
                w.page->SetChildDeletionDeferred(false);
                REQUIRE(w.page->RemoveChild(w.host));
                break;
            case Removal::AllRemoved:
                w.page->RemoveAllChildren();
                break;
            }
            w.window.PumpUntilIdle();
            Library::Get().ResetCounters();
            REQUIRE(Graveyard().size() >= 1);
            CHECK(State().liveObjects == w.baseline);
            CHECK(State().liveSites == 0);
            CHECK(State().liveConnections == 0);
            // A stale registration would call into the poisoned memory here.
            w.Probe();
            w.window.Click(30, 60);
            w.window.PostAndPump(WM_KEYDOWN, VK_F5, 1);
            CHECK(State().mouseMessages == 0);
            CHECK(State().acceleratorCalls == 0);
        }
    }
}

TEST_CASE("a host's registration follows it through release and a new class, once at a time")
{
    for (Kind kind : {Kind::Host, Kind::Browser, Kind::Flash}) {
        CAPTURE(std::string(NameOf(kind)));
        LifetimeWindow w(kind, true);
        auto calls = [&]() {
            const int before = kind == Kind::Host ? FilterCalls(w.host) : AcceleratorCalls(w.host);
            w.Probe();
            return (kind == Kind::Host ? FilterCalls(w.host) : AcceleratorCalls(w.host)) - before;
        };
        CHECK(calls() == 1);
        // The same class again: the object is made anew and registered once.
        w.host->SetAttribute(L"clsid", ClassTextOf(kind));
        w.host->SetPos(RECT{20, 30, 120, 90});
        CHECK(State().liveObjects == w.baseline + 1);
        CHECK(calls() == 1);
        w.host->ReleaseControl();
        CHECK(calls() == 0);
        w.host->SetAttribute(L"clsid", ClassTextOf(kind));
        w.host->SetPos(RECT{20, 30, 120, 90});
        CHECK(calls() == 1);
    }
}

TEST_CASE("a host asked in code to create at once is made, activated and registered when it gets its window")
{
    for (Kind kind : {Kind::Host, Kind::Browser, Kind::Flash}) {
        for (bool treeShownFirst : {false, true}) {
            CAPTURE(std::string(NameOf(kind)));
            CAPTURE(treeShownFirst);
            GraveyardScope graves;
            ComScope com;
            TestWindow window;
            Library::Get().ResetCounters();
            const LONG baseline = State().liveObjects;
            CActiveXUI* host = MakeProbe(kind);
            host->ApplyAttributeList((ModuleAttributes(ClassTextOf(kind)) +
                                      L" float=\"true\" pos=\"20,30,120,90\" delaycreate=\"false\"")
                                         .c_str());
            CHECK(State().createdObjects == 0);
            CVerticalLayoutUI* page = Make(new CVerticalLayoutUI, L"bkcolor=\"#FFFFFFFF\"");
            if (treeShownFirst) {
                window.Attach(page);
                page->AddChild(host);
            } else {
                page->AddChild(host);
                window.Attach(page);
            }
            window.Paint();
            CHECK(State().createdObjects == 1);
            CHECK(State().liveObjects == baseline + 1);
            CHECK(State().windowlessActivations == 1);
            CHECK(host->GetHostWindow() == window.Handle());
            window.PostAndPump(kProbeMessage);
            if (kind == Kind::Host)
                CHECK(FilterCalls(host) == 1);
            else
                CHECK(AcceleratorCalls(host) == 1);
            // The object is placed and drawn like one made from a skin.
            window.Repaint();
            CHECK(window.Capture().Rgb(30, 40) != 0xFFFFFF);
        }
    }
}
