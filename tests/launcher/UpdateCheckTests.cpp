/*
 * Runs UpdateInfo::Check and HttpGet against a LocalHttpServer that answers with one prepared
 * reply. The tests check which replies leave a stored version and URL, and which of them count as
 * an update. Each case starts its own server and calls Check with a host text and a set of limits;
 * the server records the request lines it got and the body bytes it sent, which later checks read
 * back. The slow and dripping replies show the per-wait timeout and the overall total limit acting
 * apart from each other.
 */
#include <doctest/doctest.h>

#include "LocalHttpServer.h"
#include "UpdateInfo.h"

#include <windows.h>

namespace {

// Short limits: a stalled service must not hold the test long.
HttpGetLimits TestLimits()
{
    // Only the per-wait timeout is shortened. Other fields keep their defaults, so the total limit
    // is whatever DefaultHttpGetLimits gives unless a test sets it.
    HttpGetLimits limits = DefaultHttpGetLimits();
    limits.timeoutMilliseconds = 1500;
    return limits;
}

// Other PreparedReply fields keep their defaults; some cases change contentLength, pieces or the
// waits afterwards.
PreparedReply JsonReply(const std::string& body, int status = 200)
{
    PreparedReply reply;
    reply.status = status;
    reply.body = body;
    return reply;
}

}  // namespace

TEST_CASE("update replies: which versions are offered")
{
    struct Case
    {
        const char* name;
        PreparedReply reply;
        bool checked;
        const char* version;
        const char* url;
        bool offers;
    };
    // About 200 KiB: the check fails although the body holds a valid, newer version, so the body
    // size is capped somewhere below this.
    std::string huge = "{\"version\": \"9.9.9\", \"pad\": \"" + std::string(200 * 1024, 'x') + "\"}";
    // 60000 nested arrays must be refused, which bounds how deep the parser will go.
    std::string deep = std::string(60000, '[') + std::string(60000, ']');
    PreparedReply lying = JsonReply("{\"version\": \"9.9.9\", \"pad\": \"" + std::string(100 * 1024, 'y') + "\"}");
    // -2 sends no length, as the "no length announced" case shows, so the size cap must hold while
    // reading and not only against an announced length.
    lying.contentLength = -2;
    PreparedReply dripped = JsonReply("{\"version\": \"1.0.1\", \"url\": \"http://u.invalid/x\", \"pad\": \"" +
                                      std::string(40 * 1024, 'z') + "\"}");
    dripped.pieces = 8;
    // About 40 KiB in 8 pieces 30 ms apart, 240 ms of pauses in all: the reader has to carry on to
    // the end of the body and not stop after the first piece.
    dripped.pauseAfterPiece = 30;
    PreparedReply unannounced = JsonReply("{\"version\": \"1.0.1\"}");
    unannounced.contentLength = -2;
    // When the status is not a success or the body cannot be parsed, both version and URL stay
    // empty. A version that is not a string still fails the check, yet the url string is stored,
    // as in "version a number". A url that is not a string is simply left empty while the check
    // succeeds.
    const Case cases[] = {
        {"newer patch", JsonReply("{\"version\": \"1.0.1\", \"url\": \"http://u.invalid/a\"}"), true, "1.0.1",
         "http://u.invalid/a", true},
        {"same", JsonReply("{\"version\": \"1.0.0\", \"url\": \"\"}"), true, "1.0.0", "", false},
        {"older", JsonReply("{\"version\": \"0.9.9\"}"), true, "0.9.9", "", false},
        {"longer with the same beginning", JsonReply("{\"version\": \"1.0.0.1\"}"), true, "1.0.0.1", "", true},
        {"pre-release text", JsonReply("{\"version\": \"1.0.0-beta\"}"), true, "1.0.0-beta", "", true},
        {"comments allowed", JsonReply("{ /* newest */ \"version\": \"1.0.1\" // done\n}"), true, "1.0.1", "", true},
        {"server error", JsonReply("{\"version\": \"9.9.9\"}", 500), false, "", "", false},
        {"not found", JsonReply("{\"version\": \"9.9.9\"}", 404), false, "", "", false},
        {"huge body", JsonReply(huge), false, "", "", false},
        {"unannounced huge body", lying, false, "", "", false},
        {"bad JSON", JsonReply("{\"version\": \"9.9.9\""), false, "", "", false},
        {"not JSON", JsonReply("<html>9.9.9</html>"), false, "", "", false},
        {"empty body", JsonReply(""), false, "", "", false},
        {"deep nesting", JsonReply(deep), false, "", "", false},
        {"array root", JsonReply("[\"9.9.9\"]"), false, "", "", false},
        {"version a number", JsonReply("{\"version\": 2.0, \"url\": \"http://u.invalid/\"}"), false, "",
         "http://u.invalid/", false},
        {"version an object", JsonReply("{\"version\": {\"major\": 2}}"), false, "", "", false},
        {"version an array", JsonReply("{\"version\": [\"2.0\"]}"), false, "", "", false},
        {"version null", JsonReply("{\"version\": null}"), false, "", "", false},
        {"url a number", JsonReply("{\"version\": \"1.0.1\", \"url\": 5}"), true, "1.0.1", "", true},
        {"version too long", JsonReply("{\"version\": \"1." + std::string(100, '9') + "\"}"), false, "", "", false},
        {"read in pieces until done", dripped, true, "1.0.1", "http://u.invalid/x", true},
        {"no length announced", unannounced, true, "1.0.1", "", true},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        LocalHttpServer server(c.reply);
        REQUIRE(server.IsListening());
        UpdateInfo info;
        // Check tells whether a version was read; OffersUpdate separately reports whether that
        // version is newer, so "same" and "older" are checked but offer nothing.
        CHECK(info.Check(server.Host(), TestLimits()) == c.checked);
        CHECK(info.GetVersion() == c.version);
        CHECK(info.GetUrl() == c.url);
        CHECK(info.OffersUpdate() == c.offers);
    }
}

