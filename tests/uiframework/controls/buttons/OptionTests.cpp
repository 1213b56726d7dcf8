// Options in groups and alone, and check boxes with and without auto check.
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "ButtonFixture.h"
#include "CheckBoxUI.h"
#include "OptionUI.h"

using namespace SkinUI;
using namespace SkinTest;
using namespace ButtonTest;

namespace {

// Three options "o0", "o1", "o2" side by side, 40 pixels apart, with the attributes given.
struct OptionRow
{
    // Each option is 30 x 30 at x = 40 i. ClickOption(i) therefore clicks at (40 i + 15, 15), the
    // centre of option i.
    explicit OptionRow(const wchar_t* attributes)
    {
        CContainerUI* root = new CContainerUI;
        for (int i = 0; i < 3; ++i) {
            options[i] = Place(root, new COptionUI, i * 40, 0, i * 40 + 30, 30, attributes);
            options[i]->SetName((L"o" + std::to_wstring(i)).c_str());
        }
        window.Attach(root);
        recorder.reset(new NotifyRecorder(window.Manager()));
    }
    void ClickOption(int i) { window.Click(i * 40 + 15, 15); }
    // Gives one character per option, '1' when it is selected. For example, "100" means only o0 is
    // selected.
    std::string Selected() const
    {
        std::string selected;
        for (COptionUI* option : options)
            selected += option->IsSelected() ? '1' : '0';
        return selected;
    }
    // The "selectchanged" senders in order, as "o1 o0 ...".
    std::vector<std::wstring> Changes() const
    {
        std::vector<std::wstring> changes;
        for (const std::wstring& entry : recorder->entries) {
            // The prefix "selectchanged:" is 14 characters long; the rest of the entry is the
            // sender's name.
            if (entry.compare(0, 14, L"selectchanged:") == 0)
                changes.push_back(entry.substr(14));
        }
        return changes;
    }

    TestWindow window;
    COptionUI* options[3];
    std::unique_ptr<NotifyRecorder> recorder;
};

}  // namespace

TEST_CASE("selecting one option of a group deselects the others with one selectchanged")
{
    OptionRow row(L"group=\"g\"");
    // In group g, clicking o0 and then o2 selects each in turn. Only the newly selected option
    // reports selectchanged; the one deselected does not.
    row.ClickOption(0);
    CHECK(row.Selected() == "100");
    row.ClickOption(2);
    CHECK(row.Selected() == "001");
    CHECK(row.Changes() == std::vector<std::wstring>{L"o0", L"o2"});
    CHECK(row.recorder->Count(L"click") == 2);

    // Clicking the selected member keeps it selected and says nothing more.
    row.recorder->Clear();
    row.ClickOption(2);
    CHECK(row.Selected() == "001");
    CHECK(row.Changes().empty());
    // The click is still reported even though the selection does not change.
    CHECK(row.recorder->Count(L"click") == 1);

    // Selecting in code follows the same rule.
    row.options[1]->Selected(true);
    CHECK(row.Selected() == "010");
    CHECK(row.Changes() == std::vector<std::wstring>{L"o1"});
}

TEST_CASE("an option without a group toggles and reports both changes")
{
    OptionRow row(L"");
    // Without a group each click toggles. o1 goes on, o2 goes on, then o1 goes off, leaving "001"
    // with three selectchanged messages, each with wParam 0.
    row.ClickOption(1);
    row.ClickOption(2);
    CHECK(row.Selected() == "011");
    row.ClickOption(1);
    CHECK(row.Selected() == "001");
    CHECK(row.Changes() == std::vector<std::wstring>{L"o1", L"o2", L"o1"});
    for (const NotifyMessage& message : row.recorder->messages) {
        if (message.type == L"selectchanged")
            CHECK(message.wParam == 0);
    }
}

TEST_CASE("an option that leaves its group is no longer deselected by its former mates")
{
    OptionRow row(L"group=\"g\"");
    row.ClickOption(0);
    // SetGroup(NULL) empties the group name. Clicking o1 afterwards leaves o0 selected, giving
    // "110".
    row.options[0]->SetGroup(NULL);
    CHECK(row.options[0]->GetGroup().IsEmpty());
    row.ClickOption(1);
    CHECK(row.Selected() == "110");
    // Moved to another group: the old one no longer reaches it, the new one does.
    row.options[2]->SetGroup(L"h");
    row.options[0]->SetGroup(L"h");
    row.ClickOption(2);
    CHECK(row.Selected() == "011");
    CHECK(row.window.Manager().GetOptionGroup(L"g")->GetSize() == 1);
}

TEST_CASE("an option removed from the window leaves its group")
{
    OptionRow row(L"group=\"g\"");
    row.ClickOption(0);
    CContainerUI* root = static_cast<CContainerUI*>(row.window.Manager().GetRoot());
    // o0 is taken out of the root. The size of group g is read only after the window's messages
    // are pumped, and it then counts the two options left.
    CHECK(root->RemoveChild(row.options[0]));
    row.window.PumpUntilIdle();
    CHECK(row.window.Manager().GetOptionGroup(L"g")->GetSize() == 2);
    row.ClickOption(1);
    CHECK(row.options[1]->IsSelected());
}

