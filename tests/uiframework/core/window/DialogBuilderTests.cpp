// Dialog builder: skins read from markup text, a folder and a zip into a window's manager;
// declarations, window attributes and their case rules, the control tree, includes and
// broken skins.
#include <doctest/doctest.h>

#include "ControlUI.h"
#include "DialogBuilder.h"
#include "PaintManagerUI.h"
#include "ResourceManager.h"
#include "TestWindow.h"
#include "WindowSkinSupport.h"

#include <memory>
#include <vector>
#include <string>

using namespace SkinUI;
using namespace WindowTest;

namespace {

// The main skin. It has mixed-case window attribute names, a Font without id, Font and Image
// declared inside a layout, and a Default list for Control. It also has three element names the
// factory does not know, an included file repeated three times, and unknown attributes.
const wchar_t kMainSkin[] = LR"(<?xml version="1.0" encoding="utf-8"?>
<Window SIZE="300,200" sizebox="4,4,4,4" caption="0,0,0,30" roundcorner="6,6" mininfo="120,80" maxinfo="900,700"
        Layered="true" defaultfontcolor="#FF112233" linkfontcolor="FF0000AA" showshadow="true" shadowsize="5"
        shadowsharpness="99" tooltiphovertime="250" unknownwindowattribute="1">
  <Font id="0" name="Arial" size="12" default="true" />
  <Font name="NoId" size="20" default="true" />
  <Font id="3" name="Courier New" size="15" bold="true" />
  <Image name="missing.png" />
  <Default name="Control" value="bkcolor=&quot;#FF00FF00&quot; width=&quot;50&quot;" />
  <VerticalLayout name="root" bkcolor="#FFFFFFFF">
    <HorizontalLayout name="bar" height="30">
      <Font id="7" name="Ignored" size="30" />
      <Image name="ignored.png" />
      <Control name="gap" />
      <Gadget name="gadget" width="20" />
      <FakeButton name="fake" width="20" />
    </HorizontalLayout>
    <Include source="row.xml" count="3" />
    <Probe name="probe" padding="1,1,1,1"><Control name="a" /><Control name="b" /></Probe>
    <Control name="tail" bkcolor="#FF0000FF" Width="10" unknownattribute="x" />
  </VerticalLayout>
</Window>
)";

// One control named "row"; included with count 3, it gives the root's children 1 to 3.
const wchar_t kRowSkin[] = LR"(<Rows><Control name="row" height="10" /></Rows>)";

// The sizebox and caption as the skin writes them, compared with the manager's values through
// EqualRect.
const RECT kSizeBox = {4, 4, 4, 4};
const RECT kCaption = {0, 0, 0, 30};

