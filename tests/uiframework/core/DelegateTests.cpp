#include <doctest/doctest.h>

#include <windows.h>

#include "../../../uiframework/core/EventSource.h"

#include <string>

using namespace SkinUI;

namespace {

struct Observer
{
    std::string calls;
    bool answer = true;

    bool First(void* param)
    {
        calls += "1";
        if (param != nullptr)
            ++*static_cast<int*>(param);
        return answer;
    }
    bool Second(void*)
    {
        calls += "2";
        return answer;
    }
    virtual bool Virtual(void*)
    {
        calls += "v";
        return answer;
    }
    virtual ~Observer() {}
};

// A diamond without virtual bases: the derived object holds two Counter parts, and one
// member function reaches either through a pointer whose address half is the same and
// whose this-adjustment half differs.
struct Counter
{
    int calls = 0;
    bool Count(void*)
    {
        ++calls;
        return true;
    }
};
struct LeftPart : Counter
{
    int left = 0;
};
struct RightPart : Counter
{
    int right = 0;
};
struct BothParts : LeftPart, RightPart
{};

int g_staticCalls = 0;

bool StaticHandler(void*)
{
    ++g_staticCalls;
    return true;
}

}  // namespace

TEST_CASE("Delegates compare object and the whole member-function pointer")
{
    Observer a, b;
    CHECK(MakeDelegate(&a, &Observer::First).Equals(MakeDelegate(&a, &Observer::First)));
    CHECK_FALSE(MakeDelegate(&a, &Observer::First).Equals(MakeDelegate(&a, &Observer::Second)));
    CHECK_FALSE(MakeDelegate(&a, &Observer::First).Equals(MakeDelegate(&b, &Observer::First)));
    CHECK(MakeDelegate(&a, &Observer::Virtual).Equals(MakeDelegate(&a, &Observer::Virtual)));
    CHECK_FALSE(MakeDelegate(&a, &Observer::Virtual).Equals(MakeDelegate(&a, &Observer::First)));
    CHECK(MakeDelegate(&StaticHandler).Equals(MakeDelegate(&StaticHandler)));
    CHECK_FALSE(MakeDelegate(&StaticHandler).Equals(MakeDelegate(&a, &Observer::First)));

    int counter = 0;
    CDelegate<Observer, Observer> delegate(&a, &Observer::First);
    CHECK(delegate(&counter));
    CHECK(counter == 1);
    CDelegateBase* copy = delegate.Copy();
    CHECK(copy->Equals(delegate));
    CHECK((*copy)(&counter));
    CHECK(counter == 2);
    delete copy;
}

TEST_CASE("Delegates with one function reached through two bases are different")
{
    typedef bool (BothParts::*Handler)(void*);
    const Handler viaLeft = static_cast<bool (LeftPart::*)(void*)>(&Counter::Count);
    const Handler viaRight = static_cast<bool (RightPart::*)(void*)>(&Counter::Count);
    BothParts both;
    CHECK(MakeDelegate(&both, viaLeft).Equals(MakeDelegate(&both, viaLeft)));
    CHECK_FALSE(MakeDelegate(&both, viaLeft).Equals(MakeDelegate(&both, viaRight)));

    CEventSource source;
    source += MakeDelegate(&both, viaLeft);
    source += MakeDelegate(&both, viaRight);
    CHECK(source(nullptr));
    CHECK(both.LeftPart::calls == 1);
    CHECK(both.RightPart::calls == 1);
}

