// Control factory: the class table in its order, names in any case, classes not built in
// yet, and registration that keeps a class's place.
#include <doctest/doctest.h>

#include "BuiltInControls.h"
#include "ContainerUI.h"
#include "ControlFactory.h"
#include "ControlUI.h"

#include <algorithm>
#include <cwctype>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace SkinUI;

namespace {

// The classes the framework was made with, in the order skins and programs have always found
// them. A class added later goes after them (BuiltInControls.cpp), so this list is the
// table's beginning, not the whole of it.
const wchar_t* const kFixedOrder[] = {
    L"ccontrolui",
    L"ccontainerui",
    L"cbuttonui",
    L"ccomboui",
    L"ccomboboxui",
    L"cdatetimeui",
    L"ceditui",
    L"cactivexui",
    L"cflashui",
    L"cgifanimui",
    L"cgroupboxui",
    L"cipaddressui",
    L"cipaddressexui",
    L"clabelui",
    L"clistui",
    L"clistheaderui",
    L"clistheaderitemui",
    L"clistlabelelementui",
    L"clisttextelementui",
    L"clistcontainerelementui",
    L"cmenuui",
    L"cmenuelementui",
    L"coptionui",
    L"ccheckboxui",
    L"cprogressui",
    L"cricheditui",
    L"cscrollbarui",
    L"csliderui",
    L"ctextui",
    L"ctreenodeui",
    L"ctreeviewui",
    L"cwebbrowserui",
    L"canimationtablayoutui",
    L"cchildlayoutui",
    L"chorizontallayoutui",
    L"ctablayoutui",
    L"ctilelayoutui",
    L"cverticallayoutui",
    L"crolltextui",
    L"ccolorpaletteui",
    L"clistexui",
    L"clistcontainerheaderitemui",
    L"clisttextextelementui",
    L"chotkeyui",
    L"cfadebuttonui",
    L"cringui",
};

// The element count of the list, which the first test requires to be 46. An entry added to or
// dropped from the list fails there before any name is compared.
const int kFixedCount = static_cast<int>(sizeof(kFixedOrder) / sizeof(kFixedOrder[0]));

// The built-in table's names, in its order, as a factory of its own receives them.
std::vector<std::wstring> BuiltInNames()
{
    // A factory of its own, filled only by RegisterBuiltInControls, gives the table's order.
    // Nothing registered earlier into the factory under test can change it.
    CControlFactory table;
    RegisterBuiltInControls(table);
    std::vector<std::wstring> names;
    for (int i = 0; i < table.GetClassCount(); ++i)
        names.push_back(table.GetClassNameAt(i));
    return names;
}

std::wstring ClassOf(CControlUI* control)
{
    // "(none)" turns a failed creation into a readable mismatch instead of a null dereference.
    return control != NULL ? control->GetClass() : L"(none)";
}

CControlUI* MakeMarker()
{
    // A replacement creation function. Its name "marker" lets a test tell its controls from
    // built-in ones.
    CControlUI* control = new CControlUI;
    control->SetName(L"marker");
    return control;
}

}  // namespace

TEST_CASE("every class is registered once, lower-cased, in the fixed order")
{
    const CControlFactory& factory = CControlFactory::Instance();
    REQUIRE(kFixedCount == 46);
    // The factory may hold rows after the fixed ones, so only a lower bound on the count is
    // required.
    REQUIRE(factory.GetClassCount() >= kFixedCount);
    for (int i = 0; i < kFixedCount; ++i) {
        CAPTURE(i);
        CHECK(std::wstring(factory.GetClassNameAt(i)) == kFixedOrder[i]);
    }
    // Every class, those added after the fixed ones too.
    std::set<std::wstring> seen;
    for (int i = 0; i < factory.GetClassCount(); ++i) {
        const std::wstring name = factory.GetClassNameAt(i);
        CAPTURE(std::string(name.begin(), name.end()));
        // insert reports false for a name already seen, so a duplicate row fails here.
        CHECK(seen.insert(name).second);
        // Every character equals its own lower case, so the whole name is lower-case.
        CHECK(std::none_of(name.begin(), name.end(), [](wchar_t ch) { return towlower(ch) != ch; }));
    }
    // Indices outside 0..count-1, on either side, give NULL instead of a name.
    CHECK(factory.GetClassNameAt(-1) == NULL);
    CHECK(factory.GetClassNameAt(factory.GetClassCount()) == NULL);
}