TEST_CASE("the check asks for the headers first, then the body, of /check_update")
{
    LocalHttpServer server(JsonReply("{\"version\": \"1.0.1\"}"));
    UpdateInfo info;
    REQUIRE(info.Check(server.Host(), TestLimits()));
    const std::vector<std::string> lines = server.RequestLines();
    // Exactly two requests reach the server, a HEAD before the GET, both for /check_update.
    REQUIRE(lines.size() == 2);
    CHECK(lines[0] == "HEAD /check_update HTTP/1.1");
    CHECK(lines[1] == "GET /check_update HTTP/1.1");
}

TEST_CASE("a slow service: a stall before the answer or before the body gives no version")
{
    // One run stalls before the status line and the other between the headers and the body. Both 8
    // s stalls exceed the 1500 ms per-wait limit, so each must end the check with nothing stored.
    for (bool beforeAnswer : {true, false}) {
        CAPTURE(beforeAnswer);
        PreparedReply reply = JsonReply("{\"version\": \"9.9.9\"}");
        // Well beyond the test's limit; the server gives up waiting when the test ends.
        (beforeAnswer ? reply.waitBeforeAnswer : reply.waitBeforeBody) = 8000;
        LocalHttpServer server(reply);
        UpdateInfo info;
        CHECK_FALSE(info.Check(server.Host(), TestLimits()));
        CHECK(info.GetVersion().empty());
        CHECK_FALSE(info.OffersUpdate());
    }
}

TEST_CASE("a service that sends its reply a little at a time is given up on at the overall limit")
{
    PreparedReply reply = JsonReply("{\"version\": \"9.9.9\", \"pad\": \"" + std::string(4000, 'p') + "\"}");
    reply.pieces = 40;
    // 40 pieces 100 ms apart take about 4 s in all, yet no single wait comes near 1500 ms, so only
    // the 800 ms total limit can stop the read.
    reply.pauseAfterPiece = 100;
    LocalHttpServer server(reply);
    HttpGetLimits limits = TestLimits();
    limits.totalMilliseconds = 800;
    UpdateInfo info;
    CHECK_FALSE(info.Check(server.Host(), limits));
    CHECK_FALSE(info.OffersUpdate());
    // With time enough, the same service is read whole.
    limits.totalMilliseconds = 20000;
    // The same info object, after a failed check, still reads the whole reply once it is given 20
    // s.
    CHECK(info.Check(server.Host(), limits));
    CHECK(info.GetVersion() == "9.9.9");
}

