// tree_bench: the tree view's check walk over one node's many children, with and without a
// listener that removes an unrelated control during the walk; and a container's children
// removed all at once, deleted at once or deferred.
//
//   tree_bench [--nodes N]... [--rounds R]        (default nodes 3000 and 30000, 7 rounds)
//
// A window under the display holds a tree view whose one top node has N children, and two
// labels beside it. A "selectchanged" listener does nothing, or removes a label (deleted at
// once) the first time it hears of a change in each walk, as an application's handler
// might. Timed:
// checking the top node's subtree (CheckNodes(true, node), the walk over its descendants)
// and then unchecking every row (CheckNodes(false, NULL)). Each round times every size
// both ways in turn, so that what is compared is timed under the same load; for each N it
// prints the medians over the rounds with their lowest..highest:
//   tree nodes=N listener=quiet|removes check_ms=C (lo..hi) uncheck_ms=U (lo..hi) us_per_node=P
// then the ratios the targets are stated in, each taken within one round: the walk with a
// removal over the walk without (target <= 2: a removal must not make every node's check
// search the window), and the largest size's time per node over the smallest's, the slower
// listener's at each (target <= 2: the walk is linear).
// Then, in the same rounds, a box of N labels in a window emptied by RemoveAllChildren with
// the labels deleted at once, and with their deletion deferred, timed up to the window idle
// again (the deferred-work message that deletes them and the repaint included; the removal
// call alone is printed too):
//   removal children=N at_once_ms=A (lo..hi) deferred_ms=D (lo..hi) deferred_call_ms=C (lo..hi)
//      deferred_us_per_child=P
// and its target, taken within each round: the deferred removal within 4 times the removal
// at once plus 20 ms (deferred_over_bound <= 1), with its time per child at the largest size
// over the smallest's beside it. Last, how many targets the medians missed.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <vector>

#include "BenchPump.h"
#include "BenchWindow.h"
#include "CheckBoxUI.h"
#include "Clock.h"
#include "LabelUI.h"
#include "PaintManagerUI.h"
#include "Samples.h"
#include "SizeArguments.h"
#include "TreeNodeUI.h"
#include "TreeViewUI.h"
#include "VerticalLayoutUI.h"

using namespace SkinUI;

namespace {

const wchar_t kWindowClass[] = L"LumoroTreeBench";

// Once armed, removes the parent's first child the first time any check box changes; or
// never.
class Remover : public INotifyUI
{
public:
    Remover(CContainerUI* parent, bool removes) : m_parent(parent), m_removes(removes), m_armed(false), m_removals(0)
    {
    }
    void Arm() { m_armed = m_removes; }
    void Notify(NotifyMessage& message) override
    {
        if (m_armed && message.type == L"selectchanged") {
            m_armed = false;
            if (m_parent->RemoveChildAt(0))
                ++m_removals;
        }
    }
    int Removals() const { return m_removals; }

private:
    CContainerUI* m_parent;
    bool m_removes;
    bool m_armed;
    int m_removals;
};

// A window of the bench's class with its paint manager bound; both go with it.
class BenchManagerWindow
{
public:
    BenchManagerWindow()
        : m_window(CreateWindowExW(WS_EX_TOOLWINDOW, kWindowClass, L"tree_bench", WS_POPUP | WS_VISIBLE, 20, 20, 300,
                                   400, NULL, NULL, GetModuleHandleW(NULL), NULL)),
          m_manager(new CPaintManagerUI)
    {
        SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(m_manager));
        m_manager->BindWindow(m_window);
    }
    ~BenchManagerWindow()
    {
        SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
        delete m_manager;
        DestroyWindow(m_window);
    }
    CPaintManagerUI* Manager() const { return m_manager; }

private:
    BenchManagerWindow(const BenchManagerWindow&) = delete;
    BenchManagerWindow& operator=(const BenchManagerWindow&) = delete;

    HWND m_window;
    CPaintManagerUI* m_manager;
};

// "node 12": each child of the benches gets a text of its own, as real rows do.
void SetNumberedText(CControlUI* control, const wchar_t* stem, int number)
{
    wchar_t text[32];
    swprintf(text, 32, L"%ls %d", stem, number);
    control->SetText(text);
}