TEST_CASE("the framework's own classes are made by name in any case")
{
    struct Case
    {
        const wchar_t* name;
        const wchar_t* expectedClass;
    };
    // Spellings differ in case only. The made control's class is the name without its leading "C",
    // as in "HorizontalLayoutUI".
    const Case cases[] = {
        {L"CControlUI", L"ControlUI"},
        {L"ccontainerui", L"ContainerUI"},
        {L"CHORIZONTALLAYOUTUI", L"HorizontalLayoutUI"},
        {L"CVerticalLayoutUI", L"VerticalLayoutUI"},
        {L"cScrollBarUi", L"ScrollBarUI"},
        // No animation: a plain control.
        {L"CGifAnimUI", L"ControlUI"},
    };
    for (const Case& c : cases) {
        CAPTURE(std::wstring(c.name));
        // The test owns each made control through unique_ptr; none is given a parent.
        std::unique_ptr<CControlUI> control(CControlFactory::Instance().CreateByName(c.name));
        CHECK(ClassOf(control.get()) == c.expectedClass);
    }
}

TEST_CASE("unknown names and classes not built in yet create nothing")
{
    // An empty name, NULL, a name missing the leading "C", and one with an extra letter all create
    // nothing. So a name must match a whole entry.
    const wchar_t* const names[] = {L"CNoSuchUI", L"", L"Control", L"CControlUIx", NULL};
    for (const wchar_t* name : names)
        CHECK(CControlFactory::Instance().CreateByName(name) == NULL);
    // A default-constructed factory starts empty; only the registration call below fills it.
    CControlFactory fresh;
    CHECK(fresh.GetClassCount() == 0);
    CHECK_FALSE(fresh.IsClassAvailable(L"CControlUI"));
    RegisterBuiltInControls(fresh);
    // A row with a NULL function creates nothing and counts as unavailable under any spelling.
    fresh.RegisterControlClass(L"CLaterUI", NULL);
    CHECK(fresh.CreateByName(L"CLaterUI") == NULL);
    CHECK_FALSE(fresh.IsClassAvailable(L"clateruI"));
    CHECK_FALSE(fresh.IsClassAvailable(L"CLaterUI"));
    CHECK(fresh.IsClassAvailable(L"CCONTROLUI"));
}

TEST_CASE("each built class's row makes a control of that very class")
{
    const CControlFactory& factory = CControlFactory::Instance();
    // Every row, including those after the fixed ones. IsClassAvailable must agree with whether
    // creation gave a control.
    for (int i = 0; i < factory.GetClassCount(); ++i) {
        const std::wstring name = factory.GetClassNameAt(i);
        CAPTURE(std::string(name.begin(), name.end()));
        std::unique_ptr<CControlUI> control(factory.CreateByName(name.c_str()));
        CHECK(factory.IsClassAvailable(name.c_str()) == (control != nullptr));
        // "cgifanimui" builds a plain ControlUI, as the earlier test shows, so the name rule below
        // cannot hold for it.
        if (control == nullptr || name == L"cgifanimui")
            continue;
        // The Flash host's class is "Flash", not "FlashUI".
        if (name == L"cflashui") {
            CHECK(std::wstring(control->GetClass()) == L"Flash");
            continue;
        }
        // The extended list's classes keep names of their own.
        const struct
        {
            const wchar_t* factoryName;
            const wchar_t* className;
        } ownNames[] = {{L"clistexui", L"XListUI"},
                        {L"clistcontainerheaderitemui", L"ListContainerHeaderItem"},
                        {L"clisttextextelementui", L"ListTextExElementUI"}};
        bool ownName = false;
        for (const auto& entry : ownNames) {
            if (name == entry.factoryName) {
                CHECK(std::wstring(control->GetClass()) == entry.className);
                ownName = true;
            }
        }
        if (ownName)
            continue;
        // "cbuttonui" makes a control whose class is "ButtonUI".
        std::wstring made = control->GetClass();
        for (wchar_t& ch : made)
            ch = static_cast<wchar_t>(towlower(ch));
        // For example "ButtonUI" lower-cases to "buttonui", and with "c" in front it matches the
        // row "cbuttonui".
        CHECK(L"c" + made == name);
    }
}

