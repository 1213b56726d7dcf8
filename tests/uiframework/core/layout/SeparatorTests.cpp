// Dragging a layout's separator: which moves count, the minimum and maximum, immediate and
// deferred modes, and the size that is stored at other scales.
#include <doctest/doctest.h>

#include <memory>

#include "HorizontalLayoutUI.h"
#include "LayoutTestTree.h"
#include "VerticalLayoutUI.h"

using namespace SkinUI;
using namespace LayoutTest;

namespace {

// Delivers straight to HandleEvent, so panels without a manager can be dragged.
void Send(CControlUI* control, UIEventType type, int x, int y)
{
    UIEvent event = MakeUIEvent(type, control);
    event.mousePos.x = x;
    event.mousePos.y = y;
    control->HandleEvent(event);
}

// A horizontal layout holding a panel (the dragged layout) and a stretching rest.
struct Panels
{
    // The panel is the first child and a plain control takes the rest, so the panel's fixed width
    // alone decides where the second child starts. The root is placed once here, and tests place
    // it again to see stored sizes take effect.
    Panels(CPaintManagerUI* manager, const wchar_t* panelAttributes)
    {
        panel = new CHorizontalLayoutUI;
        panel->ApplyAttributeList(panelAttributes);
        root.AddChild(panel);
        root.AddChild(new CControlUI);
        if (manager != NULL)
            root.SetManager(manager, NULL, false);
        root.SetPos(CUIRect(0, 0, 400, 100), false);
    }
    CHorizontalLayoutUI root;
    CHorizontalLayoutUI* panel;
};

}  // namespace

// A positive size puts the strip on the trailing edge and a negative one on the leading edge. A
// size larger than the layout is clamped to the whole layout. Only an enabled layout with a
// separator asks for the cursor.
TEST_CASE("separator strips")
{
    struct Case
    {
        const char* name;
        bool vertical;
        int size;
        RectValues strip;
    };
    const Case cases[] = {
        {"horizontal, trailing", false, 4, {96, 0, 100, 50}},
        {"horizontal, leading", false, -4, {0, 0, 4, 50}},
        {"vertical, trailing", true, 4, {0, 46, 100, 50}},
        {"vertical, leading", true, -4, {0, 0, 100, 4}},
        {"vertical, larger than the layout", true, 80, {0, 0, 100, 50}},
        {"vertical, leading, larger than the layout", true, -80, {0, 0, 100, 50}},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        std::unique_ptr<CContainerUI> layout(c.vertical ? static_cast<CContainerUI*>(new CVerticalLayoutUI)
                                                        : new CHorizontalLayoutUI);
        // Maps the four sizes in the table to their attribute text.
        layout->SetAttribute(c.vertical ? L"sepheight" : L"sepwidth", c.size == 4    ? L"4"
                                                                      : c.size == -4 ? L"-4"
                                                                      : c.size == 80 ? L"80"
                                                                                     : L"-80");
        layout->SetPos(CUIRect(0, 0, 100, 50), false);
        CLinearLayoutUI* linear = static_cast<CLinearLayoutUI*>(layout.get());
        // With false the strip sits on the layout's current edge; the deferred test uses true for
        // the strip that follows the pointer.
        CheckRect(linear->GetSeparatorRect(false), c.strip);
        CHECK(linear->GetControlFlags() == kControlFlagWantsCursor);
        layout->SetEnabled(false);
        CHECK(linear->GetControlFlags() == 0);
    }
    CHorizontalLayoutUI plain;
    CHECK(plain.GetControlFlags() == 0);
}

TEST_CASE("dragging a trailing separator in immediate mode")
{
    Panels panels(NULL, L"width=\"100\" sepwidth=\"4\" sepimm=\"true\" minwidth=\"60\" maxwidth=\"200\"");
    CHorizontalLayoutUI* panel = panels.panel;
    CheckRect(panel->GetPos(), {0, 0, 100, 100});

    // A press outside the strip starts nothing.
    Send(panel, UIEventType::ButtonDown, 50, 50);
    CHECK_FALSE(panel->IsSeparatorDragging());
    // 98 lies in the trailing strip 96..100, so the drag starts.
    Send(panel, UIEventType::ButtonDown, 98, 50);
    REQUIRE(panel->IsSeparatorDragging());

    // The pointer moved 30 from the press, so the width grows from 100 to 130 and the panel is
    // laid out at once.
    Send(panel, UIEventType::MouseMove, 128, 50);
    CHECK(panel->GetFixedWidth() == 130);
    CheckRect(panel->GetPos(), {0, 0, 130, 100});

    // The minimum stops the drag; further moves the same way are ignored, and so is a move
    // back toward the edge until the pointer reaches the strip.
    Send(panel, UIEventType::MouseMove, 0, 50);
    CHECK(panel->GetFixedWidth() == 60);
    Send(panel, UIEventType::MouseMove, -10, 50);
    CHECK(panel->GetFixedWidth() == 60);
    Send(panel, UIEventType::MouseMove, 30, 50);
    CHECK(panel->GetFixedWidth() == 60);

    // The maximum likewise; moving back while beyond the edge is ignored.
    Send(panel, UIEventType::MouseMove, 380, 50);
    CHECK(panel->GetFixedWidth() == 200);
    Send(panel, UIEventType::MouseMove, 390, 50);
    CHECK(panel->GetFixedWidth() == 200);
    Send(panel, UIEventType::MouseMove, 300, 50);
    CHECK(panel->GetFixedWidth() == 200);

    Send(panel, UIEventType::ButtonUp, 390, 50);
    CHECK_FALSE(panel->IsSeparatorDragging());
    // After the release, the next placement gives the panel its stored 200 and the rest 200..400.
    panels.root.SetPos(CUIRect(0, 0, 400, 100), false);
    CheckRect(panel->GetPos(), {0, 0, 200, 100});
    CheckRect(panels.root.GetChildAt(1)->GetPos(), {200, 0, 400, 100});
}

