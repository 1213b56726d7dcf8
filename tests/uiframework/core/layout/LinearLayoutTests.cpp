// Placement of the horizontal and vertical layouts: tables of trees with exact rectangles.
#include <doctest/doctest.h>

#include <memory>

#include "HorizontalLayoutUI.h"
#include "LayoutTestTree.h"
#include "ScrollBarUI.h"
#include "VerticalLayoutUI.h"

using namespace SkinUI;
using namespace LayoutTest;

namespace {

// The children array gets one more slot than this so a NULL terminator always fits after four
// children, while expected holds at most four rectangles.
const int kMaxChildren = 4;

// One row of a placement table. It gives the orientation, the scale, the layout's own attributes
// and rectangle, and the children as attribute strings. The expected rectangles are listed in
// child order, and entries the row leaves out are zero from aggregate initialisation.
struct LayoutCase
{
    const char* name;
    bool vertical;
    int dpi;  // 0: no manager at all
    const wchar_t* layoutAttributes;
    RectValues layoutRect;
    // Read up to the first NULL; a row with three children lists three strings and then NULL.
    const wchar_t* children[kMaxChildren + 1];
    // Indexed like the children, hidden ones included; a hidden child still needs an entry, as the
    // {0, 0, 0, 0} in the hidden-child row shows.
    RectValues expected[kMaxChildren];
};

// Returns a new object that the caller owns; RunLayoutCase hands it straight to a unique_ptr.
CContainerUI* MakeLayout(bool vertical)
{
    if (vertical)
        return new CVerticalLayoutUI;
    return new CHorizontalLayoutUI;
}

// Builds the layout in a fixed order: attributes, then children, then the manager, then one
// SetPos. The placement that is checked is therefore the first one made with every setting and the
// scale in place.
void RunLayoutCase(const LayoutCase& c)
{
    INFO(c.name);
    // Declared before the layout, so it is destroyed after it and the layout never outlives the
    // manager it was given.
    std::unique_ptr<ScaledManager> scaled(c.dpi != 0 ? new ScaledManager(c.dpi) : NULL);
    std::unique_ptr<CContainerUI> layout(MakeLayout(c.vertical));
    layout->ApplyAttributeList(c.layoutAttributes);
    AddChildren(layout.get(), c.children);
    // With dpi 0 no manager is set, and the rows written for that case expect sizes exactly as
    // written in the attributes.
    if (scaled)
        layout->SetManager(&scaled->manager, NULL, false);
    const RectValues& r = c.layoutRect;
    layout->SetPos(CUIRect(r.left, r.top, r.right, r.bottom), false);
    // Bounded by the real child count, not kMaxChildren, so unused expected entries are never
    // compared.
    for (int i = 0; i < layout->GetChildCount(); ++i) {
        // Names the failing child, next to the row name that INFO attached.
        CAPTURE(i);
        CheckRect(layout->GetChildAt(i)->GetPos(), c.expected[i]);
    }
}

}  // namespace