TEST_CASE("the overall limit holds inside a read: the check ends while the service still drips")
{
    struct Case
    {
        const char* name;
        int pieces;
        DWORD pauseAfterPiece;
        DWORD waitBeforeBody;
    };
    // A 120-byte body: one byte every 50 ms (6 s in all), or whole after a 4 s silence that
    // each single wait would allow.
    const Case cases[] = {{"a byte at a time", 120, 50, 0}, {"a silence longer than what is left", 1, 0, 4000}};
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        PreparedReply reply = JsonReply("{\"version\": \"9.9.9\", \"pad\": \"" + std::string(89, 'd') + "\"}");
        // 29 bytes up to the opening quote of pad, 89 pad bytes and the 2 closing bytes make the
        // 120 that the REQUIRE confirms.
        REQUIRE(reply.body.size() == 120);
        reply.pieces = c.pieces;
        reply.pauseAfterPiece = c.pauseAfterPiece;
        reply.waitBeforeBody = c.waitBeforeBody;
        LocalHttpServer server(reply);
        HttpGetLimits limits = TestLimits();
        // The per-wait timeout is raised to 5 s, so neither the 50 ms drips nor the 4 s silence
        // trips it; only the 700 ms total can end these reads.
        limits.timeoutMilliseconds = 5000;
        limits.totalMilliseconds = 700;
        // A failed fetch must leave the caller's string as it was.
        std::string body = "kept";
        CHECK_FALSE(HttpGet(L"http://" + server.Host() + L"/check_update", body, limits));
        // Given up on before the service was done: the body had not all been sent yet.
        CHECK(server.BodyBytesSent() < reply.body.size());
        CHECK(body == "kept");
    }
}

TEST_CASE("hosts that are no plain host, and a closed port, give no version")
{
    LocalHttpServer server(JsonReply("{\"version\": \"9.9.9\"}"));
    const std::wstring host = server.Host();
    for (const std::wstring& bad : {std::wstring(), host + L"/other", L"user@" + host, host + L"?x", host + L"#x",
                                    std::wstring(L"127.0.0.1:1"), std::wstring(L"http://") + host}) {
        UpdateInfo info;
        CHECK_FALSE(info.Check(bad, TestLimits()));
        CHECK_FALSE(info.OffersUpdate());
    }
    // Not one request arrived: the malformed hosts are turned down before any connection to this
    // server.
    CHECK(server.RequestLines().empty());
}

TEST_CASE("HTTP fetches refuse anything but http and https addresses")
{
    std::string body = "kept";
    // Other schemes, a text with no scheme and an empty address are all refused, and the output
    // string is left alone.
    for (const wchar_t* url : {L"file:///C:/windows/win.ini", L"ftp://127.0.0.1/x", L"not a url", L""}) {
        CAPTURE(url);
        CHECK_FALSE(HttpGet(url, body, TestLimits()));
        CHECK(body == "kept");
    }
}

TEST_CASE("version comparison, byte by byte")
{
    struct Case
    {
        const char* offered;
        bool newer;
    };
    // These read as a byte-wise comparison with the program's version. A longer text that starts
    // with it counts as newer, a shorter prefix such as "1" does not, and an empty text never
    // does.
    const Case cases[] = {
        {"1.0.1", true}, {"1.0.0", false}, {"0.9.9", false}, {"1.0.0.1", true}, {"1.0.0-beta", true},
        {"1.1", true},   {"", false},      {"1", false},     {"2", true},
    };
    for (const Case& c : cases) {
        CAPTURE(c.offered);
        CHECK(IsNewerVersion(c.offered, kProgramVersion) == c.newer);
    }
}

TEST_CASE("the update thread stores the reply, then posts WM_UPDATE_CHECKED to the window")
{
    // The message number is pinned to its value.
    CHECK(WM_UPDATE_CHECKED == 0x504);
    // A message-only window can receive posted messages without being shown.
    HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, NULL, NULL);
    REQUIRE(window != NULL);
    LocalHttpServer server(JsonReply("{\"version\": \"1.0.1\", \"url\": \"http://u.invalid/\"}"));
    UpdateInfo info;
    HANDLE thread = StartUpdateCheck(&info, server.Host(), window, TestLimits());
    REQUIRE(thread != NULL);
    MSG message = {};
    bool posted = false;
    // Polls up to 400 times with 25 ms sleeps, about 10 s in all.
    for (int i = 0; i < 400 && !posted; ++i) {
        posted = PeekMessageW(&message, window, WM_UPDATE_CHECKED, WM_UPDATE_CHECKED, PM_REMOVE) != FALSE;
        if (!posted)
            Sleep(25);
    }
    REQUIRE(posted);
    // Both parameters are zero, so the result is read from the UpdateInfo the thread filled, only
    // after the message has arrived.
    CHECK(message.wParam == 0);
    CHECK(message.lParam == 0);
    CHECK(info.GetVersion() == "1.0.1");
    CHECK(info.OffersUpdate());
    // The caller waits on the thread handle and closes it.
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    DestroyWindow(window);
}

TEST_CASE("the default host resolves nowhere: a default check offers nothing")
{
    UpdateInfo info;
    // Names under the reserved .invalid top-level domain never resolve, so this check fails before
    // any reply.
    CHECK_FALSE(info.Check(L"update.lumoro.invalid", TestLimits()));
    CHECK_FALSE(info.OffersUpdate());
}