TEST_CASE("registering a known name keeps its place; a new name goes to the end")
{
    CControlFactory factory;
    RegisterBuiltInControls(factory);
    const int count = factory.GetClassCount();
    // Re-registering a known name in another case replaces its function but not its row. The count
    // stays and the name stays third in lower case.
    factory.RegisterControlClass(L"CBUTTONUI", &MakeMarker);
    CHECK(factory.GetClassCount() == count);
    CHECK(std::wstring(factory.GetClassNameAt(2)) == L"cbuttonui");  // still third
    // Every spelling of the name reaches the replacement function.
    for (const wchar_t* spelling : {L"CButtonUI", L"cbuttonui", L"CBUTTONUI", L"cBuTtOnUi"}) {
        std::unique_ptr<CControlUI> made(factory.CreateByName(spelling));
        REQUIRE(made != nullptr);
        CHECK(made->GetName() == L"marker");
    }
    // A new name is stored lower-cased and appended at index count.
    factory.RegisterControlClass(L"CMarkerUI", &MakeMarker);
    CHECK(factory.GetClassCount() == count + 1);
    CHECK(std::wstring(factory.GetClassNameAt(count)) == L"cmarkerui");
    // A null function makes the name unknown again.
    factory.RegisterControlClass(L"cbuttonui", NULL);
    CHECK(factory.CreateByName(L"CButtonUI") == NULL);
    // NULL and empty names are ignored, so the count is still count + 1. The NULL registration
    // above also kept its row.
    factory.RegisterControlClass(NULL, &MakeMarker);
    factory.RegisterControlClass(L"", &MakeMarker);
    CHECK(factory.GetClassCount() == count + 1);
}

TEST_CASE("names registered before the table keep their functions; the table keeps its order")
{
    CControlFactory factory;
    // Three names are registered before the table: a new one and a built-in with the marker
    // function, and a built-in with NULL.
    factory.RegisterControlClass(L"CMarkerUI", &MakeMarker);
    factory.RegisterControlClass(L"cButtonUI", &MakeMarker);
    factory.RegisterControlClass(L"CGifAnimUI", NULL);
    RegisterBuiltInControls(factory);
    // In the table's own order, whatever was registered first.
    const std::vector<std::wstring> table = BuiltInNames();
    const int builtIns = static_cast<int>(table.size());
    REQUIRE(builtIns >= kFixedCount);
    // Only "cmarkerui" adds a row. The two built-in names registered early take their table
    // positions, not the ones they were registered at.
    REQUIRE(factory.GetClassCount() == builtIns + 1);
    for (int i = 0; i < builtIns; ++i) {
        CAPTURE(i);
        CHECK(factory.GetClassNameAt(i) == table[static_cast<size_t>(i)]);
    }
    // The name registered first ends up after every built-in row.
    CHECK(std::wstring(factory.GetClassNameAt(builtIns)) == L"cmarkerui");
    for (const wchar_t* name : {L"CButtonUI", L"CMarkerUI"}) {
        std::unique_ptr<CControlUI> made(factory.CreateByName(name));
        REQUIRE(made != nullptr);
        CHECK(made->GetName() == L"marker");
    }
    // The NULL registered before the table stays; the table does not overwrite it.
    CHECK_FALSE(factory.IsClassAvailable(L"CGifAnimUI"));
    // A built-in not registered early gets the table's own function.
    CHECK(ClassOf(std::unique_ptr<CControlUI>(factory.CreateByName(L"COptionUI")).get()) == L"OptionUI");
    // The table entered again changes nothing.
    RegisterBuiltInControls(factory);
    CHECK(factory.GetClassCount() == builtIns + 1);
    CHECK(std::wstring(factory.GetClassNameAt(2)) == L"cbuttonui");
    CHECK(std::unique_ptr<CControlUI>(factory.CreateByName(L"CButtonUI"))->GetName() == L"marker");
}
