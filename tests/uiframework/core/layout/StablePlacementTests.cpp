// Placing the same tree twice in the same rectangle must move nothing. Checked on many
// generated trees of nested layouts with scroll bars, alignments, paddings and limits, at
// 100 % and at 150 %, because hand-picked trees miss the orders in which bars settle.
#include <doctest/doctest.h>

#include <memory>
#include <vector>

#include "HorizontalLayoutUI.h"
#include "LayoutTestTree.h"
#include "ScrollBarUI.h"
#include "VerticalLayoutUI.h"

using namespace SkinUI;
using namespace LayoutTest;

namespace {

// Each draw comes from a three-step shift-and-xor mix of a single state, so one seed always yields
// the same tree, rectangle and scroll positions. A failing seed can therefore be replayed alone.
class Random
{
public:
    explicit Random(unsigned seed) : m_state(seed * 2654435761u + 1) {}
    unsigned Next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    // n must be positive. The result lies in 0..n-1, so Below(6) gives 0 to 5.
    int Below(int n) { return (int)(Next() % (unsigned)n); }
    bool Chance(int percent) { return Below(100) < percent; }

private:
    unsigned m_state;
};

// Each setting is drawn independently. Fixed sizes fall in 10..309, maximum sizes in 20..319 and
// minimum sizes in 0..199, so a minimum can exceed a maximum and the layout must cope with it.
void RandomizeSizes(CControlUI* control, Random& random)
{
    if (random.Chance(40))
        control->SetFixedWidth(10 + random.Below(300));
    if (random.Chance(40))
        control->SetFixedHeight(10 + random.Below(300));
    if (random.Chance(15))
        control->SetMinWidth(random.Below(200));
    if (random.Chance(15))
        control->SetMinHeight(random.Below(200));
    if (random.Chance(15))
        control->SetMaxWidth(20 + random.Below(300));
    if (random.Chance(15))
        control->SetMaxHeight(20 + random.Below(300));
    if (random.Chance(25))
        control->SetPadding(CUIRect(random.Below(8), random.Below(8), random.Below(8), random.Below(8)));
    if (random.Chance(5)) {
        control->SetFloat(true);
        control->SetFloatPosition(CUISize(random.Below(50), random.Below(50)));
    }
    if (random.Chance(5))
        control->SetVisible(false);
}

CControlUI* MakeRandomTree(Random& random, int depth)
{
    // Depth 3 always yields a leaf. With the root at depth 1, containers nest at most two levels
    // deep. Kinds 1 to 3 pick horizontal, vertical or plain containers.
    const int kind = depth >= 3 ? 0 : random.Below(4);
    if (kind == 0) {
        CControlUI* leaf = new CControlUI;
        RandomizeSizes(leaf, random);
        return leaf;
    }
    CContainerUI* container = kind == 1   ? static_cast<CContainerUI*>(new CHorizontalLayoutUI)
                              : kind == 2 ? static_cast<CContainerUI*>(new CVerticalLayoutUI)
                                          : new CContainerUI;
    RandomizeSizes(container, random);
    static const UINT kVAligns[] = {kChildVAlignTop, kChildVAlignCenter, kChildVAlignBottom};
    static const UINT kAligns[] = {kChildAlignLeft, kChildAlignCenter, kChildAlignRight};
    container->SetChildVAlign(kVAligns[random.Below(3)]);
    container->SetChildAlign(kAligns[random.Below(3)]);
    if (random.Chance(30))
        container->SetChildPadding(random.Below(10));
    if (random.Chance(30))
        container->SetInset(CUIRect(random.Below(10), random.Below(10), random.Below(10), random.Below(10)));
    // Each scroll bar is enabled independently, so all four on/off combinations occur.
    container->EnableScrollBars(random.Chance(50), random.Chance(40));
    // Zero children is possible, giving an empty container.
    const int children = random.Below(6);
    for (int i = 0; i < children; ++i)
        container->AddChild(MakeRandomTree(random, depth + 1));
    return container;
}

// One record per control or per scroll bar. Range and position stay 0 for controls, which have
// none.
struct PlacedState
{
    RECT rect;
    bool visible;
    int range;
    int position;
};

// Records come in pre-order: the control, then its vertical and horizontal bars if present, then
// each child. Both snapshots walk the same tree, so equal indices name the same object.
void Snapshot(CControlUI* control, std::vector<PlacedState>& out)
{
    PlacedState own = {control->GetPos(), control->IsVisible(), 0, 0};
    out.push_back(own);
    // Non-containers answer NULL here and end the walk.
    CContainerUI* container = static_cast<CContainerUI*>(control->GetInterface(L"Container"));
    if (container == NULL)
        return;
    CScrollBarUI* bars[2] = {container->GetVScrollBar(), container->GetHScrollBar()};
    for (CScrollBarUI* bar : bars) {
        if (bar == NULL)
            continue;
        PlacedState state = {bar->GetPos(), bar->IsVisible(), bar->GetScrollRange(), bar->GetScrollPos()};
        out.push_back(state);
    }
    for (int i = 0; i < container->GetChildCount(); ++i)
        Snapshot(container->GetChildAt(i), out);
}

bool SameState(const PlacedState& a, const PlacedState& b)
{
    return EqualRect(&a.rect, &b.rect) && a.visible == b.visible && a.range == b.range && a.position == b.position;
}

// Places the tree, then places it again with the same rectangle; returns the index of the
// first control or bar that changed, or -1.
int FirstMoved(CControlUI* root, const RECT& rect)
{
    // The first placement may still settle bars that appear or vanish. Only the second placement
    // is compared against it.
    root->SetPos(rect, false);
    std::vector<PlacedState> first;
    Snapshot(root, first);
    root->SetPos(rect, false);
    std::vector<PlacedState> second;
    Snapshot(root, second);
    // A different count means a bar appeared or vanished. The index comparison below would be
    // meaningless, so the test stops.
    REQUIRE(first.size() == second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        if (!SameState(first[i], second[i])) {
            const PlacedState& a = first[i];
            const PlacedState& b = second[i];
            MESSAGE("first (" << a.rect.left << "," << a.rect.top << "," << a.rect.right << "," << a.rect.bottom
                              << ") visible " << a.visible << " range " << a.range << " pos " << a.position
                              << "; then (" << b.rect.left << "," << b.rect.top << "," << b.rect.right << ","
                              << b.rect.bottom << ") visible " << b.visible << " range " << b.range << " pos "
                              << b.position);
            // The index counts records in the pre-order walk, bars included.
            return (int)i;
        }
    }
    return -1;
}

// Scrolls every container of the tree that has range; returns how many there were.
int ScrollEverything(CControlUI* control)
{
    CContainerUI* container = static_cast<CContainerUI*>(control->GetInterface(L"Container"));
    if (container == NULL)
        return 0;
    int scrolled = 0;
    const CUISize range = container->GetScrollRange();
    if (range.cx > 0 || range.cy > 0) {
        // For a range of (90, 60) this scrolls to (45, 20). Integer division keeps the position
        // within the range.
        container->SetScrollPos(CUISize(range.cx / 2, range.cy / 3));
        ++scrolled;
    }
    for (int i = 0; i < container->GetChildCount(); ++i)
        scrolled += ScrollEverything(container->GetChildAt(i));
    return scrolled;
}

// Runs seeds 1 to 400, each with a fresh tree.
void CheckGeneratedTrees(int dpi)
{
    int treesWithBars = 0;
    for (unsigned seed = 1; seed <= 400; ++seed) {
        CAPTURE(seed);
        Random random(seed);
        // At 96 no scaled manager is made and the tree stays without a manager. Because `scaled`
        // is declared before `root`, the tree is destroyed first, before the manager it points at.
        std::unique_ptr<ScaledManager> scaled(dpi != 96 ? new ScaledManager(dpi) : NULL);
        std::unique_ptr<CControlUI> root(MakeRandomTree(random, 1));
        if (scaled)
            root->SetManager(&scaled->manager, NULL, false);
        // Left and top fall in 0..19, right and bottom in 100..499, so the rectangle is always at
        // least 81 pixels wide and high.
        const RECT rect = {random.Below(20), random.Below(20), 100 + random.Below(400), 100 + random.Below(400)};
        CHECK(FirstMoved(root.get(), rect) == -1);

        // Scrolled trees, placed again, also stay where they are.
        if (ScrollEverything(root.get()) > 0) {
            // Counts trees in which at least one container had a scroll range to scroll.
            ++treesWithBars;
            CHECK(FirstMoved(root.get(), rect) == -1);
        }
    }
    // The generator must actually exercise scroll bars.
    CHECK(treesWithBars > 100);
}

}  // namespace

TEST_CASE("placing a generated tree twice moves nothing at 100 %")
{
    CheckGeneratedTrees(96);
}

TEST_CASE("placing a generated tree twice moves nothing at 150 %")
{
    // 144 is 1.5 × 96.
    CheckGeneratedTrees(144);
}
