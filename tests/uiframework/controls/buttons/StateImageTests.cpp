// What a button paints in each state: strip frames, per-state images and colours, the
// selected look of options, at 100 % and at 150 %.
#include <doctest/doctest.h>

#include "ButtonFixture.h"
#include "ButtonUI.h"
#include "DPIScaler.h"
#include "OptionUI.h"

using namespace SkinUI;
using namespace SkinTest;
using namespace ButtonTest;

namespace {

// A window whose one button (or option) is placed at 20,20 - 120,50 in skin units.
template <class Control>
struct StateWindow
{
    explicit StateWindow(const wchar_t* attributes, int dpi = 96)
    {
        window.Manager().GetDPIScaler()->SetDPI(dpi);
        CContainerUI* root = Make(new CContainerUI, L"bkcolor=\"#FFFFFFFF\"");
        control = Place(root, new Control, 20, 20, 120, 50, attributes);
        window.Attach(root);
    }
    // The colour in the middle of the control, where it is placed now.
    DWORD Middle()
    {
        window.Repaint();
        const RECT& at = control->GetPos();
        return window.Capture().Rgb((at.left + at.right) / 2, (at.top + at.bottom) / 2);
    }

    TestWindow window;
    Control* control;
};

enum State {
    Normal,
    Hot,
    Pushed,
    Disabled
};

// Brings the control at 20,20 - 120,50 (scaled by `scale` percent) into a state.
template <class Control>
void Enter(StateWindow<Control>& w, State state)
{
    const RECT& at = w.control->GetPos();
    const int x = (at.left + at.right) / 2, y = (at.top + at.bottom) / 2;
    switch (state) {
    case Normal:
        w.window.MouseMove(0, 0);
        break;
    case Hot:
        w.window.MouseMove(x, y);
        break;
    case Pushed:
        w.window.LeftDown(x, y);
        break;
    case Disabled:
        w.control->SetEnabled(false);
        break;
    }
}

// A control made from the attributes, brought into the state, shows the colour.
struct StateCase
{
    const char* name;
    const wchar_t* attributes;
    State state;
    DWORD color;
};

template <class Control, size_t count>
void CheckStates(const StateCase (&cases)[count])
{
    for (const StateCase& c : cases) {
        INFO(c.name);
        StateWindow<Control> w(c.attributes);
        Enter(w, c.state);
        CHECK(w.Middle() == c.color);
    }
}

}  // namespace

TEST_CASE("a strip of 4 frames gives normal, hot, pushed and disabled, at 100 % and at 150 %")
{
    SkinFolder skin;
    skin.WriteStrip(L"strip4.bmp", 100, 30, {kRed, kGreen, kBlue, kGray});
    struct Case
    {
        State state;
        DWORD color;
    };
    const Case cases[] = {{Normal, kRed}, {Hot, kGreen}, {Pushed, kBlue}, {Disabled, kGray}};
    for (int dpi : {96, 144}) {
        for (const Case& c : cases) {
            CAPTURE(dpi);
            CAPTURE(c.state);
            StateWindow<CButtonUI> w(L"stateimage=\"strip4.bmp\" statecount=\"4\"", dpi);
            Enter(w, c.state);
            CHECK(w.Middle() == c.color);
            // The frames were cut once, in pixels of the file drawn (which has no 150 % copy).
            CHECK(w.control->GetNormalImage() == L"res='strip4.bmp' restype='' dest='0,0,0,0' source='0,0,100,30'");
        }
    }
}

TEST_CASE("state strip frames keep the strip's destination in skin units and cut the file's own pixels")
{
    SkinFolder skin;
    skin.WriteStrip(L"strip2.bmp", 60, 20, {kRed, kGreen});
    StateWindow<CButtonUI> w(L"stateimage=\"file='strip2.bmp' dest='10,5,50,25'\" statecount=\"2\"", 144);
    w.window.Repaint();
    // The destination comes back as written; the frames are the 60 x 20 pixel frames of the
    // file, which has no 150 % copy and is drawn as it is.
    CHECK(w.control->GetNormalImage() == L"res='strip2.bmp' restype='' dest='10,5,50,25' source='0,0,60,20'");
    CHECK(w.control->GetHotImage() == L"res='strip2.bmp' restype='' dest='10,5,50,25' source='60,0,120,20'");
    // Only two frames: pushed and disabled stay unset.
    CHECK(w.control->GetPushedImage().IsEmpty());
    CHECK(w.control->GetDisabledImage().IsEmpty());
    // The destination is drawn at 150 %: 15,8 - 75,38 inside the control at 30,30.
    const Pixels shown = w.window.Capture();
    CHECK(shown.Rgb(30 + 45, 30 + 23) == kRed);
    CHECK(shown.Rgb(30 + 5, 30 + 23) == kWhite);
}