TEST_CASE("a leading separator moves the left edge")
{
    Panels panels(NULL, L"width=\"100\" sepwidth=\"-4\" sepimm=\"true\"");
    CHorizontalLayoutUI* panel = panels.panel;
    // 2 lies in the leading strip 0..4. Moving 20 right takes 20 off the width and moves the left
    // edge to 20 while the right edge stays.
    Send(panel, UIEventType::ButtonDown, 2, 50);
    REQUIRE(panel->IsSeparatorDragging());
    Send(panel, UIEventType::MouseMove, 22, 50);
    CHECK(panel->GetFixedWidth() == 80);
    CheckRect(panel->GetPos(), {20, 0, 100, 100});
    Send(panel, UIEventType::ButtonUp, 22, 50);
}

TEST_CASE("a vertical trailing separator follows only past the separator size below the edge")
{
    CVerticalLayoutUI root;
    CVerticalLayoutUI* panel = new CVerticalLayoutUI;
    panel->ApplyAttributeList(L"height=\"100\" sepheight=\"4\" sepimm=\"true\"");
    root.AddChild(panel);
    root.SetPos(CUIRect(0, 0, 100, 400), false);
    Send(panel, UIEventType::ButtonDown, 50, 98);
    REQUIRE(panel->IsSeparatorDragging());
    // A 4-pixel move leaves 100 unchanged, and the move to 110 gives 108.
    Send(panel, UIEventType::MouseMove, 50, 102);
    CHECK(panel->GetFixedHeight() == 100);
    Send(panel, UIEventType::MouseMove, 50, 110);
    CHECK(panel->GetFixedHeight() == 108);
    Send(panel, UIEventType::ButtonUp, 50, 110);
}

TEST_CASE("a drag at 150 % stores the skin size, so repeated drags do not grow it")
{
    ScaledManager scaled(144);
    Panels panels(&scaled.manager, L"width=\"100\" sepwidth=\"4\" sepimm=\"true\"");
    CHorizontalLayoutUI* panel = panels.panel;
    // The skin width 100 is 150 pixels at 144 dpi.
    CheckRect(panel->GetPos(), {0, 0, 150, 100});
    for (int drag = 0; drag < 3; ++drag) {
        Send(panel, UIEventType::ButtonDown, 148, 50);
        REQUIRE(panel->IsSeparatorDragging());
        // Out by 30 and back again, so a drag that stored pixels as skin units would grow the
        // width on every round.
        Send(panel, UIEventType::MouseMove, 178, 50);
        Send(panel, UIEventType::MouseMove, 148, 50);
        Send(panel, UIEventType::ButtonUp, 148, 50);
        panels.root.SetPos(CUIRect(0, 0, 400, 100), false);
        CHECK(panel->GetFixedWidth() == 150);
        CheckRect(panel->GetPos(), {0, 0, 150, 100});
    }
    Send(panel, UIEventType::ButtonDown, 148, 50);
    Send(panel, UIEventType::MouseMove, 178, 50);
    Send(panel, UIEventType::ButtonUp, 178, 50);
    // One drag of 30 gives 180 pixels.
    CHECK(panel->GetFixedWidth() == 180);
    // Setting 120 in skin units reproduces 180, which shows the drag stored 120.
    panel->SetAttribute(L"width", L"120");  // what the drag stored, in skin units
    CHECK(panel->GetFixedWidth() == 180);
}

TEST_CASE("a deferred drag moves nothing until the release")
{
    ScaledManager scaled(96);
    Panels panels(&scaled.manager, L"width=\"100\" sepwidth=\"4\"");
    CHorizontalLayoutUI* panel = panels.panel;
    Send(panel, UIEventType::ButtonDown, 98, 50);
    REQUIRE(panel->IsSeparatorDragging());
    // In deferred mode only the overlay strip follows the pointer, to 136..140, while the panel
    // and its real strip stay at 96..100.
    Send(panel, UIEventType::MouseMove, 138, 50);
    CheckRect(panel->GetPos(), {0, 0, 100, 100});
    CheckRect(panel->GetSeparatorRect(true), {136, 0, 140, 100});
    CheckRect(panel->GetSeparatorRect(false), {96, 0, 100, 100});

    // Switching to immediate mode withdraws the overlay; the drag goes on.
    panel->SetSeparatorImmediate(true);
    // Returns false because the switch already removed the panel from the post-paint list.
    CHECK_FALSE(scaled.manager.DetachPostPaintControl(panel));
    panel->SetSeparatorImmediate(false);

    // The release applies the 40-pixel move from 98 to 138, so the width becomes 140.
    Send(panel, UIEventType::ButtonUp, 138, 50);
    CheckRect(panel->GetPos(), {0, 0, 140, 100});
    CHECK(panel->GetFixedWidth() == 140);
}