struct Walk
{
    double checkMs = 0;
    double uncheckMs = 0;
};

Walk MeasureWalk(int nodes, bool removes)
{
    const BenchManagerWindow window;
    CPaintManagerUI* manager = window.Manager();
    CVerticalLayoutUI* root = new CVerticalLayoutUI;
    root->SetChildDeletionDeferred(false);
    for (int i = 0; i < 2; ++i) {
        CLabelUI* label = new CLabelUI;
        label->SetText(L"unrelated");
        label->SetFixedHeight(20);
        root->AddChild(label);
    }
    CTreeViewUI* view = new CTreeViewUI;
    view->ApplyAttributeList(L"visiblecheckbtn=\"true\"");
    root->AddChild(view);
    manager->AttachRootControl(root);
    CTreeNodeUI* top = new CTreeNodeUI;
    top->SetText(L"top");
    view->AddNode(top);
    for (int i = 0; i < nodes; ++i) {
        CTreeNodeUI* node = new CTreeNodeUI;
        SetNumberedText(node, L"node", i);
        top->AddChildNode(node);
    }
    Remover remover(root, removes);
    manager->AttachNotifyListener(&remover);

    Walk walk;
    remover.Arm();
    Stopwatch check;
    view->CheckNodes(true, top);
    walk.checkMs = check.Milliseconds();
    remover.Arm();
    Stopwatch uncheck;
    view->CheckNodes(false, NULL);
    walk.uncheckMs = uncheck.Milliseconds();
    if (remover.Removals() != (removes ? 2 : 0))
        std::printf("tree: the listener removed %d labels instead of %d\n", remover.Removals(), removes ? 2 : 0);

    manager->DetachNotifyListener(&remover);
    return walk;
}

struct Removal
{
    double totalMs = 0;  // the call and what follows it until the window is idle
    double callMs = 0;
};

// A box of `children` labels in a window, emptied by RemoveAllChildren with the labels
// deleted at once or deferred to the deferred-work message.
Removal MeasureRemoval(int children, bool deferred)
{
    const BenchManagerWindow window;
    CPaintManagerUI* manager = window.Manager();
    CVerticalLayoutUI* root = new CVerticalLayoutUI;
    CVerticalLayoutUI* box = new CVerticalLayoutUI;
    box->SetChildDeletionDeferred(deferred);
    root->AddChild(box);
    manager->AttachRootControl(root);
    for (int i = 0; i < children; ++i) {
        CLabelUI* label = new CLabelUI;
        SetNumberedText(label, L"label", i);
        label->SetFixedHeight(20);
        box->AddChild(label);
    }
    BenchPump();

    Removal removal;
    Stopwatch total;
    box->RemoveAllChildren();
    removal.callMs = total.Milliseconds();
    BenchPump();
    removal.totalMs = total.Milliseconds();
    if (box->GetChildCount() != 0)
        std::printf("removal: %d children left\n", box->GetChildCount());

    return removal;
}