// Traced float row: the layout spans 100..400 by 100..200. For float="0.25,0,0.5,0.5" the anchors
// are 100 + 75 = 175, 100 + 0 = 100, 100 + 150 = 250 and 100 + 50 = 150. Adding pos 1,2,11,22
// gives the expected {176, 102, 261, 172}.
TEST_CASE("horizontal placement")
{
    // Traced inset row at 100 %: content is 10..190 by 5..95, so the first child starts at 10 + 2
    // = 12 and 5 + 3 = 8 and ends at 62 and 95 - 5 = 90. The second starts at 62 + 4 right padding
    // + 4 gap = 70. At 150 %, 93 + 6 padding + the unscaled gap 4 gives 103. Centring 31 in 100
    // lands at 35..66.
    const LayoutCase cases[] = {
        {"two stretching children in 301 pixels get 150 and 151",
         false,
         0,
         L"",
         {0, 0, 301, 100},
         {L"", L"", NULL},
         {{0, 0, 150, 100}, {150, 0, 301, 100}}},
        {"a minimum larger than the share is kept; the last gets what is left",
         false,
         0,
         L"",
         {0, 0, 300, 100},
         {L"minwidth=\"200\"", L"", L"", NULL},
         {{0, 0, 200, 100}, {200, 0, 300, 100}, {300, 0, 300, 100}}},
        {"a fixed width keeps its width past the end",
         false,
         0,
         L"",
         {0, 0, 200, 50},
         {L"width=\"150\"", L"width=\"150\"", NULL},
         {{0, 0, 150, 50}, {150, 0, 300, 50}}},
        {"maximum width caps a stretching child",
         false,
         0,
         L"",
         {0, 0, 300, 40},
         {L"maxwidth=\"50\"", L"", NULL},
         {{0, 0, 50, 40}, {50, 0, 300, 40}}},
        {"fixed and maximum heights across",
         false,
         0,
         L"",
         {0, 0, 300, 100},
         {L"height=\"30\"", L"maxheight=\"60\"", L"height=\"500\"", NULL},
         {{0, 0, 100, 30}, {100, 0, 200, 60}, {200, 0, 300, 100}}},
        {"bottom alignment respects the bottom padding",
         false,
         0,
         L"childvalign=\"bottom\"",
         {0, 0, 200, 100},
         {L"height=\"30\" padding=\"0,0,0,5\"", L"height=\"40\"", NULL},
         {{0, 65, 100, 95}, {100, 60, 200, 100}}},
        {"centre alignment",
         false,
         0,
         L"childvalign=\"vcenter\"",
         {0, 0, 200, 100},
         {L"height=\"31\"", NULL},
         {{0, 35, 200, 66}}},
        {"float children are placed absolutely and take no space",
         false,
         0,
         L"childpadding=\"10\"",
         {100, 100, 400, 200},
         {L"", L"float=\"true\" pos=\"10,20,40,50\"", L"", NULL},
         {{100, 100, 245, 200}, {110, 120, 140, 150}, {255, 100, 400, 200}}},
        {"float percents follow the layout",
         false,
         0,
         L"",
         {100, 100, 400, 200},
         {L"float=\"0.5,0.5,1.0,1.0\"", L"float=\"0.25,0,0.5,0.5\" pos=\"1,2,11,22\"", NULL},
         {{250, 150, 400, 200}, {176, 102, 261, 172}}},
        {"float alignment centres in the layout's rectangle",
         false,
         0,
         L"",
         {0, 0, 300, 100},
         {L"float=\"true\" floatalign=\"center,vcenter\" width=\"100\" height=\"20\"", NULL},
         {{100, 40, 200, 60}}},
        {"padding and inset at 100 %",
         false,
         0,
         L"inset=\"10,5,10,5\" childpadding=\"4\"",
         {0, 0, 200, 100},
         {L"width=\"50\" padding=\"2,3,4,5\"", L"", NULL},
         {{12, 8, 62, 90}, {70, 5, 190, 95}}},
        // Sizes, paddings and the inset scale; the gap between children is the skin's own.
        {"padding and inset at 150 %",
         false,
         144,
         L"inset=\"10,5,10,5\" childpadding=\"4\"",
         {0, 0, 300, 150},
         {L"width=\"50\" padding=\"2,3,4,5\"", L"", NULL},
         {{18, 13, 93, 134}, {103, 8, 285, 142}}},
        {"a hidden child takes no space and no gap",
         false,
         0,
         L"childpadding=\"6\"",
         {0, 0, 106, 10},
         {L"", L"visible=\"false\"", L"", NULL},
         {{0, 0, 50, 10}, {0, 0, 0, 0}, {56, 0, 106, 10}}},
    };
    // Each row builds its own layout and manager, so one row's state cannot reach the next.
    for (const LayoutCase& c : cases)
        RunLayoutCase(c);
}

TEST_CASE("vertical placement is the horizontal one with the axes exchanged")
{
    // Traced rows: width 51 centred in 101 gives 25..76. Right alignment puts 30 wide with right
    // padding 5 at 100 - 5 - 30 = 65. At 150 % the inset 4 becomes 6 and the padding 2 becomes 3,
    // so the first child starts at 9; its 20 becomes 30, ending at 39. The second starts at 39 + 3
    // + 2 = 44.
    const LayoutCase cases[] = {
        {"two stretching children in 301 pixels get 150 and 151",
         true,
         0,
         L"",
         {0, 0, 100, 301},
         {L"", L"", NULL},
         {{0, 0, 100, 150}, {0, 150, 100, 301}}},
        {"centre alignment across",
         true,
         0,
         L"childalign=\"center\"",
         {0, 0, 101, 100},
         {L"width=\"51\"", NULL},
         {{25, 0, 76, 100}}},
        {"right alignment respects the right padding",
         true,
         0,
         L"childalign=\"right\"",
         {0, 0, 100, 100},
         {L"width=\"30\" padding=\"0,0,5,0\" height=\"20\"", L"", NULL},
         {{65, 0, 95, 20}, {0, 20, 100, 100}}},
        {"unknown or differently cased alignment words change nothing",
         true,
         0,
         L"childalign=\"Center\" childvalign=\"middle\"",
         {0, 0, 100, 100},
         {L"width=\"50\"", NULL},
         {{0, 0, 50, 100}}},
        {"padding and inset at 150 %",
         true,
         144,
         L"inset=\"4,4,4,4\" childpadding=\"2\"",
         {0, 0, 150, 300},
         {L"height=\"20\" padding=\"2,2,2,2\"", L"", NULL},
         {{9, 9, 141, 39}, {6, 44, 144, 294}}},
    };
    for (const LayoutCase& c : cases)
        RunLayoutCase(c);
}