// Checks the tree and the manager after the main skin was built into it.
void CheckMainSkin(CControlUI* root, CPaintManagerUI& manager, const RecordingCallback& callback)
{
    // Shared by the folder and zip tests, so both sources must give the same tree and manager
    // state.
    REQUIRE(root != NULL);
    CHECK(root->GetName() == L"root");
    CHECK(std::wstring(root->GetClass()) == L"VerticalLayoutUI");
    CHECK(root->GetBkColor() == 0xFFFFFFFF);
    // bar, three included rows, probe, tail
    REQUIRE(ChildCount(root) == 6);
    CControlUI* bar = ChildAt(root, 0);
    CHECK(bar->GetName() == L"bar");
    // A name the factory does not know is offered to the callback as written, and skipped
    // when the callback makes nothing either.
    REQUIRE(ChildCount(bar) == 2);
    CHECK(ChildAt(bar, 0)->GetName() == L"gap");
    CHECK(ChildAt(bar, 1)->GetName() == L"fake");
    // Unknown names are offered in document order, each once. Known names such as Control and
    // VerticalLayout are not offered.
    CHECK(callback.asked == std::vector<std::wstring>{L"Gadget", L"FakeButton", L"Probe"});
    for (int i = 1; i <= 3; ++i)
        CHECK(ChildAt(root, i)->GetName() == L"row");

    // The class's default list first, the element's own attributes after it.
    CControlUI* gap = ChildAt(bar, 0);
    // gap has no attributes of its own, so its green and its width of 50 come from the Default
    // list. tail's own bkcolor and "Width" override both.
    CHECK(gap->GetBkColor() == 0xFF00FF00);
    CHECK(gap->GetFixedWidth() == 50);
    CControlUI* tail = ChildAt(root, 5);
    CHECK(tail->GetBkColor() == 0xFF0000FF);
    CHECK(tail->GetFixedWidth() == 10);

    // Children are created and attached before the parent's own attributes are set.
    ProbeContainer* probe = dynamic_cast<ProbeContainer*>(ChildAt(root, 4));
    REQUIRE(probe != NULL);
    CHECK(probe->GetName() == L"probe");
    // The container records its child count each time an attribute is set. Every record being 2
    // means a and b were attached before name and padding were applied.
    REQUIRE(!probe->childCountsAtAttributes.empty());
    for (int count : probe->childCountsAtAttributes)
        CHECK(count == 2);

    // Declarations of the root level only.
    CHECK(manager.GetDefaultFontInfo()->faceName == L"Arial");
    CHECK(manager.GetFontInfoById(3)->faceName == L"Courier New");
    CHECK(manager.GetFontInfoById(3)->bold);
    // Font 7 and ignored.png, declared inside bar, are not registered with the manager.
    CHECK(manager.GetFontInfoById(7)->faceName != L"Ignored");
    CHECK(manager.FindImage(L"ignored.png") == NULL);

    // Window attributes: names in any case, except the exact-case ones.
    CHECK(manager.GetInitialSize().cx == 300);
    CHECK(manager.GetInitialSize().cy == 200);
    const RECT sizeBox = manager.GetSizeBox();
    const RECT caption = manager.GetCaptionRect();
    CHECK(EqualRect(&sizeBox, &kSizeBox));
    CHECK(EqualRect(&caption, &kCaption));
    CHECK(manager.GetRoundCorner().cx == 6);
    CHECK(manager.GetMinTrackSize().cx == 120);
    CHECK(manager.GetMaxTrackSize().cy == 700);
    // "Layered" with a capital L does not make the window layered.
    CHECK_FALSE(manager.IsLayered());
    // Colours parse with or without a leading '#'.
    CHECK(manager.GetDefaultTextColor() == 0xFF112233);
    CHECK(manager.GetLinkTextColor() == 0xFF0000AA);
    CHECK(manager.GetHoverTime() == 250);
    CHECK(manager.GetShadow()->IsShowShadow());
    CHECK(manager.GetShadow()->GetSize() == 5);
    CHECK(manager.GetShadow()->GetSharpness() == 5);  // 99 is refused
}

}  // namespace

TEST_CASE("a skin from a folder builds the tree, names, sizes and colours as written")
{
    SkinFolder folder(L"builder_folder");
    // The builder receives only file names. skin.xml and the row.xml it includes are both read
    // from this folder.
    folder.Write(L"skin.xml", kMainSkin);
    folder.Write(L"row.xml", kRowSkin);
    SkinTest::TestWindow window;
    RecordingCallback callback;
    CDialogBuilder builder;
    // NULL for the resource type, since the source is a file name here.
    CControlUI* root = builder.BuildFromXml(L"skin.xml", NULL, &callback, &window.Manager());
    CheckMainSkin(root, window.Manager(), callback);
    window.Attach(root);
    // After attaching, the manager finds the built controls by the names the skin gave them.
    CHECK(window.Manager().FindControlByName(L"tail") == ChildAt(root, 5));
}

TEST_CASE("the same skin from a zip made at test time")
{
    SkinFolder folder(L"builder_zip");
    // Both files are packed into a zip made during the test under the same names, so CheckMainSkin
    // must pass unchanged.
    folder.UseZip(L"skin.zip", {{"skin.xml", kMainSkin}, {"row.xml", kRowSkin}});
    SkinTest::TestWindow window;
    RecordingCallback callback;
    CDialogBuilder builder;
    CControlUI* root = builder.BuildFromXml(L"skin.xml", NULL, &callback, &window.Manager());
    CheckMainSkin(root, window.Manager(), callback);
    window.Attach(root);

    // An item the zip does not hold is a clear failure.
    CDialogBuilder missing;
    // A name the zip does not hold gives NULL and a non-empty error.
    CHECK(missing.BuildFromXml(L"nothere.xml", NULL, NULL, &window.Manager()) == NULL);
    CHECK(std::wstring(missing.GetError()).size() > 0);
}