TEST_CASE("Event sources: no duplicates, calls in order, the first false stops")
{
    Observer a;
    CEventSource source;
    CHECK_FALSE(source);
    CHECK(source(nullptr));  // empty: true, so dispatch goes on

    source += MakeDelegate(&a, &Observer::First);
    source += MakeDelegate(&a, &Observer::First);   // same object and function: kept once
    source += MakeDelegate(&a, &Observer::Second);  // another function: added
    CHECK(source);
    CHECK(source(nullptr));
    CHECK(a.calls == "12");

    Observer vetoing, last;
    vetoing.answer = false;
    CEventSource chain;
    Observer first;
    chain += MakeDelegate(&first, &Observer::First);
    chain += MakeDelegate(&vetoing, &Observer::Second);
    chain += MakeDelegate(&last, &Observer::Virtual);
    CHECK_FALSE(chain(nullptr));
    CHECK(first.calls == "1");
    CHECK(vetoing.calls == "2");
    CHECK(last.calls.empty());  // not called after the veto

    chain -= MakeDelegate(&vetoing, &Observer::Second);
    CHECK(chain(nullptr));
    CHECK(last.calls == "v");

    CEventSource statics;
    statics += &StaticHandler;
    statics += &StaticHandler;
    g_staticCalls = 0;
    CHECK(statics(nullptr));
    CHECK(g_staticCalls == 1);
    statics -= &StaticHandler;
    CHECK_FALSE(statics);
}

namespace {

// A handler that changes the event source it is called from, as application code does when
// it unsubscribes or closes a window from inside a notification.
struct Subscriber
{
    CEventSource* source = nullptr;
    std::string* log = nullptr;
    char name = '?';
    enum Action {
        kNothing,
        kRemoveSelf,
        kRemoveOther,
        kAddOther,
        kReenter
    } action = kNothing;
    Subscriber* other = nullptr;
    int depth = 0;

    bool Handle(void*)
    {
        *log += name;
        switch (action) {
        case kNothing:
            break;
        case kRemoveSelf:
            *source -= MakeDelegate(this, &Subscriber::Handle);
            break;
        case kRemoveOther:
            *source -= MakeDelegate(other, &Subscriber::Handle);
            break;
        case kAddOther:
            *source += MakeDelegate(other, &Subscriber::Handle);
            break;
        case kReenter:
            // Once more from inside, removing itself there.
            if (depth++ == 0) {
                *log += "(";
                action = kRemoveSelf;
                (*source)(nullptr);
                *log += ")";
            }
            break;
        }
        return true;
    }
};

// Delegates that count themselves, to see that none is lost or freed twice.
int g_liveDelegates = 0;

class CountedDelegate : public CDelegateBase
{
public:
    typedef bool (*Function)(void* param);
    explicit CountedDelegate(Function function) : CDelegateBase(NULL, &function, sizeof(function)), m_function(function)
    {
        ++g_liveDelegates;
    }
    CountedDelegate(const CountedDelegate& other) : CDelegateBase(other), m_function(other.m_function)
    {
        ++g_liveDelegates;
    }
    ~CountedDelegate() override { --g_liveDelegates; }
    CDelegateBase* Copy() const override { return new CountedDelegate(*this); }
    bool Invoke(void* param) override { return m_function(param); }

private:
    Function m_function;
};

// An object that holds an event source, placed in pages of its own that are given back to
// the system when it is deleted: any later read of the event source faults at once instead
// of reading freed memory that happens to look intact.
struct EventOwner
{
    CEventSource OnClose;