TEST_CASE("a disabled option keeps only its selected bit and cannot be clicked")
{
    OptionRow row(L"");
    row.ClickOption(0);
    // The pointer rests on o0, making it hot, before o0 is disabled. Disabling then leaves only
    // kButtonSelected set.
    row.window.MouseMove(15, 15);
    row.options[0]->SetEnabled(false);
    CHECK(row.options[0]->GetButtonState() == kButtonSelected);
    // A click on the disabled option does not toggle it off.
    row.ClickOption(0);
    CHECK(row.Selected() == "100");
}

TEST_CASE("check boxes: auto check toggles at the press with checkclick; otherwise at the release with click")
{
    struct Case
    {
        const char* name;
        const wchar_t* attributes;
        const wchar_t* reportAfterPress;  // "" when the press reports nothing
        int clicks, checkclicks;
    };
    // With auto check the box toggles at the press, reports selectchanged at once, and sends
    // checkclick instead of click. Without auto check it toggles at the release and sends click.
    const Case cases[] = {
        {"auto check", L"EnableAutoCheck=\"true\"", L"selectchanged", 0, 1},
        {"auto check named in any case", L"enableautocheck=\"TRUE\"", L"selectchanged", 0, 1},
        {"no auto check", L"EnableAutoCheck=\"false\"", L"", 1, 0},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        TestWindow window;
        CContainerUI* root = new CContainerUI;
        CCheckBoxUI* box = Place(root, new CCheckBoxUI, 10, 10, 40, 40, c.attributes);
        box->SetName(L"box");
        window.Attach(root);
        NotifyRecorder recorder(window.Manager());

        window.LeftDown(20, 20);
        // A non-empty reportAfterPress means exactly one selectchanged has arrived before the
        // release.
        CHECK(recorder.Count(L"selectchanged") == (c.reportAfterPress[0] != 0 ? 1 : 0));
        window.LeftUp(20, 20);
        CHECK(box->GetCheck());
        CHECK(recorder.Count(L"click") == c.clicks);
        CHECK(recorder.Count(L"checkclick") == c.checkclicks);
        // Either way, exactly one selectchanged has been sent by the end of the first click.
        REQUIRE(recorder.Count(L"selectchanged") == 1);

        window.Click(20, 20);
        CHECK_FALSE(box->GetCheck());
        // A check box's change carries its new state.
        std::vector<WPARAM> states;
        for (const NotifyMessage& message : recorder.messages) {
            if (message.type == L"selectchanged")
                states.push_back(message.wParam);
        }
        // The first selectchanged carries 1 (checked) and the second carries 0 (unchecked).
        CHECK(states == std::vector<WPARAM>{1, 0});

        // A press outside or on a disabled box changes nothing.
        window.LeftDown(100, 100);
        window.LeftUp(100, 100);
        box->SetEnabled(false);
        window.Click(20, 20);
        // The box stays unchecked after the press outside and after the click on it while
        // disabled.
        CHECK_FALSE(box->GetCheck());
    }
}

TEST_CASE("option attributes and the selected state from the skin")
{
    COptionUI option;
    // "selectedtextcolor" is given without '#' and is still read as a colour.
    option.ApplyAttributeList(L"group=\"g\" selectedimage=\"s.png\" selectedhotimage=\"sh.png\" "
                              L"selectedpushedimage=\"sp.png\" selectedbkcolor=\"#FF00FF00\" "
                              L"selectedtextcolor=\"FF0000FF\" selectedstateimage=\"strip.bmp\" selected=\"true\"");
    CHECK(option.GetGroup() == L"g");
    CHECK(option.IsSelected());
    CHECK((option.GetButtonState() & kButtonSelected) != 0);
    CHECK(option.GetSelectedImage() == L"s.png");
    CHECK(option.GetSelectedHotImage() == L"sh.png");
    CHECK(option.GetSelectedPushedImage() == L"sp.png");
    CHECK(option.GetSelectedBkColor() == 0xFF00FF00);
    CHECK(option.GetSelectedTextColor() == 0xFF0000FF);
    CHECK(option.GetSelectedStateImage() == L"strip.bmp");
    // "yes" is not read as true, so the option becomes unselected.
    option.SetAttribute(L"selected", L"yes");
    CHECK_FALSE(option.IsSelected());
    // The upper-case name "OPTION" returns the option itself.
    CHECK(option.GetInterface(L"OPTION") == &option);
    CHECK(option.GetInterface(L"Button") != NULL);

    CCheckBoxUI box;
    // The check box answers to "checkbox" with itself, and "Option" returns a non-null interface.
    CHECK(box.GetInterface(L"checkbox") == &box);
    CHECK(box.GetInterface(L"Option") != NULL);
    CHECK(std::wstring(box.GetClass()) == L"CheckBoxUI");
}
