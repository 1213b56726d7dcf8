// A tab step gives the focus to the next tab stop, whose "setfocus" listener may close the
// window, deleting its manager and tree there and then. The step, and whatever asked for it
// (the Tab key, a tab layout's selection, a paint that owed a step), must not read or write
// the manager again. The program runs with Wine's heap checks, which report a write into the
// freed manager as an overwritten free block and fail the program.
#include <doctest/doctest.h>

#include <functional>
#include <string>

#include "AnimationTabLayoutUI.h"
#include "EditUI.h"
#include "HeapsValid.h"
#include "PaintTestTree.h"
#include "TestPump.h"
#include "VerticalLayoutUI.h"

using namespace SkinUI;
using namespace SkinTest;
using namespace PaintTest;

namespace {

enum class Kind { Plain, Sliding, LayeredWithEdit };

TestWindow::Options OptionsFor(Kind kind)
{
    TestWindow::Options options;
    options.layered = kind == Kind::LayeredWithEdit;
    return options;
}

// A window of a tab stop (an edit in the layered one), a tab layout of two pages (not tab
// stops) and another tab stop.
struct StepWindow
{
    explicit StepWindow(Kind kind) : window(new TestWindow(OptionsFor(kind)))
    {
        CVerticalLayoutUI* root = new CVerticalLayoutUI;
        before = kind == Kind::LayeredWithEdit ? static_cast<CControlUI*>(Make(new CEditUI, L"height=\"20\""))
                                                : Make(new TabStopUI, L"height=\"20\"");
        tabs = kind == Kind::Sliding ? new CAnimationTabLayoutUI : new CTabLayoutUI;
        tabs->SetFixedHeight(40);
        for (int i = 0; i < 2; ++i) {
            CControlUI* page = new CControlUI;
            page->SetVisible(i == 0);
            tabs->AddChild(page);
        }
        after = Make(new TabStopUI, L"height=\"20\"");
        root->AddChild(before);
        root->AddChild(tabs);
        root->AddChild(after);
        window->Attach(root);
        SetForegroundWindow(window->Handle());
        ::SetFocus(window->Handle());
        // The first paint focused the first tab stop: the focus starts elsewhere, so that
        // focusing the edit opens its window.
        after->SetFocus();
        PumpUntilIdle();
    }
    // Owned until a listener deletes it.
    ~StepWindow() { delete window; }

    TestWindow* window;
    CControlUI* before = NULL;
    CTabLayoutUI* tabs = NULL;
    CControlUI* after = NULL;
};

// Closes the window, as an application's handler would, when the target is told `type`.
class WindowCloser : public INotifyUI
{
public:
    WindowCloser(StepWindow& w, const wchar_t* type, CControlUI* target) : m_w(w), m_type(type), m_target(target)
    {
        m_w.window->Manager().AttachNotifyListener(this);
    }
    ~WindowCloser() override
    {
        if (m_w.window != NULL)
            m_w.window->Manager().DetachNotifyListener(this);
    }
    void Notify(NotifyMessage& message) override
    {
        if (message.type != m_type || message.sender != m_target || m_w.window == NULL)
            return;
        TestWindow* window = m_w.window;
        m_w.window = NULL;
        window->Manager().DetachNotifyListener(this);
        delete window;
    }

private:
    StepWindow& m_w;
    const wchar_t* m_type;
    CControlUI* m_target;
};

}  // namespace

TEST_CASE("a tab step whose focus listener closes the window leaves the freed manager alone")
{
    struct Step
    {
        const char* name;
        Kind kind;
        // The control the step reaches, and the one it leaves (none where the focus was
        // nowhere, or on a page).
        CControlUI* StepWindow::*target;
        CControlUI* StepWindow::*left;
        std::function<void(StepWindow&)> run;
    };
    const Step steps[] = {
        {"the Tab key", Kind::Plain, &StepWindow::after, &StepWindow::before,
         [](StepWindow& w) {
             w.window->Manager().FocusControl(w.before);
             PostMessageW(w.window->Handle(), WM_KEYDOWN, VK_TAB, 1);
             PumpUntilIdle();
         }},
        // The page shown takes the focus, which then steps back to the tab stop before.
        {"a tab layout's selection", Kind::Plain, &StepWindow::before, NULL, [](StepWindow& w) { w.tabs->SelectIndex(1); }},
        // The layout to be placed again holds the forward step over to the next paint, which
        // finds the first tab stop.
        {"a sliding tab layout's selection, stepping at the next paint", Kind::Sliding, &StepWindow::before, NULL,
         [](StepWindow& w) {
             w.tabs->SelectIndex(1);
             PumpUntilIdle();
         }},
        // The focus is put on the tab stop before without a word; the next paint moves it on.
        {"a focus asked for from a control, moved at the next paint", Kind::Plain, &StepWindow::after,
         &StepWindow::before,
         [](StepWindow& w) {
             w.window->Manager().RequestFocusFrom(w.after);
             PumpUntilIdle();
         }},
        // Over a layered window the open edit's own window takes Tab and moves the focus on.
        {"Tab in the edit open over a layered window", Kind::LayeredWithEdit, &StepWindow::after, &StepWindow::before,
         [](StepWindow& w) {
             w.window->Manager().FocusControl(w.before);
             PumpUntilIdle();
             const HWND native = static_cast<CEditUI*>(w.before)->GetNativeWindow();
             REQUIRE(native != NULL);
             SendMessageW(native, WM_KEYDOWN, VK_TAB, 1);
             PumpUntilIdle();
         }},
    };
    for (const Step& step : steps) {
        for (bool closesOnLeaving : {false, true}) {
            if (closesOnLeaving && step.left == NULL)
                continue;
            CAPTURE(std::string(step.name));
            CAPTURE(closesOnLeaving);
            StepWindow w(step.kind);
            WindowCloser closer(w, closesOnLeaving ? L"killfocus" : L"setfocus",
                                closesOnLeaving ? w.*step.left : w.*step.target);
            step.run(w);
            CHECK(w.window == NULL);
            CHECK(HeapsValid());
            PumpUntilIdle();
        }
    }
}