    static void* operator new(size_t size)
    {
        return VirtualAlloc(NULL, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    }
    static void operator delete(void* object) { VirtualFree(object, 0, MEM_RELEASE); }
};

EventOwner* g_owner = nullptr;
std::string g_ownerLog;

bool DestroyOwner(void*)
{
    g_ownerLog += "d";
    delete g_owner;
    g_owner = nullptr;
    return true;
}
bool NoteBefore(void*)
{
    g_ownerLog += "b";
    return true;
}
bool NoteAfter(void*)
{
    g_ownerLog += "a";
    return true;
}
// Fires the owner's event once more from inside a handler of the same event.
bool g_firedAgain = false;
bool FireAgain(void*)
{
    if (g_firedAgain)
        return true;
    g_firedAgain = true;
    g_ownerLog += "[";
    const bool answer = g_owner->OnClose(nullptr);
    g_ownerLog += answer ? "]" : "x]";
    return answer;
}

}  // namespace

TEST_CASE("Event sources: handlers that add or remove delegates during the walk")
{
    struct Case
    {
        const char* name;
        Subscriber::Action firstAction;   // taken by A; B and C only log
        Subscriber::Action secondAction;  // taken by B
        const char* firstWalk;
        const char* secondWalk;
    };
    const Case cases[] = {
        // A leaves: B, the next one, is still called.
        {"the first removes itself", Subscriber::kRemoveSelf, Subscriber::kNothing, "ABC", "BC"},
        {"the middle one removes itself", Subscriber::kNothing, Subscriber::kRemoveSelf, "ABC", "AC"},
        // A removes C before C's turn: C is not called.
        {"one removes a later one", Subscriber::kRemoveOther, Subscriber::kNothing, "AB", "AB"},
        // A adds D: D waits for the next walk.
        {"one adds another", Subscriber::kAddOther, Subscriber::kNothing, "ABC", "ABCD"},
        // B walks the list again from inside and removes itself there: the inner walk goes
        // on with C, the outer one too.
        {"a nested walk", Subscriber::kNothing, Subscriber::kReenter, "AB(ABC)C", "AC"},
    };
    for (const Case& c : cases) {
        const std::string name = c.name;
        CAPTURE(name);
        std::string log;
        CEventSource source;
        Subscriber a, b, cc, d;
        Subscriber* all[] = {&a, &b, &cc, &d};
        const char names[] = "ABCD";
        for (int i = 0; i < 4; ++i) {
            all[i]->source = &source;
            all[i]->log = &log;
            all[i]->name = names[i];
        }
        a.action = c.firstAction;
        a.other = c.firstAction == Subscriber::kAddOther ? &d : &cc;
        b.action = c.secondAction;
        source += MakeDelegate(&a, &Subscriber::Handle);
        source += MakeDelegate(&b, &Subscriber::Handle);
        source += MakeDelegate(&cc, &Subscriber::Handle);

        CHECK(source(nullptr));
        CHECK(log == std::string(c.firstWalk));
        a.action = b.action = Subscriber::kNothing;
        log.clear();
        CHECK(source(nullptr));
        CHECK(log == std::string(c.secondWalk));
    }
}

TEST_CASE("Event sources: a handler that destroys the owner ends the walk safely")
{
    struct Case
    {
        const char* name;
        bool nested;
        const char* log;
    };
    const Case cases[] = {
        {"from the walk", false, "bd"},
        // The inner walk destroys the owner; the outer walk must stop too.
        {"from a nested walk", true, "b[bdx]"},
    };
    for (const Case& c : cases) {
        const std::string name = c.name;
        CAPTURE(name);
        g_liveDelegates = 0;
        g_ownerLog.clear();
        g_firedAgain = false;
        g_owner = new EventOwner;
        REQUIRE(g_owner != nullptr);
        g_owner->OnClose += CountedDelegate(NoteBefore);
        if (c.nested)
            g_owner->OnClose += CountedDelegate(FireAgain);
        g_owner->OnClose += CountedDelegate(DestroyOwner);
        g_owner->OnClose += CountedDelegate(NoteAfter);
        REQUIRE(g_liveDelegates == (c.nested ? 4 : 3));

        // A destroyed source answers false: the caller must not go on with its owner.
        CHECK_FALSE(g_owner->OnClose(nullptr));
        CHECK(g_owner == nullptr);
        CHECK(g_ownerLog == std::string(c.log));
        CHECK(g_liveDelegates == 0);  // every delegate freed, the running ones after they returned
    }
}

TEST_CASE("Event sources: removals during a walk free every delegate exactly once")
{
    g_liveDelegates = 0;
    {
        CEventSource source;
        static CEventSource* s_source;
        s_source = &source;
        struct Handlers
        {
            static bool RemoveAll(void*)
            {
                *s_source -= CountedDelegate(RemoveAll);
                *s_source -= CountedDelegate(Other);
                return true;
            }
            static bool Other(void*) { return true; }
        };
        source += CountedDelegate(Handlers::RemoveAll);
        source += CountedDelegate(Handlers::Other);
        REQUIRE(g_liveDelegates == 2);
        CHECK(source(nullptr));
        CHECK_FALSE(source);
        CHECK(g_liveDelegates == 0);
        source += CountedDelegate(Handlers::Other);
        CHECK(source);
    }
    CHECK(g_liveDelegates == 0);
}
