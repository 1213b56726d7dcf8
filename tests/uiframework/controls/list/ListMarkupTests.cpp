/*
 * Checks how lists come into being: from the control factory by class name, from dialog markup,
 * and from a header added in code. The factory cases pair each accepted name with the class name
 * the made control reports. The markup case builds a whole window tree and then reads the list's
 * flags, rows, selection and layout back through the window's manager. The header case counts the
 * list's own container children, not its rows, to show where a header goes.
 */
#include <doctest/doctest.h>

#include <memory>
#include <string>

#include "ControlFactory.h"
#include "DialogBuilder.h"
#include "ListTestTree.h"
#include "ListTextElementUI.h"

using namespace SkinUI;
using namespace SkinTest;
using namespace ListTest;

// The "C" prefix is part of each accepted name. The all-lowercase "clistheaderitemui" is also
// taken. GetClass reports the name without the "C".
TEST_CASE("the factory makes every list class by name")
{
    const struct
    {
        const wchar_t* name;
        const wchar_t* className;
    } cases[] = {
        {L"CListUI", L"ListUI"},
        {L"CListHeaderUI", L"ListHeaderUI"},
        {L"clistheaderitemui", L"ListHeaderItemUI"},
        {L"CListLabelElementUI", L"ListLabelElementUI"},
        {L"CListTextElementUI", L"ListTextElementUI"},
        {L"CListContainerElementUI", L"ListContainerElementUI"},
    };
    for (const auto& c : cases) {
        CAPTURE(std::wstring(c.name));
        // Each control made here has no parent, so the unique_ptr owns it and frees it when the
        // loop moves on.
        std::unique_ptr<CControlUI> control(CControlFactory::Instance().CreateByName(c.name));
        REQUIRE(control != nullptr);
        CHECK(std::wstring(control->GetClass()) == c.className);
    }
    // No control is made for this name, so a caller must check for NULL.
    CHECK(CControlFactory::Instance().CreateByName(L"CListElementUI") == NULL);
}

TEST_CASE("a list built from markup: header, rows, a row that could not be made is left out")
{
    TestWindow window;
    CDialogBuilder builder;
    // Both spellings of the multi-select attribute appear; only the lowercase one counts, so the
    // list ends up multi-select. NoSuchRow makes nothing and is left out, which leaves three rows
    // indexed 0 to 2. The last of them has selected="true", so the current selection is 2.
    CControlUI* root = builder.BuildFromXml(
        LR"(<Window size="200,150"><List name="files" header="hidden" vscrollbar="true" multiselect="true" MultiSelect="false">
              <ListHeader><ListHeaderItem width="120" /><ListHeaderItem /></ListHeader>
              <ListContainerElement height="20"><Label text="a" /></ListContainerElement>
              <NoSuchRow height="20" />
              <ListLabelElement text="b" height="20" />
              <ListTextElement height="20" selected="true" />
            </List></Window>)",
        NULL, NULL, &window.Manager());
    REQUIRE(root != NULL);
    window.Attach(root);
    CListUI* list = static_cast<CListUI*>(window.Manager().FindControlByName(L"files")->GetInterface(L"List"));
    REQUIRE(list != NULL);
    CHECK(list->IsMultiSelect());
    CHECK(list->GetHeader()->GetChildCount() == 2);
    // The column count follows the two header items.
    CHECK(list->GetListInfo()->columnCount == 2);
    REQUIRE(list->GetChildCount() == 3);
    for (int i = 0; i < 3; ++i)
        CHECK(Item(list, i)->GetIndex() == i);
    CHECK(list->GetChildAt(2)->GetInterface(L"ListTextElement") != NULL);
    CHECK(list->GetCurSel() == 2);
    CHECK_FALSE(list->GetHeader()->IsVisible());
    // The hidden header takes no height, so rows of 20 stack at tops 0 and 20.
    CHECK(list->GetChildAt(0)->GetPos().top == 0);
    CHECK(list->GetChildAt(1)->GetPos().top == 20);
}

TEST_CASE("a header added to a list replaces its empty header and leaves its own children")
{
    CListUI list;
    CListHeaderUI* header = new CListHeaderUI;
    header->AddChild(new CListHeaderItemUI);
    CHECK(list.AddChild(header));
    CHECK(list.GetHeader() == header);
    // The qualified call counts the list's own children, whereas GetChildCount in these tests
    // counts rows.
    CHECK(list.CContainerUI::GetChildCount() == 2);  // the header and the body
    CHECK(list.GetChildIndex(header) == 0);
    CHECK(list.GetListInfo()->columnCount == 1);

    // A header that is not empty stays; the second one only joins the list's children.
    CListHeaderUI* second = new CListHeaderUI;
    CHECK(list.AddChild(second));
    CHECK(list.GetHeader() == header);
    CHECK(list.CContainerUI::GetChildCount() == 3);
    CHECK(list.RemoveChild(second));
    CHECK(list.CContainerUI::GetChildCount() == 2);
    // AddChild still reports success, but the count stays at two.
    CHECK(list.AddChild(header));  // the same header again is not entered twice
    CHECK(list.CContainerUI::GetChildCount() == 2);
}
