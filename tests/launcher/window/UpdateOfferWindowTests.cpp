#include <doctest/doctest.h>

#include <windows.h>

#include <string>

#include "LauncherSettings.h"
#include "MainWindowFixture.h"
#include "UpdateInfo.h"
#include "UpdateOffer.h"

// The window's side of the update check: the offer when the reply names a newer version, the
// close afterwards, and a quit from the tray while the question is open.

namespace {

struct Answer
{
    static int answer;
    static int asked;
    static HWND closeMeanwhile;  // a window the user quits while the question is open
    static int Ask(const std::wstring&, const std::wstring&)
    {
        ++asked;
        if (closeMeanwhile != NULL)
            DestroyWindow(closeMeanwhile);
        return answer;
    }
};
int Answer::answer;
int Answer::asked;
HWND Answer::closeMeanwhile;

class AnsweredOffers
{
public:
    explicit AnsweredOffers(int answer) : m_saved(CurrentUpdateOfferCalls())
    {
        Answer::answer = answer;
        Answer::asked = 0;
        Answer::closeMeanwhile = NULL;
        CurrentUpdateOfferCalls().askUser = Answer::Ask;
    }
    ~AnsweredOffers() { CurrentUpdateOfferCalls() = m_saved; }

private:
    UpdateOfferCalls m_saved;
};

}  // namespace

TEST_CASE("the update reply: a newer version is offered and the launcher closes either way; others change nothing")
{
    struct Case
    {
        const char* reply;
        int answer;
        bool offered;
    };
    const Case cases[] = {
        {"{\"version\":\"1.0.1\"}", IDCANCEL, true},
        {"{\"version\":\"1.0.0.1\"}", IDOK, true},
        {"{\"version\":\"1.0.0\"}", IDOK, false},
        {"{\"version\":\"0.9.9\"}", IDOK, false},
        {"", IDOK, false},
        {"{\"version\":\"9.9\"} trailing <html>", IDOK, false},
        {"{\"version\":\"9.9\"}{\"version\":\"9.9\"}", IDOK, false},
        {"{\"version\":\"9.9\\u202e\"}", IDOK, false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.reply);
        AnsweredOffers offers(c.answer);
        MainWindowFixture f(false);
        f.Window()->GetUpdateInfo()->ParseReply(c.reply);
        PostMessageW(f.Handle(), WM_UPDATE_CHECKED, 0, 0);
        f.Pump();
        CHECK(Answer::asked == (c.offered ? 1 : 0));
        CHECK(f.Deleted() == c.offered);
        // The product page is opened on consent only (through the shell seam, so never here).
        const bool opened = c.offered && c.answer == IDOK;
        REQUIRE(RecordedShell::requests.size() == (opened ? 1u : 0u));
        if (opened)
            CHECK(RecordedShell::requests[0].file == LauncherSettings().ProductPage());
    }
}

TEST_CASE("a quit from the tray while the offer is open: the gone window is not touched afterwards")
{
    AnsweredOffers offers(IDOK);
    MainWindowFixture f(false);
    f.Window()->GetUpdateInfo()->ParseReply("{\"version\":\"2.0\"}");
    Answer::closeMeanwhile = f.Handle();
    SendMessageW(f.Handle(), WM_UPDATE_CHECKED, 0, 0);
    CHECK(Answer::asked == 1);
    CHECK(f.Deleted());
    f.Pump();
}
