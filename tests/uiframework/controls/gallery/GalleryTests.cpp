// The control gallery: tests/gallery/gallery.xml built in a real window as tall as its rows,
// every named element of it checked to be the control its tag makes, and its picture saved
// as a PNG when LUMORO_GALLERY_PNG names a file (scripts/gallery-screenshot does that for
// the README).
#include <doctest/doctest.h>

#include <zlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CheckBoxUI.h"
#include "ColorPaletteUI.h"
#include "ComboBoxUI.h"
#include "ContainerUI.h"
#include "ControlFactory.h"
#include "DialogBuilder.h"
#include "IPAddressExUI.h"
#include "ListExUI.h"
#include "ListTextExtElementUI.h"
#include "RollTextUI.h"
#include "TabLayoutUI.h"
#include "TestWindow.h"
#include "TileLayoutUI.h"
#include "TreeNodeUI.h"
#include "TreeViewUI.h"
#include "XmlNode.h"

using namespace SkinUI;
using namespace SkinTest;

namespace {

// The gallery folder, with Windows separators (the build names it with forward ones).
std::wstring GalleryFolder()
{
    std::wstring folder = LUMORO_GALLERY_DIR;
    for (wchar_t& ch : folder)
        if (ch == L'/')
            ch = L'\\';
    return folder;
}

void PutBigEndian(std::string& out, DWORD value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

void PutChunk(std::string& out, const char* kind, const std::string& data)
{
    PutBigEndian(out, static_cast<DWORD>(data.size()));
    const std::string body = std::string(kind, 4) + data;
    out += body;
    PutBigEndian(out, crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
}

// An opaque RGB PNG of the picture.
std::string EncodePng(const Pixels& pixels)
{
    std::string rows;
    rows.reserve(static_cast<size_t>(pixels.height) * (pixels.width * 3 + 1));
    for (int y = 0; y < pixels.height; ++y) {
        rows += '\0';
        for (int x = 0; x < pixels.width; ++x) {
            const DWORD rgb = pixels.Rgb(x, y);
            rows += static_cast<char>((rgb >> 16) & 0xFF);
            rows += static_cast<char>((rgb >> 8) & 0xFF);
            rows += static_cast<char>(rgb & 0xFF);
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(&packed[0]), &packedSize, reinterpret_cast<const Bytef*>(rows.data()),
              static_cast<uLong>(rows.size()), 9);
    packed.resize(packedSize);

    std::string header;
    PutBigEndian(header, static_cast<DWORD>(pixels.width));
    PutBigEndian(header, static_cast<DWORD>(pixels.height));
    header += std::string("\x08\x02\x00\x00\x00", 5);
    std::string png("\x89PNG\r\n\x1a\n", 8);
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", std::string());
    return png;
}

bool WriteFileBytes(const wchar_t* path, const std::string& bytes)
{
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, NULL);
    CloseHandle(file);
    return ok && written == bytes.size();
}

struct ControlElement
{
    std::wstring name;  // empty when the element has none
    std::wstring tag;
    // The class the tag names: "Button" is "CButtonUI".
    std::wstring className;
};

// Every element below `node` that the builder makes a control of: all but the declarations
// (fonts, styles and the like). An element whose class the factory does not know is listed
// too, so that it fails the test rather than vanish from the gallery unnoticed.
void CollectControlElements(const CXmlNode& node, std::vector<ControlElement>& elements)
{
    for (CXmlNode child = node.GetFirstChild(); child.IsValid(); child = child.GetNextSibling()) {
        if (CDialogBuilder::IsDeclaration(child.GetName()))
            continue;
        wchar_t name[128] = {0};
        child.CopyAttributeValue(L"name", name, 127);
        elements.push_back({name, child.GetName(), L"C" + std::wstring(child.GetName()) + L"UI"});
        CollectControlElements(child, elements);
    }
}

// The gallery's rows each have their own height: the window is made as tall as they are,
// so a row added to gallery.xml never falls off its bottom.
int ColumnHeight(CContainerUI* column)
{
    const RECT inset = column->GetInset();
    int height = inset.top + inset.bottom;
    for (int i = 0; i < column->GetChildCount(); ++i)
        height += column->GetChildAt(i)->GetFixedHeight() + (i > 0 ? column->GetChildPadding() : 0);
    return height;
}

// The width the widest row's fixed-width cells and gaps take, with the column's margins: the
// window is made at least that wide, so no row is cut at its right edge. Cells without a
// width of their own take what is left and count for nothing here.
int ColumnWidth(CContainerUI* column)
{
    int widest = 0;
    for (int row = 0; row < column->GetChildCount(); ++row) {
        CContainerUI* cells = static_cast<CContainerUI*>(column->GetChildAt(row)->GetInterface(L"Container"));
        if (cells == NULL || cells->GetInterface(L"HorizontalLayout") == NULL)
            continue;
        const RECT inset = cells->GetInset();
        int width = inset.left + inset.right;
        for (int cell = 0; cell < cells->GetChildCount(); ++cell)
            width += cells->GetChildAt(cell)->GetFixedWidth() + (cell > 0 ? cells->GetChildPadding() : 0);
        widest = std::max(widest, width);
    }
    const RECT inset = column->GetInset();
    return widest + inset.left + inset.right;
}

std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

}  // namespace

TEST_CASE("the gallery skin builds one of each control and paints them")
{
    const std::wstring previousFolder = CPaintManagerUI::GetSkinFolder().GetData();
    CPaintManagerUI::CloseSkinZip();
    CPaintManagerUI::SetSkinFolder(GalleryFolder().c_str());

    TestWindow window;
    CDialogBuilder builder;
    CControlUI* root = builder.BuildFromXml(L"gallery.xml", NULL, NULL, &window.Manager());
    REQUIRE(root != NULL);
    CPaintManagerUI& manager = window.Manager();
    // The width is the skin's, or the widest row's where that is wider; the height is the rows'.
    CContainerUI* column = static_cast<CContainerUI*>(root->GetInterface(L"Container"));
    REQUIRE(column != NULL);
    const int width = std::max<int>(manager.GetInitialSize().cx, ColumnWidth(column));
    const int height = ColumnHeight(column);
    SetWindowPos(window.Handle(), NULL, 0, 0, width, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    window.Attach(root);
    const RECT inset = column->GetInset();
    CHECK(column->GetChildAt(column->GetChildCount() - 1)->GetPos().bottom == height - inset.bottom);
    // Every row whole inside the window's margins.
    for (int row = 0; row < column->GetChildCount(); ++row) {
        CContainerUI* cells = static_cast<CContainerUI*>(column->GetChildAt(row)->GetInterface(L"Container"));
        for (int cell = 0; cells != NULL && cell < cells->GetChildCount(); ++cell) {
            CAPTURE(row);
            CAPTURE(cell);
            CHECK(cells->GetChildAt(cell)->GetPos().right <= column->GetPos().right - inset.right);
        }
    }

    std::vector<ControlElement> elements;
    CollectControlElements(builder.GetMarkup()->GetRoot(), elements);
    REQUIRE(!elements.empty());
    for (const ControlElement& element : elements) {
        CAPTURE(Narrow(element.name));
        CAPTURE(Narrow(element.tag));
        CControlUI* made = CControlFactory::Instance().CreateByName(element.className.c_str());
        REQUIRE_MESSAGE(made != NULL, "the factory makes no control of this element");
        const std::wstring madeClass = made->GetClass();
        delete made;
        if (element.name.empty())
            continue;
        CControlUI* control = manager.FindControlByName(element.name.c_str());
        REQUIRE(control != NULL);
        CHECK(std::wstring(control->GetClass()) == madeClass);
        CHECK(control->GetWidth() > 0);
    }
    CTabLayoutUI* tabs = static_cast<CTabLayoutUI*>(manager.FindControlByName(L"gallery_tabs"));
    CHECK(tabs->GetCurrentIndex() == 0);
    CTileLayoutUI* tiles = static_cast<CTileLayoutUI*>(manager.FindControlByName(L"gallery_tiles"));
    CHECK(tiles->GetColumns() == 4);
    CContainerUI* child = static_cast<CContainerUI*>(manager.FindControlByName(L"gallery_child"));
    CHECK(child->GetChildCount() == 1);

    CHECK(manager.FindControlByName(L"gallery_progress")->GetText() == L"60%");
    CHECK(manager.FindControlByName(L"gallery_combo")->GetText() == L"Combo: first");
    CTreeViewUI* tree = static_cast<CTreeViewUI*>(manager.FindControlByName(L"gallery_tree"));
    CHECK(tree->GetChildCount() == 4);
    CHECK(tree->IsFolderButtonVisible());
    // The nodes that hold children show their folder buttons' pictures.
    for (int row = 0; row < 2; ++row) {
        CTreeNodeUI* node = static_cast<CTreeNodeUI*>(tree->GetChildAt(row)->GetInterface(L"TreeNode"));
        REQUIRE(node != NULL);
        CHECK(node->HasChildren());
        CHECK(node->GetFolderButton()->IsVisible());
        CHECK(std::wstring(node->GetFolderButton()->GetNormalImage().GetData()).find(L"tree_expanded.png") !=
              std::wstring::npos);
    }
    // Extended-list rows take their column texts from code, not from markup.
    CListExUI* listEx = static_cast<CListExUI*>(manager.FindControlByName(L"gallery_listex"));
    REQUIRE(listEx->GetChildCount() == 3);
    const wchar_t* cells[3][3] = {
        {L"Extended list", L"Blue", L"12"}, {L"Edit in place", L"Green", L"7"}, {L"Choose a colour", L"Red", L"3"}};
    CHECK(listEx->IsColumnCheckable(0));
    for (int row = 0; row < 3; ++row) {
        CListTextExtElementUI* element = static_cast<CListTextExtElementUI*>(listEx->GetChildAt(row));
        for (int column = 0; column < 3; ++column)
            element->SetColumnText(column, cells[row][column]);
        // Two of three rows checked: both pictures show, and the header's box stays clear.
        element->SetCheck(row != 1);
    }
    // The drawn address control takes its value from code, as an application sets it.
    CIPAddressExUI* address = static_cast<CIPAddressExUI*>(manager.FindControlByName(L"gallery_ipex"));
    address->SetIP(0x0A000001);
    CHECK(address->GetText() == L"10.0.0.1");
    CHECK(std::wstring(static_cast<CListTextExtElementUI*>(listEx->GetChildAt(1))->GetColumnText(0)) ==
          L"Edit in place");
    // The rolling text moves a step on each paint: far enough in to be seen.
    CRollTextUI* roll = static_cast<CRollTextUI*>(manager.FindControlByName(L"gallery_roll"));
    REQUIRE(roll->BeginRoll(CRollTextUI::kRollLeft, 100, 0));
    while (roll->GetRollPosition() < roll->GetWidth() - 10)
        window.Repaint();

    // A colour picked on the palette's bar, as a user would, so that its thumb sits inside
    // the bar rather than half over its right end (the saturation a new palette starts at).
    CColorPaletteUI* palette = static_cast<CColorPaletteUI*>(manager.FindControlByName(L"gallery_palette"));
    const RECT& palettePlace = palette->GetPos();
    window.Click(palettePlace.left + (palettePlace.right - palettePlace.left) * 3 / 5,
                 palettePlace.bottom - palette->GetBarHeight() / 2);
    CHECK(palette->GetSaturation() > 100);
    CHECK(palette->GetSaturation() < 140);

    // The plain button shows its own colour in its middle.
    window.Repaint();
    CComboBoxUI* comboBox = static_cast<CComboBoxUI*>(manager.FindControlByName(L"gallery_combobox"));
    CHECK(comboBox->GetArrowWidth() == 20);
    const Pixels picture = window.Capture();
    const RECT& button = manager.FindControlByName(L"gallery_button")->GetPos();
    CHECK(picture.Rgb((button.left + button.right) / 2, button.top + 3) == 0x3A7EDE);

    wchar_t target[MAX_PATH] = {0};
    if (GetEnvironmentVariableW(L"LUMORO_GALLERY_PNG", target, MAX_PATH) > 0)
        CHECK(WriteFileBytes(target, EncodePng(picture)));

    CPaintManagerUI::SetSkinFolder(previousFolder.c_str());
}