TEST_CASE("font sizes from the skin are scaled once: a 12-pixel default font at 150 % is 18 pixels")
{
    SkinTest::TestWindow window;
    // 144 DPI is 150 % of 96, which the REQUIRE confirms before anything is built.
    window.Manager().GetDPIScaler()->SetDPI(144);
    REQUIRE(window.Manager().GetDPIScaler()->GetScale() == 150);
    CDialogBuilder builder;
    CControlUI* root = builder.BuildFromXml(
        LR"(<Window size="200,100"><Font id="1" name="Arial" size="12" default="true" /><Control /></Window>)", NULL,
        NULL, &window.Manager());
    REQUIRE(root != NULL);
    FontInfo* defaultFont = window.Manager().GetDefaultFontInfo();
    // The stored size keeps the skin's 12. The created font handles are 12 × 150 / 100 = 18 high,
    // so the scale is applied once.
    CHECK(defaultFont->size == 12);
    CHECK(FontHeight(defaultFont->font) == -18);
    CHECK(FontHeight(window.Manager().GetFontHandleById(1)) == -18);
    // The window's size is scaled when the skin is built.
    CHECK(window.Manager().GetInitialSize().cx == 300);
    CHECK(window.Manager().GetInitialSize().cy == 150);
    window.Attach(root);
}

TEST_CASE("exact-case window attributes")
{
    struct Case
    {
        const wchar_t* markup;
        bool layered;
    };
    // Only the lower-case names "layered" and "bktrans" take effect. bktrans="TRUE" works, so the
    // exact-case rule covers names, not values.
    const Case cases[] = {
        {LR"(<Window layered="true"><Control /></Window>)", true},
        {LR"(<Window Layered="true"><Control /></Window>)", false},
        {LR"(<Window bktrans="TRUE"><Control /></Window>)", true},
        {LR"(<Window BkTrans="true"><Control /></Window>)", false},
    };
    for (const Case& c : cases) {
        CAPTURE(std::wstring(c.markup));
        SkinTest::TestWindow window;
        CDialogBuilder builder;
        std::unique_ptr<CControlUI> root(builder.BuildFromXml(c.markup, NULL, NULL, &window.Manager()));
        REQUIRE(root != nullptr);
        CHECK(window.Manager().IsLayered() == c.layered);
    }
    SkinTest::TestWindow window;
    CDialogBuilder builder;
    std::unique_ptr<CControlUI> root(
        builder.BuildFromXml(LR"(<Window layeredopacity="90"><Control /></Window>)", NULL, NULL, &window.Manager()));
    // The lower-case "layeredopacity" sets 90.
    CHECK(window.Manager().GetOpacity() == 90);
    CDialogBuilder upper;
    std::unique_ptr<CControlUI> other(
        upper.BuildFromXml(LR"(<Window LayeredOpacity="40"><Control /></Window>)", NULL, NULL, &window.Manager()));
    // A second build into the same manager with "LayeredOpacity" leaves 90, so that spelling is
    // not read.
    CHECK(window.Manager().GetOpacity() == 90);
}

TEST_CASE("a root not named Window sets no window attributes; a Font without id adds nothing")
{
    SkinTest::TestWindow window;
    // The face name before the build, to show the Dialog skin's Font did not change it.
    const CUIString before = window.Manager().GetDefaultFontInfo()->faceName;
    CDialogBuilder builder;
    std::unique_ptr<CControlUI> root(builder.BuildFromXml(
        LR"(<Dialog size="333,222"><Font name="Courier New" size="30" default="true" /><Control /></Dialog>)", NULL,
        NULL, &window.Manager()));
    REQUIRE(root != nullptr);
    // The root is not named Window, so size is not applied and the initial width stays 0.
    CHECK(window.Manager().GetInitialSize().cx == 0);
    CHECK(window.Manager().GetDefaultFontInfo()->faceName == before);
}

