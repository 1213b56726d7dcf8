#include <doctest/doctest.h>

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
struct LeftPart : Counter { int left = 0; };
struct RightPart : Counter { int right = 0; };
struct BothParts : LeftPart, RightPart {};

int g_staticCalls = 0;

bool StaticHandler(void*)
{
    ++g_staticCalls;
    return true;
}

} // namespace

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
    CHECK(source(nullptr));   // empty: true, so dispatch goes on

    source += MakeDelegate(&a, &Observer::First);
    source += MakeDelegate(&a, &Observer::First);    // same object and function: kept once
    source += MakeDelegate(&a, &Observer::Second);   // another function: added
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
    CHECK(last.calls.empty());   // not called after the veto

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
