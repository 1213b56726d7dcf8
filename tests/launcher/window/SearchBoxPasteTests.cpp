#include <doctest/doctest.h>

#include <windows.h>

#include <functional>
#include <string>

#include "ClipboardText.h"
#include "MainWindowFixture.h"
#include "RichEditUI.h"

// A huge clipboard pasted into the launcher's search box, by every key that pastes: the box
// keeps its limit, and takes what Ctrl+V gives.

using namespace SkinUI;

namespace {

const int kSearchBoxLimit = 0x7FFF;

void HoldKey(UINT key, bool down)
{
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[key] = down ? 0x80 : 0;
    SetKeyboardState(keys);
}

}  // namespace

TEST_CASE("the search box cuts a huge paste to its limit, whichever key pastes")
{
    struct Way
    {
        const char* name;
        std::function<void(MainWindowFixture&)> paste;
    };
    const Way ways[] = {
        {"Ctrl+V", [](MainWindowFixture& f) { f.CtrlKey('V'); }},
        {"Ctrl+Shift+V",
         [](MainWindowFixture& f) {
             HoldKey(VK_SHIFT, true);
             f.CtrlKey('V');
             HoldKey(VK_SHIFT, false);
         }},
        {"Shift+Insert",
         [](MainWindowFixture& f) {
             HoldKey(VK_SHIFT, true);
             f.Key(VK_INSERT);
             HoldKey(VK_SHIFT, false);
         }},
    };
    const std::wstring clipboard = SkinTest::CyclingLetters(100000);
    for (const Way& way : ways) {
        const std::string wayName = way.name;
        CAPTURE(wayName);
        MainWindowFixture f;
        CRichEditUI* box = f.Window()->GetMiniSearchEdit();
        REQUIRE(box->IsFocused());
        REQUIRE(SkinTest::PutTextOnClipboard(f.Handle(), clipboard));
        way.paste(f);
        CHECK(box->GetTextLength() == kSearchBoxLimit);
        // Compared without printing them all.
        const bool first = std::wstring(box->GetText().GetData()) == clipboard.substr(0, kSearchBoxLimit);
        CHECK(first);
        // One undo step takes the paste back out, as after Ctrl+V.
        CHECK(box->Undo());
        CHECK(box->GetTextLength() == 0);
    }
}
