// ui_bench: what a long result list costs the framework, beside the system's list view.
//
//   ui_bench [--rows N]... [--rounds R]        (default rows 1000 and 10000, 7 rounds)
//
// A window under the display holds a list whose rows have the launcher's result-row shape
// (a container row 43 high: a 32-pixel icon column, a gap, and a name over a folder text).
// Each round measures every size in turn, ours and then the system list view, so that the
// sizes compared with each other are timed under the same load. For each N it prints the
// medians over the rounds:
//   ui rows=N add_ms=A add_us_per_row=a layout_ms=L layout_us_per_row=l paint_ms=P
//      scroll_ms=S hit_ms=H bytes_per_row=B
// add: the rows made and added into a fresh list; layout: one full placement of the list;
// paint: one screen invalidated and painted through WM_PAINT; scroll: one page down and its
// repaint; bytes: heap blocks (every heap of the process) the rows hold, per row. Then the
// same N rows in the system list view (report mode, filled with drawing off by
// LVM_INSERTITEM and LVM_SETITEMTEXT, one paint, one page scrolled with LVM_SCROLL and
// repainted):
//   listview rows=N add_ms=A paint_ms=P scroll_ms=S bytes_per_row=B
// and last the ratios the targets are stated in: each taken within one round, the median of
// the rounds' ratios printed with their lowest and highest, and how many targets the medians
// missed.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <vector>

#include "BenchPump.h"
#include "BenchWindow.h"
#include "Clock.h"
#include "ContainerUI.h"
#include "HeapBytesInUse.h"
#include "HorizontalLayoutUI.h"
#include "LabelUI.h"
#include "ListContainerElementUI.h"
#include "ListUI.h"
#include "PaintManagerUI.h"
#include "Samples.h"
#include "SizeArguments.h"
#include "VerticalLayoutUI.h"

using namespace SkinUI;

namespace {

const int kWindowWidth = 480;
const int kWindowHeight = 600;
const int kRowHeight = 43;
const int kInnerRepeat = 5;
const wchar_t kWindowClass[] = L"LumoroUiBench";

double Median(const std::vector<double>& values)
{
    Samples samples;
    for (double value : values)
        samples.Add(value);
    return samples.Median();
}

HWND MakeWindow(const wchar_t* windowClass)
{
    HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, windowClass, L"ui_bench", WS_POPUP | WS_VISIBLE, 20, 20,
                                  kWindowWidth, kWindowHeight, NULL, NULL, GetModuleHandleW(NULL), NULL);
    return window;
}

void Pump()
{
    SkinTest::PumpOptions plain;
    plain.preTranslate = false;
    BenchPump(plain);
}

// Paints what is invalid now, synchronously.
void PaintNow(HWND window)
{
    UpdateWindow(window);
    GdiFlush();
}

CControlUI* MakeResultRow(int index)
{
    CListContainerElementUI* row = new CListContainerElementUI;
    row->SetFixedHeight(kRowHeight);
    CHorizontalLayoutUI* body = new CHorizontalLayoutUI;
    body->SetInset(CUIRect(9, 0, 9, 0));
    CVerticalLayoutUI* iconColumn = new CVerticalLayoutUI;
    iconColumn->SetFixedWidth(32);
    CControlUI* spacer = new CControlUI;
    spacer->SetFixedHeight(5);
    CControlUI* icon = new CControlUI;
    icon->SetName(L"file_ico");
    icon->SetFixedHeight(32);
    icon->SetBkColor(0xFF3A7BD5);
    iconColumn->AddChild(spacer);
    iconColumn->AddChild(icon);
    CControlUI* gap = new CControlUI;
    gap->SetFixedWidth(10);
    CVerticalLayoutUI* texts = new CVerticalLayoutUI;
    CLabelUI* name = new CLabelUI;
    name->SetName(L"file_name");
    wchar_t text[128];
    swprintf(text, 128, L"report_%05d_final.docx", index);
    name->SetText(text);
    CLabelUI* path = new CLabelUI;
    path->SetName(L"file_path");
    swprintf(text, 128, L"C:\\Users\\someone\\Documents\\Projects\\%d\\reports", index % 97);
    path->SetText(text);
    texts->AddChild(name);
    texts->AddChild(path);
    body->AddChild(iconColumn);
    body->AddChild(gap);
    body->AddChild(texts);
    row->AddChild(body);
    return row;
}

struct Figures
{
    double addMs = 0;
    double layoutMs = 0;
    double paintMs = 0;
    double scrollMs = 0;
    double bytesPerRow = 0;
    double hitMs = 0;
};

