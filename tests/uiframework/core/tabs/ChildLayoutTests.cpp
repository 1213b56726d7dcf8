// Child layouts filled from their own skin files, including files that name themselves.
#include <doctest/doctest.h>

#include <string>

#include "ChildLayoutUI.h"
#include "DialogBuilder.h"
#include "TestWindow.h"

using namespace SkinUI;
using namespace SkinTest;

namespace {

// A scratch skin folder, the process's skin folder while it lives.
class SkinFolder
{
public:
    // The folder goes under the temp path, and a failure because it already exists is ignored. The
    // current skin folder is saved, and the skin zip is closed before the folder is switched.
    SkinFolder()
    {
        wchar_t temp[MAX_PATH] = {0};
        GetTempPathW(MAX_PATH, temp);
        m_folder = std::wstring(temp) + L"lumoro_child_layout_tests\\";
        CreateDirectoryW(m_folder.c_str(), NULL);
        m_previous = CPaintManagerUI::GetSkinFolder().GetData();
        CPaintManagerUI::CloseSkinZip();
        CPaintManagerUI::SetSkinFolder(m_folder.c_str());
    }
    // Only the folder setting is restored. The directory and its files stay on disk until the next
    // run overwrites them.
    ~SkinFolder() { CPaintManagerUI::SetSkinFolder(m_previous.c_str()); }