TEST_CASE("the first top-level control is the result; without a manager nothing is declared")
{
    CDialogBuilder builder;
    std::unique_ptr<CControlUI> root(
        builder.BuildFromXml(LR"(<Window><VerticalLayout name="first" /><Control name="second" /></Window>)"));
    REQUIRE(root != nullptr);
    CHECK(std::wstring(root->GetClass()) == L"VerticalLayoutUI");
    CHECK(root->GetName().IsEmpty());  // attributes are set only with a manager

    // Given a parent, every top-level control joins it.
    std::unique_ptr<CContainerUI> parent(new CContainerUI);
    SkinTest::TestWindow window;
    CDialogBuilder into;
    // The root element's name is not checked here. Both controls join the parent in order, and the
    // first is returned.
    CControlUI* first = into.BuildFromXml(LR"(<X><Control name="one" /><Control name="two" /></X>)", NULL, NULL,
                                          &window.Manager(), parent.get());
    CHECK(first->GetName() == L"one");
    CHECK(first == parent->GetChildAt(0));
    CHECK(parent->GetChildCount() == 2);
}

TEST_CASE("a child its container refuses is destroyed and the build goes on")
{
    SkinTest::TestWindow window;
    RecordingCallback callback;
    CDialogBuilder builder;
    // Picky refuses FakeButton children. The refused ones are destroyed and the two Controls stay
    // in document order.
    CControlUI* root =
        builder.BuildFromXml(LR"(<Window><Picky name="picky"><FakeButton name="refused" />)"
                             LR"(<Control name="one" /><FakeButton /><Control name="two" /></Picky></Window>)",
                             NULL, &callback, &window.Manager());
    REQUIRE(root != NULL);
    CHECK(root->GetName() == L"picky");
    REQUIRE(ChildCount(root) == 2);
    CHECK(ChildAt(root, 0)->GetName() == L"one");
    CHECK(ChildAt(root, 1)->GetName() == L"two");
    window.Attach(root);
}

TEST_CASE("broken skins fail clearly or leave the broken part out")
{
    SkinFolder folder(L"builder_broken");
    folder.Write(L"loop.xml", LR"(<Window><Control name="before" /><Include source="loop.xml" /></Window>)");
    folder.Write(L"fan.xml", LR"(<Fan><Include source="mid.xml" count="20" /></Fan>)");
    folder.Write(L"mid.xml", LR"(<Mid><Include source="leaf.xml" count="20" /></Mid>)");
    folder.Write(L"leaf.xml", LR"(<Leaf />)");
    folder.Write(L"bad.xml", LR"(<Window><Control></Window>)");
    folder.Write(L"outer.xml", LR"(<Window><VerticalLayout><Include source="nothere.xml" /><Control name="kept" />)"
                               LR"(</VerticalLayout></Window>)");
    SkinTest::TestWindow window;

    struct Case
    {
        const wchar_t* source;
        const wchar_t* errorPart;
    };
    // loop.xml includes itself, and fan.xml expands 20 × 20 = 400 leaves. bad.xml never closes its
    // Control, nothing.xml does not exist, and a Control holding a child is refused. An empty
    // errorPart matches any error, since find of "" is 0.
    const Case failures[] = {
        {L"loop.xml", L"nested too deeply"},
        {L"fan.xml", L"too many"},
        {L"bad.xml", L""},
        {L"nothere.xml", L""},
        {LR"(<Window><Control><Control /></Control></Window>)", L"holds no children"},
        {L"", L""},
    };
    for (const Case& c : failures) {
        CAPTURE(SkinTest::ToUtf8(c.source));
        CDialogBuilder builder;
        CHECK(builder.BuildFromXml(c.source, NULL, NULL, &window.Manager()) == NULL);
        // A NULL error counts as empty, so the CHECK below fails instead of crashing.
        const std::wstring error = builder.GetError() != NULL ? builder.GetError() : L"";
        CHECK_FALSE(error.empty());
        CHECK(error.find(c.errorPart) != std::wstring::npos);
    }
    CDialogBuilder none;
    // A NULL source and a resource id with type "XML" that yields nothing both give NULL.
    CHECK(none.BuildFromXml(NULL) == NULL);
    CHECK(none.BuildFromXml(MAKEINTRESOURCEW(999), L"XML") == NULL);

    // An include that yields nothing and an image that is not there leave the rest.
    CDialogBuilder builder;
    // The missing include inside the VerticalLayout is dropped, and "kept" remains its only child.
    CControlUI* root = builder.BuildFromXml(L"outer.xml", NULL, NULL, &window.Manager());
    REQUIRE(root != NULL);
    REQUIRE(ChildCount(root) == 1);
    CHECK(ChildAt(root, 0)->GetName() == L"kept");
    // A missing background image does not stop attaching or painting, and the control is still
    // found afterwards.
    ChildAt(root, 0)->SetAttribute(L"bkimage", L"nothere.png");
    window.Attach(root);
    window.Repaint();
    CHECK(window.Manager().FindControlByName(L"kept") != NULL);
}

