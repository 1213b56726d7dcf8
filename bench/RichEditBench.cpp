// richedit_bench: what a rich edit costs to build with text from the skin, beside the
// system's own rich edit window, and what a huge paste costs the launcher's search box.
//
//   richedit_bench [--chars N]... [--repeat R]     (default 100 400 1000 2000 17100, 5 runs)
//
// For each N, a 400 x 40 window is built from skin markup holding one rich edit whose
// "text" has N characters (words of five letters and a space), attached and painted:
//   build chars=N multi_ms=M single_ms=S system_ms=Y (median, min, spread = max - min)
// multi: a multi-line box; single: a single-line one; system: a window of the system class
// "RICHEDIT50W" of the same size given the same text by WM_SETTEXT and painted. Then, for
// the largest N, the per-character cost over that of the smallest N for both (1 for linear
// growth) and the multi-line build over the system window's, and last the launcher-shaped
// box (single line, plain text, default limit) taking a paste of 1,048,576 characters by
// Ctrl+V, and one Backspace in the full box; then the same by Ctrl+Shift+V:
//   paste chars=1048576 kept=K paste_ms=P backspace_ms=B
//   paste_ctrl_shift_v chars=1048576 kept=K paste_ms=P backspace_ms=B
#include <windows.h>
#include <richedit.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "BenchPump.h"
#include "BenchWindow.h"
#include "ClipboardText.h"
#include "Clock.h"
#include "DialogBuilder.h"
#include "PaintManagerUI.h"
#include "RichEditUI.h"
#include "Samples.h"
#include "SizeArguments.h"

using namespace SkinUI;

namespace {

const int kWidth = 400;
const int kHeight = 40;
const wchar_t kWindowClass[] = L"LumoroRichEditBench";

struct Spread
{
    double median;
    double min;
    double spread;
};

Spread Summarise(const std::vector<double>& values)
{
    Samples samples;
    for (const double value : values)
        samples.Add(value);
    const Spread s = {samples.Median(), samples.Min(), samples.Max() - samples.Min()};
    return s;
}

std::wstring Words(int count)
{
    std::wstring text;
    text.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        text += (i % 6 == 5) ? L' ' : static_cast<wchar_t>(L'a' + i % 26);
    return text;
}

// A framework window holding one rich edit built from markup; deleted with its manager.
struct EditWindow
{
    EditWindow(const std::wstring& editAttributes)
    {
        window = CreateWindowExW(WS_EX_TOOLWINDOW, kWindowClass, L"richedit_bench", WS_POPUP | WS_VISIBLE, 20, 20,
                                 kWidth, kHeight, NULL, NULL, GetModuleHandleW(NULL), NULL);
        manager = new CPaintManagerUI;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(manager));
        manager->BindWindow(window);
        const std::wstring markup = L"<Window size=\"400,40\"><VerticalLayout><RichEdit name=\"edit\" " +
                                    editAttributes + L"/></VerticalLayout></Window>";
        CDialogBuilder builder;
        CControlUI* root = builder.BuildFromXml(markup.c_str(), NULL, NULL, manager);
        if (root != NULL)
            manager->AttachRootControl(root);
        CControlUI* found = manager->FindControlByName(L"edit");
        edit = found != NULL ? static_cast<CRichEditUI*>(found->GetInterface(L"RichEdit")) : NULL;
        manager->InvalidateWholeWindow();
        UpdateWindow(window);
        BenchPump();
    }
    ~EditWindow()
    {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        delete manager;
        DestroyWindow(window);
        BenchPump();
    }

    HWND window = NULL;
    CPaintManagerUI* manager = NULL;
    CRichEditUI* edit = NULL;
};

double BuildFramework(const std::wstring& text, bool multiline)
{
    const double start = Now();
    EditWindow built(std::wstring(multiline ? L"" : L"multiline=\"false\" ") + L"text=\"" + text + L"\"");
    const double elapsed = Now() - start;
    if (built.edit == NULL || built.edit->GetTextLength() != static_cast<int>(text.size()))
        std::printf("warning: the built box holds %d characters, not %u\n",
                    built.edit != NULL ? built.edit->GetTextLength() : -1, static_cast<unsigned>(text.size()));
    return elapsed;
}

