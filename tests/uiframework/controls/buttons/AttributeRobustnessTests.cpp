// Malformed attribute values from a broken skin: every control of this group takes them,
// then is placed, painted, pointed at, pressed and ticked without failing.
#include <doctest/doctest.h>

#include <string>

#include "ButtonFixture.h"
#include "ControlFactory.h"

using namespace SkinUI;
using namespace SkinTest;
using namespace ButtonTest;

// Each class is created by name through the control factory and given two plain children if it is
// a container. It then takes every value for every attribute name in turn, so the last value each
// name receives is the res/restype/dest string.
TEST_CASE("odd attribute values leave working buttons, options, tabs, tiles and animations")
{
    const wchar_t* const classes[] = {L"CButtonUI",     L"COptionUI",     L"CCheckBoxUI",
                                      L"CFadeButtonUI", L"CTabLayoutUI",  L"CAnimationTabLayoutUI",
                                      L"CTileLayoutUI", L"CChildLayoutUI"};
    const wchar_t* const names[] = {
        L"normalimage",        L"hotimage",        L"pushedimage",     L"focusedimage",  L"disabledimage",
        L"hotforeimage",       L"stateimage",      L"statecount",      L"bindtabindex",  L"bindtablayoutname",
        L"hotbkcolor",         L"group",           L"selected",        L"selectedimage", L"selectedstateimage",
        L"selectedstatecount", L"selectedbkcolor", L"EnableAutoCheck", L"selectedid",    L"animation_direction",
        L"itemsize",           L"columns",         L"xmlfile",         L"inset",         L"childpadding"};
    // A 5000-digit number, far beyond any integer width.
    const std::wstring longValue(5000, L'9');
    const wchar_t* const values[] = {L"",
                                     L"#",
                                     L"-1",
                                     L"2147483647",
                                     L"-2147483648",
                                     L"abc",
                                     L"1,",
                                     L",,,",
                                     L"file='",
                                     L"file='x.png' source='1,2",
                                     L"99999999999999999999",
                                     longValue.c_str(),
                                     L"res='' restype='' dest='9,9,-9,-9'"};

    SkinFolder skin;
    // A real strip with two frames. The final stateimage and statecount pair then names an
    // existing file while asking for 1000 frames from it.
    skin.WriteStrip(L"x.png", 4, 4, {kRed, kGreen});
    for (const wchar_t* className : classes) {
        CAPTURE(std::string(className, className + wcslen(className)));
        TestWindow window;
        CContainerUI* root = new CContainerUI;
        CControlUI* control = CControlFactory::Instance().CreateByName(className);
        REQUIRE(control != NULL);
        Place(root, control, 10, 10, 150, 100);
        // Containers are recognised through the "IContainer" interface.
        if (IContainerUI* container = static_cast<IContainerUI*>(control->GetInterface(L"IContainer"))) {
            container->AddChild(new CControlUI);
            container->AddChild(new CControlUI);
        }
        for (const wchar_t* name : names) {
            for (const wchar_t* value : values)
                control->SetAttribute(name, value);
        }
        control->SetAttribute(L"stateimage", L"x.png");
        control->SetAttribute(L"statecount", L"1000");
        window.Attach(root);
        // The control is entered, clicked and left. Forty rounds of timer ids 17 and 18 then drive
        // any fade or slide the bad attributes may have started.
        window.MouseMove(50, 50);
        window.Click(50, 50);
        window.MouseMove(190, 140);
        for (int tick = 0; tick < 40; ++tick) {
            window.FireTimer(17);
            window.FireTimer(18);
        }
        window.Repaint();
        // The test passes if nothing failed along the way and the control and root are still
        // attached to the window's manager.
        CHECK(control->GetManager() == &window.Manager());
        CHECK(window.Manager().GetRoot() == root);
    }
}