TEST_CASE("a skin that builds nothing says which element or include it could not use")
{
    SkinFolder folder(L"builder_reasons");
    folder.Write(L"empty.xml", LR"(<UI />)");
    folder.Write(L"unknown.xml", LR"(<Rows><Frobnicator /></Rows>)");
    folder.Write(L"bad.xml", LR"(<Rows><Control></Rows>)");
    struct Case
    {
        const wchar_t* source;
        bool withPicky;  // built into a container that refuses button-like children
        std::vector<std::wstring> errorParts;
    };
    // Each of these builds nothing. The error names the unusable element in angle brackets or the
    // include's source. An include failing for an inner reason names both, as with "empty.xml" and
    // "<UI>".
    const Case cases[] = {
        {LR"(<Frobnicator />)", false, {L"<Frobnicator>"}},
        {LR"(<UI />)", false, {L"<UI>"}},
        {LR"(<Window><Font id="1" name="Arial" /><Image name="a.png" /></Window>)", false, {L"<Window>"}},
        {LR"(<Window><Frobnicator><Control /></Frobnicator></Window>)", false, {L"<Frobnicator>"}},
        {LR"(<Window><Frobnicator /><Gizmo /></Window>)", false, {L"<Frobnicator>"}},
        {LR"(<Window><Include source="nothere.xml" /></Window>)", false, {L"nothere.xml"}},
        {LR"(<Window><Include source="empty.xml" /></Window>)", false, {L"empty.xml", L"<UI>"}},
        {LR"(<Window><Include source="unknown.xml" count="2" /></Window>)", false, {L"unknown.xml", L"<Frobnicator>"}},
        {LR"(<Window><Include source="bad.xml" /></Window>)", false, {L"bad.xml"}},
        {LR"(<Window><Include count="2" /></Window>)", false, {L"<Include>"}},
        {LR"(<Window><Include source="unknown.xml" count="0" /></Window>)", false, {L"unknown.xml"}},
        {LR"(<Window><FakeButton /></Window>)", true, {L"<FakeButton>"}},
    };
    SkinTest::TestWindow window;
    for (const Case& c : cases) {
        CAPTURE(SkinTest::ToUtf8(c.source));
        RecordingCallback callback;
        // A new Picky for each case, passed only where withPicky is set. Then the callback's
        // FakeButton is refused, and nothing is built.
        PickyContainer picky;
        CDialogBuilder builder;
        CHECK(builder.BuildFromXml(c.source, NULL, &callback, &window.Manager(), c.withPicky ? &picky : NULL) == NULL);
        const std::wstring error = builder.GetError() != NULL ? builder.GetError() : L"";
        CAPTURE(SkinTest::ToUtf8(error));
        for (const std::wstring& part : c.errorParts)
            CHECK(error.find(part) != std::wstring::npos);
    }
    // A builder used again reports the build at hand, not an earlier one.
    CDialogBuilder builder;
    // The first build fails; the second on the same builder succeeds.
    CHECK(builder.BuildFromXml(LR"(<Frobnicator />)", NULL, NULL, &window.Manager()) == NULL);
    std::unique_ptr<CControlUI> built(
        builder.BuildFromXml(LR"(<Window><Control /></Window>)", NULL, NULL, &window.Manager()));
    CHECK(built != nullptr);
    CHECK(builder.BuildFromXml(LR"(<UI />)", NULL, NULL, &window.Manager()) == NULL);
    // The third failure reports "<UI>", its own element.
    CHECK(std::wstring(builder.GetError()).find(L"<UI>") != std::wstring::npos);
    // BuildFromMarkup builds from markup already loaded into the builder, here through GetMarkup,
    // and its error names that markup's element.
    CHECK(builder.GetMarkup()->LoadFromText(LR"(<Gizmo />)"));
    CHECK(builder.BuildFromMarkup(NULL, &window.Manager()) == NULL);
    CHECK(std::wstring(builder.GetError()).find(L"<Gizmo>") != std::wstring::npos);
}

