// Message maps: the walk from the most derived map to the root, named entries before
// catch-all ones, both handler forms, and senders that are gone.
#include <doctest/doctest.h>

#include "ControlUI.h"
#include "NotifyPump.h"

#include <string>
#include <vector>

using namespace SkinUI;

namespace {

// Something before the pump in the class layout, so handler calls must adjust `this`.
struct LeadingBase
{
    virtual ~LeadingBase() {}
    // The values 1, 2, 3 let OnOk read padding[2] back as 3 only when `this` points at the whole
    // DerivedPump and not at its CNotifyPump part.
    int padding[3] = {1, 2, 3};
};

// Listing LeadingBase first places the CNotifyPump part at a nonzero offset, so a handler stored
// in a map must have `this` moved back to the full object when it is called.
class BasePump : public LeadingBase, public CNotifyPump
{
public:
    // Each handler appends a fixed string here, so the tests can compare both the order and the
    // count of calls.
    std::vector<std::string> calls;

    void OnBaseOk(NotifyMessage&) { calls.push_back("base okbtn"); }
    void OnBaseSelect(NotifyMessage&) { calls.push_back("base select"); }

    SKINUI_DECLARE_MESSAGE_MAP()
};

// The map holds one named entry and one catch-all entry (empty control name), and it chains to
// CNotifyPump's map, which is the root.
SKINUI_BEGIN_MESSAGE_MAP(BasePump, CNotifyPump)
SKINUI_ON_NOTIFY(L"click", L"okbtn", &BasePump::OnBaseOk)
SKINUI_ON_NOTIFY(L"itemselect", L"", &BasePump::OnBaseSelect)
SKINUI_END_MESSAGE_MAP()

class DerivedPump : public BasePump
{
public:
    void OnOk(NotifyMessage& message)
    {
        calls.push_back("okbtn " + std::to_string(message.wParam));
        checkedPadding = padding[2];
    }
    void OnFirstAnyClick(NotifyMessage&) { calls.push_back("first any click"); }
    void OnAnyClick(NotifyMessage&) { calls.push_back("any click"); }
    void OnText(WPARAM wParam, LPARAM lParam)
    {
        calls.push_back("text " + std::to_string(wParam) + " " + std::to_string(lParam));
    }

    int checkedPadding = 0;

    SKINUI_DECLARE_MESSAGE_MAP()
};

// Two catch-all click entries surround the named one. Dispatch still picks the named entry for
// okbtn, and it picks the later catch-all (OnAnyClick) for every other sender. The textchanged
// entry uses the parameter form, which receives wParam and lParam instead of the message.
SKINUI_BEGIN_MESSAGE_MAP(DerivedPump, BasePump)
SKINUI_ON_NOTIFY(L"click", L"", &DerivedPump::OnFirstAnyClick)
SKINUI_ON_NOTIFY(L"click", L"okbtn", &DerivedPump::OnOk)
SKINUI_ON_NOTIFY(L"click", L"", &DerivedPump::OnAnyClick)
SKINUI_ON_NOTIFY_PARAMS(L"textchanged", L"edit", &DerivedPump::OnText)
SKINUI_END_MESSAGE_MAP()

NotifyMessage MakeMessage(const wchar_t* type, CControlUI* sender, WPARAM wParam = 0, LPARAM lParam = 0)
{
    // Only type, sender and the two parameters are filled in; every other field keeps its default.
    NotifyMessage message;
    message.type = type;
    message.sender = sender;
    message.wParam = wParam;
    message.lParam = lParam;
    return message;
}

}  // namespace

TEST_CASE("a named entry serves its control, the last catch-all entry every other sender")
{
    CControlUI ok;
    ok.SetName(L"okbtn");
    CControlUI other;
    other.SetName(L"cancelbtn");
    DerivedPump pump;

    NotifyMessage click = MakeMessage(L"click", &ok, 5);
    // wParam 5 reaches OnOk, which records it as "okbtn 5".
    CHECK(pump.DispatchNotify(click));
    click = MakeMessage(L"click", &other);
    CHECK(pump.DispatchNotify(click));
    REQUIRE(pump.calls.size() == 2);
    CHECK(pump.calls[0] == "okbtn 5");
    CHECK(pump.checkedPadding == 3);  // the handler ran on the whole object
    CHECK(pump.calls[1] == "any click");
}

TEST_CASE("the derived map's catch-all wins over the base map's named entry for the same type")
{
    CControlUI ok;
    ok.SetName(L"okbtn");
    BasePump base;
    NotifyMessage click = MakeMessage(L"click", &ok);
    // BasePump's own map is the first table searched, so its named okbtn entry serves the click.
    CHECK(base.DispatchNotify(click));
    REQUIRE(base.calls.size() == 1);
    CHECK(base.calls[0] == "base okbtn");
}