    void Write(const wchar_t* file, const char* markup) const
    {
        HANDLE handle =
            CreateFileW((m_folder + file).c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
        DWORD written = 0;
        WriteFile(handle, markup, static_cast<DWORD>(strlen(markup)), &written, NULL);
        CloseHandle(handle);
    }

private:
    std::wstring m_folder;
    std::wstring m_previous;
};

// Builds markup into a window and returns its root. A child layout expands when it joins
// a parent in the window, so the tests never make one the root.
CControlUI* BuildInto(TestWindow& window, const wchar_t* markup)
{
    CDialogBuilder builder;
    // The window's paint manager is passed in, so the built controls belong to that window.
    CControlUI* root = builder.BuildFromXml(markup, NULL, NULL, &window.Manager());
    REQUIRE(root != NULL);
    window.Attach(root);
    return root;
}

CChildLayoutUI* ChildLayoutNamed(TestWindow& window, const wchar_t* name)
{
    CControlUI* found = window.Manager().FindControlByName(name);
    REQUIRE(found != NULL);
    // The result is null if the named control is not a child layout.
    return static_cast<CChildLayoutUI*>(found->GetInterface(L"ChildLayout"));
}

// How many child layouts are nested below this one, following first children.
int NestedChildLayouts(CContainerUI* layout)
{
    int depth = 0;
    // Only first children are followed, so siblings never add to the count. The walk ends at an
    // empty container or at a first child that is not a container.
    while (layout->GetChildCount() > 0) {
        CControlUI* child = layout->GetChildAt(0);
        if (child->GetInterface(L"ChildLayout") != NULL)
            ++depth;
        // A child layout is also a container, so the walk goes on into it after counting it.
        CContainerUI* container = static_cast<CContainerUI*>(child->GetInterface(L"Container"));
        if (container == NULL)
            break;
        layout = container;
    }
    return depth;
}

}  // namespace

TEST_CASE("a child layout holds the controls of its file once it joins the window")
{
    SkinFolder skin;
    skin.Write(L"part.xml", "<Window><VerticalLayout name=\"inner\"><Control name=\"leaf\" height=\"20\"/>"
                            "</VerticalLayout></Window>");
    TestWindow window;
    BuildInto(window, L"<Window><VerticalLayout><ChildLayout name=\"child\" xmlfile=\"part.xml\"/>"
                      L"</VerticalLayout></Window>");
    CChildLayoutUI* child = ChildLayoutNamed(window, L"child");
    REQUIRE(child != NULL);
    CHECK(child->GetXmlFile() == L"part.xml");
    // The file's root Window element gives no control of its own; its VerticalLayout becomes the
    // only child.
    REQUIRE(child->GetChildCount() == 1);
    CHECK(child->GetChildAt(0)->GetName() == L"inner");
    CControlUI* leaf = window.Manager().FindControlByName(L"leaf");
    REQUIRE(leaf != NULL);
    // Controls from the file join the outer window's manager, which is why FindControlByName finds
    // them above.
    CHECK(leaf->GetManager() == &window.Manager());
    CHECK(leaf->GetPos().bottom - leaf->GetPos().top == 20);
    CHECK(std::wstring(child->GetClass()) == L"ChildLayoutUI");
}

TEST_CASE("a child layout whose file is missing or empty holds nothing")
{
    SkinFolder skin;
    skin.Write(L"empty.xml", "<Window></Window>");
    // A missing file, a file whose Window is empty and an empty xmlfile all leave the child layout
    // with no children.
    for (const wchar_t* file : {L"missing.xml", L"empty.xml", L""}) {
        // The name is narrowed one character at a time, which only reads correctly for ASCII
        // names.
        CAPTURE(std::string(file, file + wcslen(file)));
        TestWindow window;
        std::wstring markup = L"<Window><VerticalLayout><ChildLayout name=\"child\" xmlfile=\"";
        markup += file;
        markup += L"\"/></VerticalLayout></Window>";
        BuildInto(window, markup.c_str());
        CHECK(ChildLayoutNamed(window, L"child")->GetChildCount() == 0);
    }
}

TEST_CASE("a file already being expanded further up is refused, so a skin naming itself ends")
{
    SkinFolder skin;
    // The file names itself as "SELF.xml". The test expects this to count as a repeat, so file
    // names are compared without regard to case.
    skin.Write(L"self.xml", "<Window><ChildLayout name=\"again\" xmlfile=\"SELF.xml\"/></Window>");
    skin.Write(L"a.xml", "<Window><ChildLayout xmlfile=\"b.xml\"/></Window>");
    skin.Write(L"b.xml", "<Window><ChildLayout xmlfile=\"a.xml\"/></Window>");
    skin.Write(L"leaf.xml", "<Window><Control name=\"leaf\"/></Window>");
    skin.Write(L"twice.xml", "<Window><HorizontalLayout><ChildLayout xmlfile=\"leaf.xml\"/>"
                             "<ChildLayout xmlfile=\"leaf.xml\"/></HorizontalLayout></Window>");

    struct Case
    {
        const char* name;
        const wchar_t* file;
        int nested;  // child layouts below the outer one
    };
    // self.xml gives 1, since the inner layout exists but stays empty. a.xml gives 2: a expands b,
    // and b's reference back to a is refused. twice.xml gives 1 because only first children are
    // counted.
    const Case cases[] = {
        {"a file that includes itself is expanded once", L"self.xml", 1},
        {"two files that include each other stop at the first repeat", L"a.xml", 2},
        {"the same file side by side is no repeat", L"twice.xml", 1},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        TestWindow window;
        std::wstring markup = L"<Window><VerticalLayout><ChildLayout name=\"outer\" xmlfile=\"";
        markup += c.file;
        markup += L"\"/></VerticalLayout></Window>";
        BuildInto(window, markup.c_str());
        CHECK(NestedChildLayouts(ChildLayoutNamed(window, L"outer")) == c.nested);
    }

    // Both copies of the side-by-side file were built.
    TestWindow window;
    BuildInto(window, L"<Window><VerticalLayout><ChildLayout name=\"outer\" xmlfile=\"twice.xml\"/>"
                      L"</VerticalLayout></Window>");
    // The child layout converts to CContainerUI* directly, so CChildLayoutUI derives from a
    // container.
    CContainerUI* outer = ChildLayoutNamed(window, L"outer");
    REQUIRE(outer->GetChildCount() == 1);
    CContainerUI* row = static_cast<CContainerUI*>(outer->GetChildAt(0)->GetInterface(L"Container"));
    REQUIRE(row != NULL);
    REQUIRE(row->GetChildCount() == 2);
    for (int i = 0; i < 2; ++i) {
        // Each copy of leaf.xml should hold its one control, which shows that the second use of
        // the same file was not refused.
        CContainerUI* copy = static_cast<CContainerUI*>(row->GetChildAt(i)->GetInterface(L"Container"));
        REQUIRE(copy != NULL);
        CHECK(copy->GetChildCount() == 1);
    }
}