TEST_CASE("markup ids of the resource index name the skin file")
{
    SkinFolder folder(L"builder_index");
    folder.Write(L"real.xml", LR"(<Window><Control name="indexed" /></Window>)");
    // The index maps the id "mainskin" to real.xml, so BuildFromXml finds the file through that
    // id.
    REQUIRE(CResourceManager::GetInstance().LoadIndex(LR"(<Res><Xml id="mainskin" path="real.xml" /></Res>)"));
    SkinTest::TestWindow window;
    CDialogBuilder builder;
    std::unique_ptr<CControlUI> root(builder.BuildFromXml(L"mainskin", NULL, NULL, &window.Manager()));
    REQUIRE(root != nullptr);
    CHECK(root->GetName() == L"indexed");
}

TEST_CASE("a skin from resources: the root by id, its includes by decimal id of the same type")
{
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(NULL, self, MAX_PATH);
    const std::wstring folder = SkinTest::MakeScratchFolder(L"builder_resource");
    const std::wstring copy = folder + L"skinres.dll";
    // A copy of the running program receives the test resources, leaving the running file
    // untouched.
    REQUIRE(CopyFileW(self, copy.c_str(), FALSE));
    const std::string skin = SkinTest::ToUtf8(LR"(<Window size="90,60"><VerticalLayout name="root">)"
                                              LR"(<Include source="131" count="2" /></VerticalLayout></Window>)");
    const std::string row = SkinTest::ToUtf8(LR"(<Rows><Control name="row" /></Rows>)");
    HANDLE update = BeginUpdateResourceW(copy.c_str(), FALSE);
    REQUIRE(update != NULL);
    const WORD neutral = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);
    // Resources 130 and 131 of type SKIN hold the root skin and the row, stored as UTF-8.
    REQUIRE(UpdateResourceW(update, L"SKIN", MAKEINTRESOURCEW(130), neutral, const_cast<char*>(skin.data()),
                            static_cast<DWORD>(skin.size())));
    REQUIRE(UpdateResourceW(update, L"SKIN", MAKEINTRESOURCEW(131), neutral, const_cast<char*>(row.data()),
                            static_cast<DWORD>(row.size())));
    REQUIRE(EndUpdateResourceW(update, FALSE));
    // Loaded as a data file only, then set as the module skins are read from.
    HMODULE module = LoadLibraryExW(copy.c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
    REQUIRE(module != NULL);
    CPaintManagerUI::SetResourceModule(module);

    SkinTest::TestWindow window;
    CDialogBuilder builder;
    CControlUI* root = builder.BuildFromXml(MAKEINTRESOURCEW(130), L"SKIN", NULL, &window.Manager());
    REQUIRE(root != NULL);
    CHECK(root->GetName() == L"root");
    // The include's source "131" is read as a decimal id of type SKIN, and count="2" gives two
    // rows.
    REQUIRE(ChildCount(root) == 2);
    CHECK(ChildAt(root, 1)->GetName() == L"row");
    CHECK(window.Manager().GetInitialSize().cx == 90);
    window.Attach(root);

    CDialogBuilder wrongType;
    // The same id under type "XML", or with no type, builds nothing.
    CHECK(wrongType.BuildFromXml(MAKEINTRESOURCEW(130), L"XML", NULL, &window.Manager()) == NULL);
    CDialogBuilder noType;
    CHECK(noType.BuildFromXml(MAKEINTRESOURCEW(130), NULL, NULL, &window.Manager()) == NULL);

    // The resource module is cleared before FreeLibrary, so the framework holds no handle to the
    // freed module.
    CPaintManagerUI::SetResourceModule(NULL);
    FreeLibrary(module);
    DeleteFileW(copy.c_str());
}