Figures MeasureFrameworkList(int rows, int repeat)
{
    HWND window = MakeWindow(kWindowClass);
    CPaintManagerUI* manager = new CPaintManagerUI;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(manager));
    manager->BindWindow(window);
    CListUI* list = new CListUI;
    list->ApplyAttributeList(L"header=\"hidden\" vscrollbar=\"true\" itemselectedbkcolor=\"#FFC1E3FF\"");
    manager->AttachRootControl(list);
    PaintNow(window);

    Figures figures;
    std::vector<double> layouts, paints, scrolls, hits;
    list->SetChildDeletionDeferred(false);
    const long long heapBefore = SkinTest::HeapBytesInUse();
    const double addStart = Now();
    for (int i = 0; i < rows; ++i)
        list->AddChild(MakeResultRow(i));
    figures.addMs = Now() - addStart;
    figures.bytesPerRow = double(SkinTest::HeapBytesInUse() - heapBefore) / rows;
    PaintNow(window);  // the first placement and paint, as the window shows the rows

    RECT client;
    GetClientRect(window, &client);
    for (int r = 0; r < repeat; ++r) {
        // A full placement: the list is moved away and back so that every row is placed.
        list->SetPos(CUIRect(0, 0, client.right - 1, client.bottom), false);
        const double start = Now();
        list->SetPos(client, false);
        layouts.push_back(Now() - start);
    }
    for (int r = 0; r < repeat; ++r) {
        const double start = Now();
        InvalidateRect(window, NULL, FALSE);
        PaintNow(window);
        paints.push_back(Now() - start);
    }
    for (int r = 0; r < repeat; ++r) {
        const double start = Now();
        list->ScrollPageDown();
        PaintNow(window);
        scrolls.push_back(Now() - start);
    }
    const POINT middle = {client.right / 2, client.bottom / 2};
    for (int r = 0; r < repeat; ++r) {
        const double start = Now();
        for (int i = 0; i < 100; ++i)
            manager->FindControlAtPoint(middle);
        hits.push_back((Now() - start) / 100);
    }
    figures.hitMs = Median(hits);
    figures.layoutMs = Median(layouts);
    figures.paintMs = Median(paints);
    figures.scrollMs = Median(scrolls);

    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    delete manager;  // the root goes with its manager
    DestroyWindow(window);
    Pump();
    return figures;
}

Figures MeasureSystemListView(int rows, int repeat)
{
    HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, WC_LISTVIEWW, L"",
                                  WS_POPUP | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL, 20, 20,
                                  kWindowWidth, kWindowHeight, NULL, NULL, GetModuleHandleW(NULL), NULL);
    HIMAGELIST images = ImageList_Create(32, 32, ILC_COLOR32, 1, 1);
    ImageList_AddIcon(images, LoadIconW(NULL, IDI_APPLICATION));
    SendMessageW(window, LVM_SETIMAGELIST, LVSIL_SMALL, (LPARAM)images);
    LVCOLUMNW column = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 200;
    column.pszText = const_cast<wchar_t*>(L"Name");
    SendMessageW(window, LVM_INSERTCOLUMNW, 0, (LPARAM)&column);
    column.cx = 260;
    column.pszText = const_cast<wchar_t*>(L"Folder");
    SendMessageW(window, LVM_INSERTCOLUMNW, 1, (LPARAM)&column);
    PaintNow(window);

    Figures figures;
    const long long heapBefore = SkinTest::HeapBytesInUse();
    const double addStart = Now();
    // Filled as a program fills it: no drawing until the rows are in.
    SendMessageW(window, WM_SETREDRAW, FALSE, 0);
    SendMessageW(window, LVM_SETITEMCOUNT, rows, 0);
    wchar_t text[128];
    for (int i = 0; i < rows; ++i) {
        LVITEMW item = {};
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        item.iItem = i;
        swprintf(text, 128, L"report_%05d_final.docx", i);
        item.pszText = text;
        const int at = (int)SendMessageW(window, LVM_INSERTITEMW, 0, (LPARAM)&item);
        swprintf(text, 128, L"C:\\Users\\someone\\Documents\\Projects\\%d\\reports", i % 97);
        LVITEMW sub = {};
        sub.iSubItem = 1;
        sub.pszText = text;
        SendMessageW(window, LVM_SETITEMTEXTW, at, (LPARAM)&sub);
    }
    SendMessageW(window, WM_SETREDRAW, TRUE, 0);
    figures.addMs = Now() - addStart;
    figures.bytesPerRow = double(SkinTest::HeapBytesInUse() - heapBefore) / rows;
    PaintNow(window);

    std::vector<double> paints, scrolls;
    RECT client;
    GetClientRect(window, &client);
    for (int r = 0; r < repeat; ++r) {
        const double start = Now();
        InvalidateRect(window, NULL, FALSE);
        PaintNow(window);
        paints.push_back(Now() - start);
    }
    const int page = client.bottom - client.top;
    for (int r = 0; r < repeat; ++r) {
        const double start = Now();
        SendMessageW(window, LVM_SCROLL, 0, page);
        PaintNow(window);
        scrolls.push_back(Now() - start);
    }
    figures.paintMs = Median(paints);
    figures.scrollMs = Median(scrolls);
    DestroyWindow(window);
    ImageList_Destroy(images);
    Pump();
    return figures;
}

}  // namespace

// One figure of every round, for one size.
struct SizeSamples
{
    Samples add, layout, paint, scroll, hit, bytes;
    Samples listAdd, listPaint, listScroll, listBytes;
};

