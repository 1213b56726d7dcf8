#include <doctest/doctest.h>

#include "PaintTestTree.h"

using namespace SkinUI;
using namespace SkinTest;
using namespace PaintTest;

TEST_CASE("pressing a drag-enabled control and moving with only the left button starts a drag")
{
    TestWindow window;
    CContainerUI* root = new CContainerUI;
    CControlUI* source =
        Place(root, Make(new CControlUI, L"drag=\"true\" bkcolor=\"#FF336699\""), L"source", 10, 10, 60, 60);
    EventLog log;
    log.Attach(source);
    window.Attach(root);

    // Shift held as well: no drag, the pressed control keeps the mouse.
    window.LeftDown(20, 20);
    log.Clear();
    window.MouseMove(30, 30, MK_LBUTTON | MK_SHIFT);
    CHECK(log.Saw(UIEventType::MouseMove));
    CHECK(window.Manager().GetClick() == source);

    // Only the left button: the drag runs (and ends at once, since no button is really
    // down) and leaves nothing pressed or captured.
    log.Clear();
    window.MouseMove(40, 40, MK_LBUTTON);
    CHECK_FALSE(log.Saw(UIEventType::MouseMove));
    CHECK(window.Manager().GetClick() == NULL);
    CHECK(GetCapture() != window.Handle());
    // The next press starts over.
    window.LeftUp(40, 40);
    window.LeftDown(20, 20);
    CHECK(window.Manager().GetClick() == source);
    window.LeftUp(20, 20);
}
