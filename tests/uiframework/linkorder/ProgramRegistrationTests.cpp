// A program's own maker for a built-in class name, registered from one of its static
// objects, against the table of built-in classes that enters the factory from a static
// object of the controls library. Which of the two is made first depends on the order of
// the objects on the link line, so this file is linked into two programs, one with the
// table's object ahead of it and one with it behind.
#include <doctest/doctest.h>

#include "BuiltInControls.h"
#include "ButtonUI.h"
#include "ContainerUI.h"
#include "ControlFactory.h"
#include "DialogBuilder.h"

#include <memory>
#include <string>

#include "WideStringMaker.h"

using namespace SkinUI;

namespace {

// The program's own button: a button that says it is the program's.
class ProgramButton : public CButtonUI
{
public:
    ProgramButton() { SetUserData(L"program"); }
};

CControlUI* MakeProgramButton()
{
    return new ProgramButton;
}

// The program's own registrations, made while its static objects are made: its button,
// a class of its own, and a built-in name it takes away.
struct RegisterProgramClasses
{
    RegisterProgramClasses()
    {
        CControlFactory& factory = CControlFactory::Instance();
        factory.RegisterControlClass(L"CButtonUI", &MakeProgramButton);
        factory.RegisterControlClass(L"CProgramOwnUI", &MakeProgramButton);
        factory.RegisterControlClass(L"CGifAnimUI", NULL);
    }
};
const RegisterProgramClasses registerProgramClasses;

std::wstring ClassOf(CControlUI* control)
{
    return control != NULL ? control->GetClass() : L"(none)";
}

}  // namespace

TEST_CASE("a skin's Button is the program's own button, whichever static object was made first")
{
    CDialogBuilder builder;
    std::unique_ptr<CControlUI> root(
        builder.BuildFromXml(LR"(<Window><VerticalLayout><Button name="b" /><Label name="l" /><Option name="o" />
              <ProgramOwn name="p" /><GifAnim name="g" /></VerticalLayout></Window>)"));
    REQUIRE(root != nullptr);
    REQUIRE(ClassOf(root.get()) == L"VerticalLayoutUI");
    CContainerUI* layout = static_cast<CContainerUI*>(root->GetInterface(L"Container"));
    REQUIRE(layout != nullptr);
    REQUIRE(layout->GetChildCount() == 4);
    CHECK(std::wstring(layout->GetChildAt(0)->GetUserData()) == L"program");
    // The other built-ins are the framework's own; the program's own class is its own.
    CHECK(ClassOf(layout->GetChildAt(1)) == L"LabelUI");
    CHECK(ClassOf(layout->GetChildAt(2)) == L"OptionUI");
    CHECK(std::wstring(layout->GetChildAt(2)->GetUserData()).empty());
    CHECK(std::wstring(layout->GetChildAt(3)->GetUserData()) == L"program");
}

TEST_CASE("the built-in classes keep their fixed order around the program's registrations")
{
    const CControlFactory& factory = CControlFactory::Instance();
    // The table's order as a factory without the program's registrations has it.
    CControlFactory table;
    RegisterBuiltInControls(table);
    const int builtIns = table.GetClassCount();
    // The built-ins, then the program's own class; the names the program registered again
    // (cbuttonui third, cgifanimui tenth) stay where the table puts them.
    REQUIRE(factory.GetClassCount() == builtIns + 1);
    for (int i = 0; i < builtIns; ++i) {
        CAPTURE(i);
        CHECK(std::wstring(factory.GetClassNameAt(i)) == table.GetClassNameAt(i));
    }
    CHECK(std::wstring(factory.GetClassNameAt(2)) == L"cbuttonui");
    CHECK(std::wstring(factory.GetClassNameAt(9)) == L"cgifanimui");
    CHECK(std::wstring(factory.GetClassNameAt(builtIns)) == L"cprogramownui");
    // A built-in name the program took away stays unknown.
    CHECK_FALSE(factory.IsClassAvailable(L"CGifAnimUI"));
    CHECK(factory.IsClassAvailable(L"CRingUI"));
}