double BuildSystem(const std::wstring& text)
{
    const double start = Now();
    HWND window = CreateWindowExW(0, L"RICHEDIT50W", L"", WS_POPUP | WS_VISIBLE | ES_MULTILINE, 20, 20, kWidth, kHeight,
                                  NULL, NULL, GetModuleHandleW(NULL), NULL);
    SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    UpdateWindow(window);
    BenchPump();
    const double elapsed = Now() - start;
    DestroyWindow(window);
    BenchPump();
    return elapsed;
}

void PressKey(HWND window, UINT key)
{
    PostMessageW(window, WM_KEYDOWN, key, 1);
    PostMessageW(window, WM_KEYUP, key, 0xC0000001);
    BenchPump();
}

void MeasurePaste(int repeat, bool shift)
{
    const int chars = 1048576;
    std::vector<double> pastes, backspaces;
    int kept = 0;
    for (int r = 0; r < repeat; ++r) {
        EditWindow box(L"multiline=\"false\" rich=\"false\" autohscroll=\"true\" wantreturn=\"false\" "
                       L"wanttab=\"false\"");
        if (box.edit == NULL || !SkinTest::PutTextOnClipboard(box.window, Words(chars))) {
            std::printf("paste: no box or no clipboard\n");
            return;
        }
        SetForegroundWindow(box.window);
        SetFocus(box.window);
        box.edit->SetFocus();
        BenchPump();
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[VK_CONTROL] = 0x80;
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(keys);
        double start = Now();
        PressKey(box.window, 'V');
        UpdateWindow(box.window);
        pastes.push_back(Now() - start);
        keys[VK_CONTROL] = 0;
        keys[VK_SHIFT] = 0;
        SetKeyboardState(keys);
        kept = box.edit->GetTextLength();
        start = Now();
        PressKey(box.window, VK_BACK);
        UpdateWindow(box.window);
        backspaces.push_back(Now() - start);
    }
    const Spread paste = Summarise(pastes);
    const Spread back = Summarise(backspaces);
    std::printf("%s chars=%d kept=%d paste_ms=%.1f (min %.1f, spread %.1f) backspace_ms=%.1f (min %.1f, spread "
                "%.1f)\n",
                shift ? "paste_ctrl_shift_v" : "paste", chars, kept, paste.median, paste.min, paste.spread, back.median,
                back.min, back.spread);
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    // Every line as soon as it is printed: scripts/bench shows the figures while they come.
    setvbuf(stdout, NULL, _IONBF, 0);
    const SizeArguments arguments = ReadSizeArguments(argc, argv, L"--chars", {100, 400, 1000, 2000, 17100}, 5);
    const std::vector<int>& sizes = arguments.sizes;
    const int repeat = arguments.rounds;

    LoadLibraryW(L"Msftedit.dll");
    RegisterBenchWindowClass(kWindowClass);

    // A first build, not printed, pays what only the first window pays.
    BuildFramework(Words(100), true);
    BuildSystem(Words(100));

    std::vector<double> multiMedians, systemMedians;
    for (int chars : sizes) {
        if (chars < 1)
            continue;
        const std::wstring text = Words(chars);
        std::vector<double> multi, single, system;
        for (int r = 0; r < repeat; ++r) {
            multi.push_back(BuildFramework(text, true));
            single.push_back(BuildFramework(text, false));
            system.push_back(BuildSystem(text));
        }
        const Spread m = Summarise(multi), s = Summarise(single), y = Summarise(system);
        std::printf("build chars=%d multi_ms=%.1f (min %.1f, spread %.1f) single_ms=%.1f (min %.1f, spread %.1f) "
                    "system_ms=%.1f (min %.1f, spread %.1f)\n",
                    chars, m.median, m.min, m.spread, s.median, s.min, s.spread, y.median, y.min, y.spread);
        std::fflush(stdout);
        multiMedians.push_back(m.median);
        systemMedians.push_back(y.median);
    }
    if (multiMedians.size() >= 2 && sizes.front() > 0) {
        const double ours = (multiMedians.back() / sizes.back()) / (multiMedians.front() / sizes.front());
        const double system = (systemMedians.back() / sizes.back()) / (systemMedians.front() / sizes.front());
        std::printf("per-character cost, %d over %d characters: multi=%.2f system=%.2f; multi over system at %d: "
                    "%.2f\n",
                    sizes.back(), sizes.front(), ours, system, sizes.back(),
                    multiMedians.back() / systemMedians.back());
    }
    MeasurePaste(repeat < 3 ? repeat : 3, false);
    MeasurePaste(repeat < 3 ? repeat : 3, true);
    return 0;
}
