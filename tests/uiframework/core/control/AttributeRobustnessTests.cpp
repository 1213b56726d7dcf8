/*
 * Stress-tests attribute parsing on CControlUI with a fixed-seed generator. Mutate applies one to
 * four random edits to known-good attribute values and lists, and each result goes through
 * SetAttribute and ApplyAttributeList on a new child of an attached container. CheckSane then
 * asserts that sizes stay non-negative and the position rectangle is not inverted. Every 200
 * rounds the window repaints, drops all children and pumps until idle, so painting and layout also
 * run over mutated controls. A second case pins down how a short padding value overrides only the
 * edges it gives.
 */
#include <doctest/doctest.h>

#include "ContainerUI.h"
#include "ControlUI.h"
#include "TestWindow.h"

#include <string>
#include <vector>

using namespace SkinUI;
using namespace SkinTest;

namespace {

// A small deterministic generator, so every run mutates the same way.
struct Lcg
{
    // Seed and current value, advanced on every Next call, so each input depends on the exact
    // order of earlier calls.
    unsigned int state;
    unsigned int Next(unsigned int bound)
    {
        state = state * 1103515245u + 12345u;
        // The low 8 bits are dropped before the modulo; bound must be nonzero or the modulo
        // divides by zero.
        return (state >> 8) % bound;
    }
};

// Characters a mutation may insert or overwrite with: digits, separators, quote and entity
// fragments, boolean words and one non-ASCII character.
const wchar_t kAlphabet[] = L"0123456789-,. \"=&;#xXtrueTRUEabcdefABCDEF<n>quot\t\x4e2d";

std::wstring Mutate(const std::wstring& text, Lcg& random)
{
    std::wstring mutated = text;
    const unsigned int edits = 1 + random.Next(4);
    for (unsigned int i = 0; i < edits; ++i) {
        const unsigned int kind = random.Next(5);
        // at is always below the length, or 0 for an empty string, so indexing in cases 1 and 3
        // stays in range.
        const size_t at = mutated.empty() ? 0 : random.Next(static_cast<unsigned int>(mutated.size()));
        // The minus one keeps the terminating null out of the choices.
        const wchar_t ch = kAlphabet[random.Next(sizeof(kAlphabet) / sizeof(wchar_t) - 1)];
        switch (kind) {
        case 0:
            mutated = mutated.substr(0, at);  // truncation
            break;
        case 1:
            if (!mutated.empty())
                mutated[at] = ch;
            break;
        case 2:
            mutated.insert(mutated.begin() + at, ch);
            break;
        case 3:
            if (!mutated.empty())
                mutated.erase(at, 1);
            break;
        default:
            // Appends the tail from at, so "ab,cd" with at 2 becomes "ab,cd,cd".
            mutated += mutated.substr(at);  // repetition
            break;
        }
    }
    return mutated;
}

// What no value may do to a control, whatever it says.
void CheckSane(CControlUI& control)
{
    CHECK(control.GetFixedWidth() >= 0);
    CHECK(control.GetFixedHeight() >= 0);
    CHECK(control.GetMinWidth() >= 0);
    CHECK(control.GetMaxHeight() >= 0);
    const CUIRect pos = control.GetPos();
    CHECK(pos.right >= pos.left);
    CHECK(pos.bottom >= pos.top);
}

}  // namespace

TEST_CASE("thousands of mutated attribute values and lists neither crash nor hang")
{
    TestWindow window;
    CPaintManagerUI& manager = window.Manager();
    // The styles nest an escaped innerstyle and name each other, so a mutated value that happens
    // to be a style name exercises style lookup.
    manager.AddStyle(L"boxed", L"bordersize=\"2\" bordercolor=\"#FF000000\" innerstyle=\"padding=&quot;1,2&quot;\"");
    manager.AddStyle(L"chain", L"width=\"chain\" height=\"boxed\"");

    CContainerUI* root = Make(new CContainerUI, L"bkcolor=\"#FFFFFFFF\"");
    window.Attach(root);

    const std::pair<const wchar_t*, const wchar_t*> values[] = {
        {L"pos", L"10,20,110,60"},
        {L"padding", L"1,2,3,4"},
        {L"bordersize", L"1,2,3,4"},
        {L"borderround", L"4,4"},
        {L"float", L"0.1,0.2,0.9,1"},
        {L"floatalign", L"center,vcenter"},
        {L"bkcolor", L"#FF102030"},
        {L"bordercolor", L"#80FFFFFF"},
        {L"tooltip", L"a<n>b"},
        {L"cursor", L"hand"},
        {L"width", L"42"},
        {L"minheight", L"7"},
        {L"innerstyle", L"width=&quot;5&quot; height=&quot;6&quot;"},
        {L"visible", L"true"},
        {L"bkimage", L"file='none.png' dest='0,0,4,4'"},
        {L"name", L"boxed"},
    };
    const std::wstring lists[] = {
        L"width=\"8\" height=\"9\" bkcolor=\"#FF00FF00\" pos=\"1,2,30,40\"",
        L"name=\"x\",tooltip=\"t<n>u\",bordersize=\"1,1,1,1\",float=\"true\"",
        L"boxed",
        L"innerstyle=\"pos=&quot;0,0,10,10&quot; chain=&quot;1&quot;\" text=\"chain\"",
    };

    Lcg random = {12345u};
    int applied = 0;
    for (int round = 0; round < 4000; ++round) {
        CControlUI* control = new CControlUI;
        root->AddChild(control);
        // Every Next call advances the shared generator, so reordering these calls changes all
        // later inputs.
        const auto& value = values[random.Next(sizeof(values) / sizeof(values[0]))];
        const std::wstring mutatedValue = Mutate(value.second, random);
        control->SetAttribute(value.first, mutatedValue.c_str());
        const std::wstring mutatedList = Mutate(lists[random.Next(sizeof(lists) / sizeof(lists[0]))], random);
        control->ApplyAttributeList(mutatedList.c_str());
        CheckSane(*control);
        ++applied;
        // Batches of 200 keep the child list bounded while still letting paint and layout see the
        // mutated controls before removal.
        if (round % 200 == 199) {
            window.Repaint();
            root->RemoveAllChildren();
            window.PumpUntilIdle();
        }
    }
    // Reached only if no iteration crashed or hung; the count itself cannot differ.
    CHECK(applied == 4000);
}

TEST_CASE("a short value applies what it holds and keeps the rest")
{
    struct Case
    {
        const wchar_t* value;
        int edges[4];
    };
    // Starting from 1,2,3,4, each given number replaces one edge in left, top, right, bottom
    // order; a fifth number is ignored, and a trailing comma or an empty value changes nothing
    // further.
    const Case cases[] = {
        {L"9,8,7,6,5", {9, 8, 7, 6}}, {L"9,8,7,", {9, 8, 7, 4}}, {L"9,8,7", {9, 8, 7, 4}}, {L"9,8,", {9, 8, 3, 4}},
        {L"9,8", {9, 8, 3, 4}},       {L"9,", {9, 2, 3, 4}},     {L"9", {9, 2, 3, 4}},     {L"", {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        CControlUI control;
        control.SetAttribute(L"padding", L"1,2,3,4");
        control.SetAttribute(L"padding", c.value);
        const CUIRect padding = control.GetPadding();
        CHECK(padding.left == c.edges[0]);
        CHECK(padding.top == c.edges[1]);
        CHECK(padding.right == c.edges[2]);
        CHECK(padding.bottom == c.edges[3]);
    }
}