TEST_CASE("scroll bars of a layout follow its content")
{
    // 300 pixels of fixed content in a 200-wide view leave a range of 100. The 16-pixel bar takes
    // the bottom strip 84..100, so the children are only 84 high.
    SUBCASE("fixed widths overflowing become horizontal scroll range")
    {
        CHorizontalLayoutUI layout;
        layout.ApplyAttributeList(L"hscrollbar=\"true\"");
        const wchar_t* children[] = {L"width=\"150\"", L"width=\"150\"", NULL};
        AddChildren(&layout, children);
        layout.SetPos(CUIRect(0, 0, 200, 100), false);
        CScrollBarUI* bar = layout.GetHScrollBar();
        REQUIRE(bar != NULL);
        CHECK(bar->IsVisible());
        CHECK(bar->GetScrollRange() == 100);
        CheckRect(bar->GetPos(), {0, 84, 200, 100});
        CheckRect(layout.GetChildAt(0)->GetPos(), {0, 0, 150, 84});
        CheckRect(layout.GetChildAt(1)->GetPos(), {150, 0, 300, 84});

        // Every child shifts left by the scroll offset: 0 - 60 = -60 and 150 - 60 = 90.
        layout.SetScrollPos(CUISize(60, 0));
        CheckRect(layout.GetChildAt(0)->GetPos(), {-60, 0, 90, 84});
        // Placing again keeps the scrolled position.
        layout.SetPos(CUIRect(0, 0, 200, 100), false);
        // The second child is at 150 - 60 = 90 after the new placement, so SetPos did not reset
        // the offset.
        CheckRect(layout.GetChildAt(1)->GetPos(), {90, 0, 240, 84});
    }
    // The hidden child's 900 contributes nothing, so the range is 0 and the bar is hidden although
    // it was asked for.
    SUBCASE("with no visible children the content is 0 x 0 and the bar hides")
    {
        CVerticalLayoutUI layout;
        layout.ApplyAttributeList(L"vscrollbar=\"true\"");
        const wchar_t* children[] = {L"visible=\"false\" height=\"900\"", NULL};
        AddChildren(&layout, children);
        layout.SetPos(CUIRect(0, 0, 100, 100), false);
        CHECK_FALSE(layout.GetVScrollBar()->IsVisible());
        CHECK(layout.GetScrollRange().cy == 0);
    }
    SUBCASE("centred children are centred in the whole scrollable height")
    {
        // The bar starts with a range of 100 before the first placement; a child placed
        // for that range would land at 25 and stay there.
        CHorizontalLayoutUI layout;
        layout.ApplyAttributeList(L"vscrollbar=\"true\" childvalign=\"vcenter\"");
        const wchar_t* children[] = {L"height=\"250\"", NULL};
        AddChildren(&layout, children);
        // Child 250 in a view of 200 gives a range of 50, and the width is 100 - 16 for the bar.
        // The child fills the whole scrollable height, so centring puts it at 0.
        layout.SetPos(CUIRect(0, 0, 100, 200), false);
        CHECK(layout.GetVScrollBar()->IsVisible());
        CHECK(layout.GetScrollRange().cy == 50);
        CheckRect(layout.GetChildAt(0)->GetPos(), {0, 0, 84, 250});
        // A second identical placement must give the same rectangle, so the first result is not an
        // artefact of the initial range.
        layout.SetPos(CUIRect(0, 0, 100, 200), false);
        CheckRect(layout.GetChildAt(0)->GetPos(), {0, 0, 84, 250});
    }
    SUBCASE("content that shrinks hides the bar and scrolls back")
    {
        CVerticalLayoutUI layout;
        layout.ApplyAttributeList(L"vscrollbar=\"true\"");
        const wchar_t* children[] = {L"height=\"300\"", NULL};
        AddChildren(&layout, children);
        // Content 300 in a view of 100 gives a range of 200; scrolling by 150 moves the child to
        // -150..150.
        layout.SetPos(CUIRect(0, 0, 100, 100), false);
        layout.SetScrollPos(CUISize(0, 150));
        CheckRect(layout.GetChildAt(0)->GetPos(), {0, -150, 84, 150});
        // With content 50 the range drops to 0. On the next placement the bar hides, the offset
        // returns to 0 and the child regains the full width of 100.
        layout.GetChildAt(0)->SetFixedHeight(50);
        layout.SetPos(CUIRect(0, 0, 100, 100), false);
        CHECK_FALSE(layout.GetVScrollBar()->IsVisible());
        CheckRect(layout.GetChildAt(0)->GetPos(), {0, 0, 100, 50});
    }
}