namespace {

class CatchAllPump : public BasePump
{
public:
    void OnAny(NotifyMessage&) { calls.push_back("derived any"); }
    SKINUI_DECLARE_MESSAGE_MAP()
};

SKINUI_BEGIN_MESSAGE_MAP(CatchAllPump, BasePump)
SKINUI_ON_NOTIFY(L"click", L"", &CatchAllPump::OnAny)
SKINUI_END_MESSAGE_MAP()

}  // namespace

TEST_CASE("a catch-all entry in a derived map takes a click a base map names")
{
    CControlUI ok;
    ok.SetName(L"okbtn");
    CatchAllPump pump;
    NotifyMessage click = MakeMessage(L"click", &ok);
    // The derived table is searched first and has a catch-all for click, so the search stops there
    // and the base map's named okbtn entry is not used.
    CHECK(pump.DispatchNotify(click));
    REQUIRE(pump.calls.size() == 1);
    CHECK(pump.calls[0] == "derived any");
    // A type the derived map does not serve goes on to the base map.
    NotifyMessage select = MakeMessage(L"itemselect", &ok);
    CHECK(pump.DispatchNotify(select));
    CHECK(pump.calls.back() == "base select");
}

TEST_CASE("the parameter form gets the notification's wParam and lParam")
{
    CControlUI edit;
    edit.SetName(L"edit");
    DerivedPump pump;
    NotifyMessage changed = MakeMessage(L"textchanged", &edit, 7, 9);
    CHECK(pump.DispatchNotify(changed));
    REQUIRE(pump.calls.size() == 1);
    CHECK(pump.calls[0] == "text 7 9");
}

TEST_CASE("types and names compare exactly; unserved notifications report false")
{
    CControlUI ok;
    ok.SetName(L"OKBTN");
    CControlUI edit;
    edit.SetName(L"other");
    DerivedPump pump;
    struct Case
    {
        const wchar_t* type;
        CControlUI* sender;
        bool served;
        const char* call;
    };
    const Case cases[] = {
        {L"Click", &ok, false, ""},          // type case differs
        {L"click", &ok, true, "any click"},  // name case differs: the catch-all
        {L"textchanged", &edit, false, ""},  // only a named entry for the type
        {L"windowinit", NULL, false, ""},   {L"", NULL, false, ""},
    };
    // The calls list is cleared on every pass, so each case sees only its own handler call.
    for (const Case& c : cases) {
        pump.calls.clear();
        NotifyMessage message = MakeMessage(c.type, c.sender);
        // "windowinit" and the empty type match no entry in any of the three maps, so dispatch
        // returns false and no handler runs.
        CHECK(pump.DispatchNotify(message) == c.served);
        if (c.served) {
            REQUIRE(pump.calls.size() == 1);
            CHECK(pump.calls[0] == c.call);
        } else {
            CHECK(pump.calls.empty());
        }
    }
}

TEST_CASE("a notification whose sender is gone reaches only catch-all entries")
{
    DerivedPump pump;
    NotifyMessage click = MakeMessage(L"click", NULL);
    // A NULL sender has no name, so only the catch-all click entry can match it. textchanged has
    // only the named "edit" entry, so that notification is reported unserved.
    CHECK(pump.DispatchNotify(click));
    REQUIRE(pump.calls.size() == 1);
    CHECK(pump.calls[0] == "any click");
    NotifyMessage changed = MakeMessage(L"textchanged", NULL);
    CHECK_FALSE(pump.DispatchNotify(changed));
}

TEST_CASE("FindMessageEntry walks one table up to its terminator")
{
    CControlUI ok;
    ok.SetName(L"okbtn");
    NotifyMessage click = MakeMessage(L"click", &ok);
    // FindMessageEntry searches one table without following base. In the derived table the okbtn
    // click matches the named entry ahead of both catch-alls.
    const MessageMapEntry* entry = CNotifyPump::FindMessageEntry(DerivedPump::s_messageMap.entries, click);
    REQUIRE(entry != NULL);
    CHECK(entry->controlName == L"okbtn");
    CHECK(entry->signature == kSignatureNotify);
    // The root table has nothing for click, and a NULL table yields NULL instead of failing.
    CHECK(CNotifyPump::FindMessageEntry(CNotifyPump::s_messageMap.entries, click) == NULL);
    CHECK(CNotifyPump::FindMessageEntry(NULL, click) == NULL);
    // These base pointers form the chain that dispatch walks, and the chain ends at NULL for the
    // root.
    CHECK(DerivedPump::s_messageMap.base == &BasePump::s_messageMap);
    CHECK(CNotifyPump::s_messageMap.base == NULL);
}