TEST_CASE("separate state images; the state without an image falls back to the normal one")
{
    SkinFolder skin;
    skin.WriteStrip(L"red.bmp", 10, 10, {kRed});
    skin.WriteStrip(L"green.bmp", 10, 10, {kGreen});
    skin.WriteStrip(L"blue.bmp", 10, 10, {kBlue});
    const StateCase cases[] = {
        {"hot image", L"normalimage=\"red.bmp\" hotimage=\"green.bmp\"", Hot, kGreen},
        {"pushed without a pushed image", L"normalimage=\"red.bmp\" hotimage=\"green.bmp\"", Pushed, kRed},
        {"disabled image", L"normalimage=\"red.bmp\" disabledimage=\"blue.bmp\"", Disabled, kBlue},
        {"a missing hot file draws the normal image", L"normalimage=\"red.bmp\" hotimage=\"none.bmp\"", Hot, kRed},
        {"hot background colour", L"hotbkcolor=\"#FF00FF00\"", Hot, kGreen},
        {"pushed background colour wins over hot", L"hotbkcolor=\"#FF00FF00\" pushedbkcolor=\"#FF0000FF\"", Pushed,
         kBlue},
        {"no state colour: the background colour", L"bkcolor=\"#FFFFFF00\" hotbkcolor=\"#FF00FF00\"", Normal, kYellow},
        {"hot fore image over the state image", L"normalimage=\"red.bmp\" hotforeimage=\"blue.bmp\"", Hot, kBlue},
    };
    CheckStates<CButtonUI>(cases);
}

TEST_CASE("a selected option paints its selected look; unselected, the button's")
{
    SkinFolder skin;
    skin.WriteStrip(L"red.bmp", 10, 10, {kRed});
    skin.WriteStrip(L"green.bmp", 10, 10, {kGreen});
    skin.WriteStrip(L"sel3.bmp", 50, 10, {kBlue, kYellow, kBlack});
    const StateCase cases[] = {
        {"selected image", L"normalimage=\"red.bmp\" selectedimage=\"green.bmp\" selected=\"true\"", Normal, kGreen},
        {"not selected", L"normalimage=\"red.bmp\" selectedimage=\"green.bmp\"", Normal, kRed},
        {"selected strip, normal", L"selectedstateimage=\"sel3.bmp\" selectedstatecount=\"3\" selected=\"true\"",
         Normal, kBlue},
        {"selected strip, hot", L"selectedstateimage=\"sel3.bmp\" selectedstatecount=\"3\" selected=\"true\"", Hot,
         kYellow},
        {"selected background colour", L"bkcolor=\"#FFFF0000\" selectedbkcolor=\"#FF00FF00\" selected=\"true\"", Normal,
         kGreen},
    };
    CheckStates<COptionUI>(cases);
}

TEST_CASE("the text colour follows the state")
{
    struct Case
    {
        const char* name;
        State state;
        DWORD color;
    };
    const Case cases[] = {{"normal", Normal, kBlack}, {"hot", Hot, kRed}, {"pushed", Pushed, kBlue}};
    for (const Case& c : cases) {
        INFO(c.name);
        StateWindow<CButtonUI> w(L"text=\"\x2588\x2588\x2588\" textcolor=\"#FF000000\" hottextcolor=\"#FFFF0000\" "
                                 L"pushedtextcolor=\"#FF0000FF\"");
        Enter(w, c.state);
        w.window.Repaint();
        const Pixels shown = w.window.Capture();
        CHECK(shown.CountRgb(w.control->GetPos(), c.color) > 20);
    }
}