struct SizeSamples
{
    Samples check[2];
    Samples uncheck[2];
    Samples removalOverQuiet;
    Samples atOnce;
    Samples deferred;
    Samples deferredCall;
    Samples deferredOverBound;
};

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    // Every line as soon as it is printed: scripts/bench shows the figures while they come.
    setvbuf(stdout, NULL, _IONBF, 0);
    const SizeArguments arguments = ReadSizeArguments(argc, argv, L"--nodes", {3000, 30000}, 7);
    const std::vector<int>& sizes = arguments.sizes;
    const int rounds = arguments.rounds;
    RegisterBenchWindowClass(kWindowClass);
    // A first small run, not printed, pays what only the first window pays.
    MeasureWalk(100, true);
    MeasureRemoval(100, true);

    std::vector<SizeSamples> samples(sizes.size());
    Samples perNode;
    Samples deferredPerChild;
    for (int round = 0; round < rounds; ++round) {
        std::vector<double> worstPerNode;
        std::vector<double> deferredMsPerChild;
        for (size_t i = 0; i < sizes.size(); ++i) {
            double total[2];
            for (int removes = 0; removes < 2; ++removes) {
                const Walk walk = MeasureWalk(sizes[i], removes != 0);
                samples[i].check[removes].Add(walk.checkMs);
                samples[i].uncheck[removes].Add(walk.uncheckMs);
                total[removes] = walk.checkMs + walk.uncheckMs;
            }
            samples[i].removalOverQuiet.Add(total[1] / total[0]);
            worstPerNode.push_back(std::max(total[0], total[1]) / sizes[i]);

            const Removal atOnce = MeasureRemoval(sizes[i], false);
            const Removal deferred = MeasureRemoval(sizes[i], true);
            samples[i].atOnce.Add(atOnce.totalMs);
            samples[i].deferred.Add(deferred.totalMs);
            samples[i].deferredCall.Add(deferred.callMs);
            samples[i].deferredOverBound.Add(deferred.totalMs / (4 * atOnce.totalMs + 20));
            deferredMsPerChild.push_back(deferred.totalMs / sizes[i]);
        }
        if (sizes.size() >= 2) {
            perNode.Add(worstPerNode.back() / worstPerNode.front());
            deferredPerChild.Add(deferredMsPerChild.back() / deferredMsPerChild.front());
        }
    }

    const char* const listeners[] = {"quiet", "removes"};
    for (size_t i = 0; i < sizes.size(); ++i) {
        for (int removes = 0; removes < 2; ++removes) {
            const Samples& check = samples[i].check[removes];
            const Samples& uncheck = samples[i].uncheck[removes];
            std::printf("tree nodes=%d listener=%s check_ms=%.2f (%s) uncheck_ms=%.2f (%s) us_per_node=%.3f\n",
                        sizes[i], listeners[removes], check.Median(), check.Spread(2).c_str(), uncheck.Median(),
                        uncheck.Spread(2).c_str(), (check.Median() + uncheck.Median()) * 1000 / sizes[i]);
        }
    }
    int missed = 0;
    std::printf("ratios (median of %d rounds (lowest..highest)):", rounds);
    for (size_t i = 0; i < sizes.size(); ++i) {
        const Samples& ratio = samples[i].removalOverQuiet;
        std::printf(" removes_over_quiet@%d=%.2f (%s)", sizes[i], ratio.Median(), ratio.Spread(2).c_str());
        missed += ratio.Median() > 2 ? 1 : 0;
    }
    if (sizes.size() >= 2) {
        std::printf(" per_node_%d_over_%d=%.2f (%s)", sizes.back(), sizes.front(), perNode.Median(),
                    perNode.Spread(2).c_str());
        missed += perNode.Median() > 2 ? 1 : 0;
    }
    std::printf(" (targets <= 2)\n");

    for (size_t i = 0; i < sizes.size(); ++i) {
        const SizeSamples& size = samples[i];
        std::printf("removal children=%d at_once_ms=%.2f (%s) deferred_ms=%.2f (%s) deferred_call_ms=%.2f (%s) "
                    "deferred_us_per_child=%.3f\n",
                    sizes[i], size.atOnce.Median(), size.atOnce.Spread(2).c_str(), size.deferred.Median(),
                    size.deferred.Spread(2).c_str(), size.deferredCall.Median(), size.deferredCall.Spread(2).c_str(),
                    size.deferred.Median() * 1000 / sizes[i]);
    }
    std::printf("removal ratios (median of %d rounds (lowest..highest)):", rounds);
    for (size_t i = 0; i < sizes.size(); ++i) {
        const Samples& ratio = samples[i].deferredOverBound;
        std::printf(" deferred_over_bound@%d=%.2f (%s)", sizes[i], ratio.Median(), ratio.Spread(2).c_str());
        missed += ratio.Median() > 1 ? 1 : 0;
    }
    std::printf(" (bound: 4 x at_once_ms + 20 ms of the same round; targets <= 1)");
    if (sizes.size() >= 2)
        std::printf(" deferred_per_child_%d_over_%d=%.2f (%s)", sizes.back(), sizes.front(), deferredPerChild.Median(),
                    deferredPerChild.Spread(2).c_str());
    std::printf("\n");
    std::printf("tree targets missed: %d\n", missed);
    return 0;
}
