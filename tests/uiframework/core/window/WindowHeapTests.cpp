// Memory kept by opening and closing framework windows over and over, as a tray menu is:
// measured over every process heap after a warm-up, so that caches filled once do not count.
#include <doctest/doctest.h>

#include "PaintManagerUI.h"
#include "TestPump.h"
#include "TestWindow.h"
#include "WindowWnd.h"

using namespace SkinUI;

namespace {

// A popup shaped like a menu: its own paint manager, bound when the window is made. The
// object is deleted with its window or, as a top menu is, by its creator once the window
// is gone.
class ManagedPopup : public CWindowWnd
{
public:
    const wchar_t* GetWindowClassName() const override { return L"WindowHeapTestsPopup"; }

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CREATE)
            m_pm.BindWindow(m_hWnd);
        return CWindowWnd::HandleMessage(message, wParam, lParam);
    }

    void OnFinalMessage(HWND) override
    {
        if (deleteWithWindow)
            delete this;
    }

    bool deleteWithWindow = false;

private:
    CPaintManagerUI m_pm;
};

void PumpPending()
{
    SkinTest::PumpOptions plain;
    plain.preTranslate = false;
    SkinTest::PumpUntilIdle(plain);
}

void OpenAndClosePopup(HWND owner, bool deleteWithWindow)
{
    ManagedPopup* popup = new ManagedPopup;
    popup->deleteWithWindow = deleteWithWindow;
    const HWND window =
        popup->Create(owner, L"popup", WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, 10, 10, 160, 120);
    REQUIRE(window != NULL);
    PumpPending();
    DestroyWindow(window);
    PumpPending();
    if (!deleteWithWindow)
        delete popup;
}

}  // namespace

TEST_CASE("opening and closing a popup with its own paint manager keeps no memory")
{
    // The test window starts OLE, as the programs do: only then does a manager take its
    // window's drops.
    SkinTest::TestWindow owner;
    for (bool deleteWithWindow : {true, false}) {
        CAPTURE(deleteWithWindow);
        for (int i = 0; i < 20; ++i)
            OpenAndClosePopup(owner.Handle(), deleteWithWindow);
        const long long before = SkinTest::HeapBytesInUse();
        for (int i = 0; i < 200; ++i)
            OpenAndClosePopup(owner.Handle(), deleteWithWindow);
        const long long grown = SkinTest::HeapBytesInUse() - before;
        // A few allocator blocks may come and go; a block kept per cycle would be tens of
        // thousands of bytes.
        CHECK(grown < 2048);
    }
}
