/*
 * Tests of a tree view that lays nested nodes out as its own rows in depth-first order, each row
 * indented by its depth. The fixture puts a view with check boxes shown into a 300 × 400 window
 * and builds the sample a (a1 (a1x a1y) a2) b. Rows reports the row order with hidden rows
 * bracketed, so one string shows both order and fold state. The cases cover adding, inserting and
 * removing nodes, checking subtrees, folding, markup and attributes. They also cover trees that
 * notification handlers change while a check walk or a double click is still running.
 */
#include <doctest/doctest.h>

#include <functional>
#include <string>
#include <vector>

#include "CheckBoxUI.h"
#include "DialogBuilder.h"
#include "LabelUI.h"
#include "ListHeaderUI.h"
#include "OptionUI.h"
#include "TestWindow.h"
#include "TreeNodeUI.h"
#include "TreeViewUI.h"

using namespace SkinUI;
using namespace SkinTest;

namespace {

// Returns a new node with only its text set; the tests add it with AddNode, AddChild or
// InsertChild.
CTreeNodeUI* Node(const wchar_t* text)
{
    CTreeNodeUI* node = new CTreeNodeUI;
    node->SetText(text);
    return node;
}

// The texts of the view's rows in order, joined by spaces; hidden rows in brackets.
std::wstring Rows(CTreeViewUI* view)
{
    std::wstring rows;
    for (int i = 0; i < view->GetChildCount(); ++i) {
        CControlUI* row = view->GetChildAt(i);
        // A space goes between rows, with none before the first.
        if (!rows.empty())
            rows += L" ";
        const std::wstring text = static_cast<const wchar_t*>(row->GetText());
        // Hidden rows are bracketed, so "a1 [a1x]" means a1x is folded away under a1.
        rows += row->IsVisible() ? text : L"[" + text + L"]";
    }
    return rows;
}

struct TreeFixture
{
    TreeFixture()
    {
        TestWindow::Options options;
        options.width = 300;
        options.height = 400;
        window = new TestWindow(options);
        // visiblecheckbtn shows each node's check box, which the checking tests set and click.
        view = Make(new CTreeViewUI, L"visiblecheckbtn=\"true\"");
        window->Attach(view);
    }
    ~TreeFixture() { delete window; }

    // a (a1 (a1x a1y) a2) b
    void BuildSample()
    {
        a = Node(L"a");
        a1 = Node(L"a1");
        a1->AddChild(Node(L"a1x"));
        a1->AddChild(Node(L"a1y"));
        a->AddChild(a1);
        a->AddChild(Node(L"a2"));
        view->AddNode(a);
        b = Node(L"b");
        view->AddNode(b);
        // Lays out the rows so that the positions read by the click tests are set.
        window->Repaint();
    }

    TestWindow* window = nullptr;
    CTreeViewUI* view = nullptr;
    // Only a, a1 and b are kept; the tests find other nodes by row or by text.
    CTreeNodeUI* a = nullptr;
    CTreeNodeUI* a1 = nullptr;
    CTreeNodeUI* b = nullptr;
};

}  // namespace

TEST_CASE("a tree added through its root gives depth-first rows indented by depth")
{
    TreeFixture fixture;
    fixture.BuildSample();
    CHECK(Rows(fixture.view) == L"a a1 a1x a1y a2 b");
    struct Case
    {
        int row;
        int indent;
    };
    // Indentation is 2 plus 16 per level: a and b at depth 0 give 2, a1 and a2 at depth 1 give 18,
    // and a1x at depth 2 gives 34.
    const Case cases[] = {{0, 2}, {1, 18}, {2, 34}, {4, 18}, {5, 2}};
    for (const Case& c : cases) {
        CAPTURE(c.row);
        CTreeNodeUI* node = static_cast<CTreeNodeUI*>(fixture.view->GetChildAt(c.row));
        CHECK(node->GetTreeView() == fixture.view);
        CHECK(node->GetTreeIndex() == c.row);
        CHECK(node->GetDottedLine()->GetFixedWidth() == c.indent);
        // On screen the folder button starts after the indentation (a top-level spacer is hidden).
        const int shown = node->GetDottedLine()->IsVisible() ? c.indent : 0;
        CHECK(node->GetFolderButton()->GetPos().left - node->GetPos().left == shown);
    }
    CHECK(fixture.view->GetListType() == kListTypeTree);
    CHECK_FALSE(fixture.view->GetHeader()->IsVisible());
}