int wmain(int argc, wchar_t** argv)
{
    // Every line as soon as it is printed: scripts/bench shows the figures while they come.
    setvbuf(stdout, NULL, _IONBF, 0);
    const SizeArguments arguments = ReadSizeArguments(argc, argv, L"--rows", {1000, 10000}, 7);
    const std::vector<int>& sizes = arguments.sizes;
    const int rounds = arguments.rounds;

    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    RegisterBenchWindowClass(kWindowClass);

    // What a row is made of: its bytes are mostly the controls' own records.
    std::printf("sizes: string=%u control=%u container=%u label=%u layout=%u list_row=%u\n",
                (unsigned)sizeof(CUIString), (unsigned)sizeof(CControlUI), (unsigned)sizeof(CContainerUI),
                (unsigned)sizeof(CLabelUI), (unsigned)sizeof(CVerticalLayoutUI),
                (unsigned)sizeof(CListContainerElementUI));
    // A first small run, not printed, pays what only the first window pays (fonts, classes,
    // the heap's first growth).
    MeasureFrameworkList(200, 1);
    MeasureSystemListView(200, 1);

    // The ratios of the targets, one of each per round: within a round the two sizes are
    // timed moments apart, so the load of the machine weighs on both alike.
    const char* const ratioNames[] = {"add_per_row", "layout_per_row", "paint", "scroll"};
    std::vector<SizeSamples> samples(sizes.size());
    Samples ratios[4];
    std::vector<Samples> overListView(sizes.size());
    for (int round = 0; round < rounds; ++round) {
        std::vector<Figures> ours, system;
        for (size_t i = 0; i < sizes.size(); ++i) {
            ours.push_back(MeasureFrameworkList(sizes[i], kInnerRepeat));
            system.push_back(MeasureSystemListView(sizes[i], kInnerRepeat));
            const Figures& f = ours.back();
            const Figures& s = system.back();
            SizeSamples& size = samples[i];
            size.add.Add(f.addMs);
            size.layout.Add(f.layoutMs);
            size.paint.Add(f.paintMs);
            size.scroll.Add(f.scrollMs);
            size.hit.Add(f.hitMs);
            size.bytes.Add(f.bytesPerRow);
            size.listAdd.Add(s.addMs);
            size.listPaint.Add(s.paintMs);
            size.listScroll.Add(s.scrollMs);
            size.listBytes.Add(s.bytesPerRow);
            overListView[i].Add(f.scrollMs / s.scrollMs);
        }
        if (sizes.size() >= 2) {
            const Figures& small = ours.front();
            const Figures& large = ours.back();
            const double rowsSmall = sizes.front(), rowsLarge = sizes.back();
            ratios[0].Add((large.addMs / rowsLarge) / (small.addMs / rowsSmall));
            ratios[1].Add((large.layoutMs / rowsLarge) / (small.layoutMs / rowsSmall));
            ratios[2].Add(large.paintMs / small.paintMs);
            ratios[3].Add(large.scrollMs / small.scrollMs);
        }
    }

    for (size_t i = 0; i < sizes.size(); ++i) {
        const SizeSamples& f = samples[i];
        const int rows = sizes[i];
        std::printf("ui rows=%d add_ms=%.2f (%s) add_us_per_row=%.2f layout_ms=%.2f (%s) layout_us_per_row=%.3f "
                    "paint_ms=%.2f (%s) scroll_ms=%.2f (%s) hit_ms=%.3f bytes_per_row=%.0f\n",
                    rows, f.add.Median(), f.add.Spread(1).c_str(), f.add.Median() * 1000 / rows, f.layout.Median(),
                    f.layout.Spread(2).c_str(), f.layout.Median() * 1000 / rows, f.paint.Median(),
                    f.paint.Spread(2).c_str(), f.scroll.Median(), f.scroll.Spread(2).c_str(), f.hit.Median(),
                    f.bytes.Median());
        std::printf("listview rows=%d add_ms=%.2f (%s) paint_ms=%.2f (%s) scroll_ms=%.2f (%s) bytes_per_row=%.0f\n",
                    rows, f.listAdd.Median(), f.listAdd.Spread(1).c_str(), f.listPaint.Median(),
                    f.listPaint.Spread(2).c_str(), f.listScroll.Median(), f.listScroll.Spread(2).c_str(),
                    f.listBytes.Median());
    }
    int missed = 0;
    if (sizes.size() >= 2) {
        std::printf("ratios (%d rows over %d, median of %d rounds (lowest..highest)):", sizes.back(), sizes.front(),
                    rounds);
        for (int r = 0; r < 4; ++r) {
            std::printf(" %s=%.2f (%s)", ratioNames[r], ratios[r].Median(), ratios[r].Spread(2).c_str());
            missed += ratios[r].Median() > 1.5 ? 1 : 0;
        }
        std::printf(" (targets <= 1.5)\n");
    }
    for (size_t i = 0; i < sizes.size(); ++i) {
        std::printf("scroll over listview at %d rows: %.2f (%s) (target <= 2)\n", sizes[i], overListView[i].Median(),
                    overListView[i].Spread(2).c_str());
        missed += overListView[i].Median() > 2 ? 1 : 0;
    }
    std::printf("ui targets missed: %d\n", missed);
    return 0;
}