TEST_CASE("mutated skins build or fail, and never fault")
{
    SkinFolder folder(L"builder_mutated");
    folder.Write(L"row.xml", kRowSkin);
    const std::wstring original = kMainSkin;
    // Characters that break markup syntax, one of which replaces a single character per noise
    // edit.
    const wchar_t kNoise[] = L"<>/=\"'&#;x0 -9,";
    // A fixed seed gives the same 300 skins every run, so the CAPTURE of the round identifies a
    // failure.
    unsigned int seed = 12345;
    auto next = [&seed](unsigned int range) {
        // A linear congruential step. Bits above the lowest 8 are reduced into the range.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % range;
    };
    int built = 0;
    for (int round = 0; round < 300; ++round) {
        std::wstring skin = original;
        // One to six edits per round. Each erases up to 12 characters, copies up to 24 from one
        // place to another, or overwrites one character with noise.
        const unsigned int edits = 1 + next(6);
        for (unsigned int e = 0; e < edits && !skin.empty(); ++e) {
            const size_t at = next(static_cast<unsigned int>(skin.size()));
            switch (next(3)) {
            case 0:
                skin.erase(at, 1 + next(12));
                break;
            case 1:
                skin.insert(at, skin.substr(next(static_cast<unsigned int>(skin.size())), 1 + next(24)));
                break;
            default:
                // The count minus one leaves out the terminating null, so noise never writes L'\0'
                // into the skin.
                skin[at] = kNoise[next(sizeof(kNoise) / sizeof(kNoise[0]) - 1)];
                break;
            }
        }
        CAPTURE(round);
        SkinTest::TestWindow window;
        RecordingCallback callback;
        CDialogBuilder builder;
        CControlUI* root = builder.BuildFromXml(skin.c_str(), NULL, &callback, &window.Manager());
        // A failed build must come with a non-empty error.
        if (root == NULL) {
            // Every failure says why.
            REQUIRE(builder.GetError() != NULL);
            CHECK(builder.GetError()[0] != L'\0');
            continue;
        }
        ++built;
        // A tree that did build is attached too, so attaching runs on mutated trees as well.
        window.Attach(root);
    }
    // At least one of the 300 mutated skins must still build.
    CHECK(built > 0);
}

TEST_CASE("controls built into a container already in a window stay attached to it")
{
    SkinTest::TestWindow window;
    CContainerUI* host = new CContainerUI;
    host->SetName(L"host");
    // The host joins the window before anything is built into it.
    window.Attach(host);
    CDialogBuilder builder;
    CControlUI* added = builder.BuildFromXml(LR"(<X><VerticalLayout name="panel"><Control name="inner" />)"
                                             LR"(</VerticalLayout></X>)",
                                             NULL, NULL, &window.Manager(), host);
    REQUIRE(added != NULL);
    // The panel gets the window's manager and the host as parent. The check below repeats this for
    // its inner child, which also takes the manager and has the panel as parent.
    CHECK(added->GetManager() == &window.Manager());
    CHECK(added->GetParent() == host);
    CControlUI* inner = ChildAt(added, 0);
    REQUIRE(inner != NULL);
    CHECK(inner->GetManager() == &window.Manager());
    CHECK(inner->GetParent() == added);
    window.Repaint();
}