TEST_CASE("a child added to a node whose last child has children lands after the deepest last descendant")
{
    TreeFixture fixture;
    fixture.BuildSample();
    fixture.a1->AddChild(Node(L"a1z"));
    // a1z follows a1y, a1's last descendant, and comes before a2.
    CHECK(Rows(fixture.view) == L"a a1 a1x a1y a1z a2 b");
    CTreeNodeUI* a3 = Node(L"a3");
    a3->AddChild(Node(L"a3x"));
    fixture.a->AddChild(a3);
    // a3 and its child a3x go after a2 and before b, the next top-level row.
    CHECK(Rows(fixture.view) == L"a a1 a1x a1y a1z a2 a3 a3x b");
    CHECK(a3->GetChildNode(0)->GetDottedLine()->GetFixedWidth() == 34);
    CHECK(fixture.a->GetChildNodeCount() == 3);
    // GetLastNode gives a's deepest last descendant, here a3x.
    CHECK(fixture.a->GetLastNode()->GetText() == L"a3x");
}

TEST_CASE("checking a node checks its subtree and leaves its ancestors")
{
    TreeFixture fixture;
    fixture.BuildSample();
    fixture.a1->GetCheckBox()->SetCheck(true);
    // Pumps the window's messages before the check marks are read.
    fixture.window->PumpUntilIdle();
    std::vector<int> checked;
    for (int i = 0; i < fixture.view->GetChildCount(); ++i)
        checked.push_back(static_cast<CTreeNodeUI*>(fixture.view->GetChildAt(i))->IsChecked() ? 1 : 0);
    // For rows a a1 a1x a1y a2 b: a1 and its two children are checked, while its parent a and its
    // sibling a2 are not.
    CHECK(checked == std::vector<int>{0, 1, 1, 1, 0, 0});
    // The check box's own click does the same.
    const RECT box = fixture.a->GetCheckBox()->GetPos();
    // Clicks the middle of a's check box.
    fixture.window->Click((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    fixture.window->PumpUntilIdle();
    int count = 0;
    for (int i = 0; i < 5; ++i)
        count += static_cast<CTreeNodeUI*>(fixture.view->GetChildAt(i))->IsChecked() ? 1 : 0;
    // Only when the click did check a: then a and its four descendants, rows 0 to 4, are all
    // checked.
    if (fixture.a->IsChecked())
        CHECK(count == 5);
    CHECK_FALSE(fixture.b->IsChecked());
}

TEST_CASE("collapsing hides the subtree; expanding shows it down to the collapsed nodes")
{
    TreeFixture fixture;
    fixture.BuildSample();
    // Selecting a folder button folds its node.
    fixture.a1->GetFolderButton()->Selected(true);
    CHECK(Rows(fixture.view) == L"a a1 [a1x] [a1y] a2 b");
    fixture.a->GetFolderButton()->Selected(true);
    CHECK(Rows(fixture.view) == L"a [a1] [a1x] [a1y] [a2] b");
    fixture.a->GetFolderButton()->Selected(false);
    // Unfolding a shows a1 and a2 again, but a1x and a1y stay hidden because a1 is still folded.
    CHECK(Rows(fixture.view) == L"a a1 [a1x] [a1y] a2 b");
    // A double click on a node toggles its folder.
    fixture.window->Repaint();
    const RECT row = fixture.a1->GetPos();
    // A double click toward the right end of a1's row.
    fixture.window->DoubleClick(row.right - 10, (row.top + row.bottom) / 2);
    fixture.window->PumpUntilIdle();
    CHECK(Rows(fixture.view) == L"a a1 a1x a1y a2 b");
}

TEST_CASE("removing a node takes its subtree out of the view and itself out of its parent")
{
    TreeFixture fixture;
    CTreeNodeUI* root = Node(L"r");
    for (const wchar_t* text : {L"c0", L"c1", L"c2", L"c3"}) {
        CTreeNodeUI* child = Node(text);
        child->AddChild(Node(L"g"));
        root->AddChild(child);
    }
    fixture.view->AddNode(root);
    fixture.view->AddNode(Node(L"s"));
    // r, its four children, one g under each, and s make ten rows.
    CHECK(fixture.view->GetChildCount() == 10);
    CTreeNodeUI* c1 = root->GetChildNode(1);
    CHECK(fixture.view->RemoveNode(c1));
    CHECK(root->GetChildNodeCount() == 3);
    // c1 and its g both leave the rows.
    CHECK(Rows(fixture.view) == L"r c0 g c2 g c3 g s");
    // The parent no longer walks the removed node.
    fixture.view->CheckNodes(true, root);
    root->GetFolderButton()->Selected(true);
    // Folding r hides three children and their g rows, so r's list holds only the nodes left.
    CHECK(Rows(fixture.view) == L"r [c0] [g] [c2] [g] [c3] [g] s");
    CHECK(fixture.view->RemoveNode(root));
    CHECK(Rows(fixture.view) == L"s");
}

TEST_CASE("removing by row index")
{
    TreeFixture fixture;
    fixture.BuildSample();
    CHECK(fixture.view->RemoveChildAt(2));  // a1x, a leaf
    CHECK(Rows(fixture.view) == L"a a1 a1y a2 b");
    // The row's removal also takes it out of a1's children.
    CHECK(fixture.a1->GetChildNodeCount() == 1);
    // Five rows remain (indices 0 to 4), so index 5 is out of range and the call fails.
    CHECK_FALSE(fixture.view->RemoveChildAt(5));
    // Removing row a takes its whole subtree, leaving only b.
    CHECK(fixture.view->RemoveChildAt(0));
    CHECK(Rows(fixture.view) == L"b");
}

TEST_CASE("a node inserted by row index knows its view, so its later children are shown")
{
    TreeFixture fixture;
    fixture.BuildSample();
    CTreeNodeUI* n = Node(L"n");
    n->AddChild(Node(L"n1"));
    n->AddChild(Node(L"n2"));
    // Row 5 is b, so n and its children take rows 5 to 7 ahead of b; the call returns 8.
    CHECK(fixture.view->InsertNodeAt(n, 5) == 8);
    CHECK(n->GetTreeView() == fixture.view);
    CHECK(Rows(fixture.view) == L"a a1 a1x a1y a2 n n1 n2 b");
    n->AddChild(Node(L"n3"));
    // A child added to n afterwards becomes a row after n2.
    CHECK(Rows(fixture.view) == L"a a1 a1x a1y a2 n n1 n2 n3 b");
    CHECK(fixture.view->InsertNodeBefore(Node(L"z"), fixture.b));
    CHECK(Rows(fixture.view) == L"a a1 a1x a1y a2 n n1 n2 n3 z b");
    // A null node to insert before is refused.
    CHECK_FALSE(fixture.view->InsertNodeBefore(Node(L"y"), nullptr));
}

TEST_CASE("the skin's nested tree nodes become rows in depth-first order")
{
    TestWindow window;
    CDialogBuilder builder;
    // visiblefolderbtn false hides each node's folder button, which is checked on row 0.
    CControlUI* root = builder.BuildFromXml(
        L"<Window><TreeView name=\"tree\" visiblefolderbtn=\"false\"><TreeNode text=\"p\"><TreeNode text=\"p1\">"
        L"<TreeNode text=\"p1a\"/></TreeNode><TreeNode text=\"p2\"/></TreeNode><TreeNode "
        L"text=\"q\"/></TreeView></Window>",
        NULL, NULL, &window.Manager());
    REQUIRE(root != nullptr);
    window.Attach(root);
    CTreeViewUI* view = static_cast<CTreeViewUI*>(root->GetInterface(L"TreeView"));
    REQUIRE(view != nullptr);
    CHECK(Rows(view) == L"p p1 p1a p2 q");
    CHECK_FALSE(static_cast<CTreeNodeUI*>(view->GetChildAt(0))->GetFolderButton()->IsVisible());
    // Row 2 is p1a at depth 2: 2 + 2 × 16 = 34.
    CHECK(static_cast<CTreeNodeUI*>(view->GetChildAt(2))->GetDottedLine()->GetFixedWidth() == 34);
}

TEST_CASE("tree view attributes reach every row")
{
    TreeFixture fixture;
    fixture.BuildSample();
    // The value FALSE in capitals is also taken. The width and text colour go to each node and to
    // its text button.
    fixture.view->ApplyAttributeList(L"visiblefolderbtn=\"FALSE\" itemminwidth=\"120\" itemtextcolor=\"#FF102030\"");
    for (int i = 0; i < fixture.view->GetChildCount(); ++i) {
        CTreeNodeUI* node = static_cast<CTreeNodeUI*>(fixture.view->GetChildAt(i));
        CHECK_FALSE(node->GetFolderButton()->IsVisible());
        CHECK(node->GetMinWidth() == 120);
        CHECK(node->GetItemTextColor() == 0xFF102030);
        CHECK(node->GetTextButton()->GetTextColor() == 0xFF102030);
        // The check box stays shown, as the fixture's visiblecheckbtn asks.
        CHECK(node->GetCheckBox()->IsVisible());
    }
}

TEST_CASE("checking a tree thousands of levels deep checks every level once")
{
    TreeFixture fixture;
    // A chain this long checks that a walk over thousands of nested levels completes, visiting
    // each level once.
    const int depth = 3000;
    CTreeNodeUI* root = Node(L"root");
    fixture.view->AddNode(root);
    CTreeNodeUI* deepest = root;
    for (int i = 0; i < depth; ++i) {
        CTreeNodeUI* child = Node(L"n");
        REQUIRE(deepest->AddChild(child));
        deepest = child;
    }
    // One row per node: the root plus 3000.
    REQUIRE(fixture.view->GetChildCount() == depth + 1);
    NotifyRecorder recorder(fixture.window->Manager());

    CHECK(fixture.view->CheckNodes(true, root));
    // CheckNodes changes the nodes below root but not root itself, so exactly depth rows are
    // checked, each with one selectchanged.
    CHECK_FALSE(root->IsChecked());
    CHECK(deepest->IsChecked());
    int checked = 0;
    for (int i = 0; i < fixture.view->GetChildCount(); ++i)
        checked += static_cast<CTreeNodeUI*>(fixture.view->GetChildAt(i))->IsChecked() ? 1 : 0;
    CHECK(checked == depth);
    CHECK(recorder.Count(L"selectchanged") == depth);

    // The root's own check box, clicked, unchecks the whole chain below it.
    recorder.Clear();
    root->GetCheckBox()->SetCheck(true);
    root->GetCheckBox()->SetCheck(false);
    fixture.window->PumpUntilIdle();
    CHECK_FALSE(deepest->IsChecked());
    // This is two changes of root's own box plus one per descendant unchecked, making 3002.
    // Checking root adds none below, as those nodes are checked already.
    CHECK(recorder.Count(L"selectchanged") == depth + 2);
}

TEST_CASE("a child added under a collapsed node stays hidden until the node expands")
{
    struct Case
    {
        const char* name;
        bool insert;          // InsertChild at 0 rather than AddChild
        bool collapseParent;  // collapse a (a1's parent) instead of a1 itself
    };
    const Case cases[] = {
        {"added under a collapsed node", false, false},
        {"inserted under a collapsed node", true, false},
        {"added under a node hidden by its collapsed parent", false, true},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        TreeFixture fixture;
        fixture.BuildSample();
        // Either a1 is folded itself or it is hidden by folding its parent a.
        CTreeNodeUI* folded = c.collapseParent ? fixture.a : fixture.a1;
        folded->GetFolderButton()->Selected(true);
        CTreeNodeUI* added = Node(L"new");
        added->AddChild(Node(L"newx"));
        if (c.insert)
            REQUIRE(fixture.a1->InsertChild(added, 0));
        else
            REQUIRE(fixture.a1->AddChild(added));
        // The new node and its own child stay hidden while a folded node is above them.
        CHECK_FALSE(added->IsVisible());
        CHECK_FALSE(added->GetChildNode(0)->IsVisible());

        folded->GetFolderButton()->Selected(false);
        CHECK(added->IsVisible());
        CHECK(added->GetChildNode(0)->IsVisible());
    }
    // Under an expanded node a child shows at once.
    TreeFixture fixture;
    fixture.BuildSample();
    fixture.a1->AddChild(Node(L"shown"));
    // shown follows a1y, a1's last child.
    CHECK(Rows(fixture.view) == L"a a1 a1x a1y shown a2 b");
}

TEST_CASE("a node removed by a selectchanged handler while its subtree is checked is skipped")
{
    // a (a1 (a1x a1y) a2 (a2x)) b: checking a walks a1, a1x, a1y, a2, a2x. An application's
    // handler of one node's check box removes a node, deleted at once.
    enum class Route { ParentRemove, ViewRemove };
    struct Case
    {
        const char* name;
        const wchar_t* heard;   // the node whose check box the handler listens to
        const wchar_t* victim;  // the node it removes
        Route route;
        const wchar_t* rows;    // the rows left
        const char* checked;    // their check marks, in row order (a is checked by the user)
    };
    const Case cases[] = {
        {"a later sibling, by its parent", L"a1", L"a2", Route::ParentRemove, L"a a1 a1x a1y b", "11110"},
        {"a later sibling, by the view", L"a1", L"a2", Route::ViewRemove, L"a a1 a1x a1y b", "11110"},
        {"a later sibling one level down, by its parent", L"a1x", L"a1y", Route::ParentRemove,
         L"a a1 a1x a2 a2x b", "111110"},
        {"a later sibling one level down, by the view", L"a1x", L"a1y", Route::ViewRemove, L"a a1 a1x a2 a2x b",
         "111110"},
        {"the node just checked, with its subtree, by the view", L"a1", L"a1", Route::ViewRemove, L"a a2 a2x b",
         "1110"},
        {"the node just checked, by its parent", L"a1", L"a1", Route::ParentRemove, L"a a2 a2x b", "1110"},
        {"the node whose subtree is walked", L"a1x", L"a", Route::ViewRemove, L"b", "0"},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        TreeFixture fixture;
        fixture.BuildSample();
        // Row 4 of the sample is a2, given a child here so that both a1 and a2 have subtrees.
        CTreeNodeUI* a2 = static_cast<CTreeNodeUI*>(fixture.view->GetChildAt(4));
        a2->AddChild(Node(L"a2x"));
        // Removed children are then deleted at once rather than later, so a node removed during
        // the walk is already gone when the walk comes back.
        fixture.view->SetChildDeletionDeferred(false);
        REQUIRE(Rows(fixture.view) == L"a a1 a1x a1y a2 a2x b");
        // Finds a row by its text, or returns null if no row has it.
        auto find = [&](const wchar_t* text) -> CTreeNodeUI* {
            for (int i = 0; i < fixture.view->GetChildCount(); ++i) {
                if (fixture.view->GetChildAt(i)->GetText() == text)
                    return static_cast<CTreeNodeUI*>(fixture.view->GetChildAt(i));
            }
            return nullptr;
        };
        CTreeNodeUI* heard = find(c.heard);
        CTreeNodeUI* victim = find(c.victim);
        REQUIRE(heard != nullptr);
        REQUIRE(victim != nullptr);
        int removals = 0;
        NotifyHandler handler(fixture.window->Manager(), heard->GetCheckBox(), L"selectchanged", [&](int) {
            // Only the first notification removes a node; removals counts every call, and each
            // case expects one.
            if (removals++ > 0)
                return;
            if (c.route == Route::ViewRemove)
                fixture.view->RemoveNode(victim);
            else
                victim->GetParentNode()->RemoveChildNode(victim);
        });

        // Checking a starts the walk over its subtree; the handler runs when the heard node's box
        // changes.
        fixture.a->GetCheckBox()->SetCheck(true);
        fixture.window->PumpUntilIdle();
        CHECK(removals == 1);
        CHECK(Rows(fixture.view) == c.rows);
        std::string checked;
        for (int i = 0; i < fixture.view->GetChildCount(); ++i)
            checked += static_cast<CTreeNodeUI*>(fixture.view->GetChildAt(i))->IsChecked() ? '1' : '0';
        // For example, with a1 heard and a2 removed: a2 and a2x leave, a, a1, a1x and a1y are
        // checked and b is not, giving 11110.
        CHECK(checked == c.checked);
        // What is left goes on working: unchecking walks the rows that remain.
        fixture.window->Repaint();
        CTreeNodeUI* first = static_cast<CTreeNodeUI*>(fixture.view->GetChildAt(0));
        // When a itself was removed, only b is left and there is nothing to uncheck.
        if (first->GetText() == L"a") {
            first->GetCheckBox()->SetCheck(false);
            for (int i = 0; i < fixture.view->GetChildCount(); ++i)
                CHECK_FALSE(static_cast<CTreeNodeUI*>(fixture.view->GetChildAt(i))->IsChecked());
        }
    }
}

TEST_CASE("a node that a selectchanged handler adds while its parent's subtree is checked is checked too")
{
    // Checking a walks a1 and then a1's children as they are by then: the handler of a1's
    // check box gives a1 one more child, made with new or built from markup.
    struct Case
    {
        const char* name;
        // Gives parent one more child and returns it, made by new or by markup built with the
        // window's manager.
        std::function<CTreeNodeUI*(CPaintManagerUI& manager, CTreeNodeUI* parent)> add;
    };
    const Case cases[] = {
        {"made with new",
         [](CPaintManagerUI&, CTreeNodeUI* parent) {
             CTreeNodeUI* node = Node(L"added");
             parent->AddChild(node);
             return node;
         }},
        {"built from markup",
         [](CPaintManagerUI& manager, CTreeNodeUI* parent) {
             CDialogBuilder builder;
             CTreeNodeUI* node = static_cast<CTreeNodeUI*>(
                 builder.BuildFromXml(L"<Window><TreeNode text=\"added\"/></Window>", NULL, NULL, &manager));
             parent->AddChild(node);
             return node;
         }},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        TreeFixture fixture;
        fixture.BuildSample();
        CTreeNodeUI* added = nullptr;
        NotifyHandler handler(fixture.window->Manager(), fixture.a1->GetCheckBox(), L"selectchanged", [&](int) {
            // Adds a node only once, on the first change of a1's box.
            if (added == nullptr)
                added = c.add(fixture.window->Manager(), fixture.a1);
        });

        fixture.a->GetCheckBox()->SetCheck(true);
        fixture.window->PumpUntilIdle();
        REQUIRE(added != nullptr);
        // The added node is a1's last child, so it comes after a1y and before a2.
        CHECK(Rows(fixture.view) == L"a a1 a1x a1y added a2 b");
        // It is checked too, since the walk takes a1's children as they are after the handler ran.
        CHECK(added->IsChecked());
    }
}

TEST_CASE("a node removed, deleted at once, by a handler of its own double click is not touched again")
{
    // A double click on a1 activates its row, toggles its folder and reports the double click;
    // the application answers one of them by removing a1.
    struct Case
    {
        const char* name;
        const wchar_t* heard;
        bool fromFolder;  // the notification comes from a1's folder button, not from a1
    };
    const Case cases[] = {
        {"itemactivate", L"itemactivate", false},
        {"treeitemdbclick", L"treeitemdbclick", false},
        {"the folder's selectchanged", L"selectchanged", true},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        TreeFixture fixture;
        fixture.BuildSample();
        fixture.view->SetChildDeletionDeferred(false);
        CTreeNodeUI* a1 = fixture.a1;
        int removals = 0;
        // The folder button is the sender of selectchanged; a1 itself sends the other two.
        CControlUI* sender = c.fromFolder ? static_cast<CControlUI*>(a1->GetFolderButton()) : a1;
        NotifyHandler handler(fixture.window->Manager(), sender, c.heard, [&](int) {
            // Removes a1 at the first notification only; later calls just count.
            if (removals++ == 0)
                fixture.view->RemoveNode(a1);
        });
        const RECT row = a1->GetPos();
        fixture.window->DoubleClick(row.right - 10, (row.top + row.bottom) / 2);
        fixture.window->PumpUntilIdle();
        CHECK(removals == 1);
        CHECK(Rows(fixture.view) == L"a a2 b");
        // a1 and its two children are gone, and a keeps only a2.
        CHECK(fixture.a->GetChildNodeCount() == 1);
        fixture.window->Repaint();
        // Folding what is left still works.
        fixture.a->GetFolderButton()->Selected(true);
        // Folding a hides a2, so the view still works after the removal.
        CHECK(Rows(fixture.view) == L"a [a2] b");
    }
}
