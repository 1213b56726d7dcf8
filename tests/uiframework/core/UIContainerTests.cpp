/*
 * Checks the framework's small containers and geometry types through their visible results:
 * CUIPtrArray growth, bounds and copying, the HashKey function, CUIStringMap bucket sizing,
 * chaining, move-to-front lookup and iteration order, and the CUIRect, CUISize and CUIPoint
 * helpers. Ptr turns small integers into pointer values, so expected contents can be written as
 * numbers, and these pointers are never dereferenced.
 */
#include <doctest/doctest.h>

#include "../../../uiframework/core/UIGeometry.h"
#include "../../../uiframework/core/UIPtrArray.h"
#include "../../../uiframework/core/UIStringMap.h"

#include <set>
#include <string>

using namespace SkinUI;

namespace {

void* Ptr(int n)
{
    return reinterpret_cast<void*>(static_cast<intptr_t>(n));
}

}  // namespace

TEST_CASE("CUIPtrArray growth, insertion and removal")
{
    CUIPtrArray a;
    CHECK(a.IsEmpty());
    CHECK(a.GetCapacity() == 0);
    CHECK(a.Add(Ptr(1)));
    CHECK(a.GetCapacity() == 11);
    // Items 2 to 11: the eleventh Add grows the block from 11 to 22 slots.
    for (int i = 2; i <= 11; ++i)
        CHECK(a.Add(Ptr(i)));
    CHECK(a.GetSize() == 11);
    CHECK(a.GetCapacity() == 22);  // always one spare slot

    CHECK(a.InsertAt(a.GetSize(), Ptr(12)));  // = count appends
    CHECK(a[11] == Ptr(12));
    // Positions past the count or below zero are refused and leave the array unchanged, as the
    // size of 13 below shows.
    CHECK_FALSE(a.InsertAt(a.GetSize() + 1, Ptr(99)));
    CHECK_FALSE(a.InsertAt(-1, Ptr(99)));
    CHECK(a.InsertAt(0, Ptr(0)));
    CHECK(a.GetSize() == 13);
    for (int i = 0; i < 13; ++i)
        CHECK(a.GetAt(i) == Ptr(i));

    // Removing index 5 shifts later items down by one, so 6 moves to index 5, the size drops to
    // 12, and index 12 is now out of range.
    CHECK(a.Remove(5));
    CHECK(a.GetAt(5) == Ptr(6));
    CHECK_FALSE(a.Remove(12));
    CHECK_FALSE(a.Remove(-1));
    CHECK(a.GetAt(12) == nullptr);
    CHECK(a.GetAt(-1) == nullptr);
    CHECK(a.SetAt(0, Ptr(100)));
    CHECK_FALSE(a.SetAt(12, Ptr(100)));
    CHECK(a.Find(Ptr(100)) == 0);
    CHECK(a.Find(Ptr(5)) == -1);

    CUIPtrArray copy(a);
    CHECK(copy.GetSize() == a.GetSize());
    CHECK(copy.GetAt(11) == a.GetAt(11));

    // Resize sets the capacity as well as the size, both 4 here.
    a.Resize(4);
    CHECK(a.GetSize() == 4);
    CHECK(a.GetCapacity() == 4);
    CHECK(a.GetAt(3) == nullptr);
    a.Empty();
    CHECK(a.GetSize() == 0);
    CHECK(a.GetCapacity() == 0);

    // A constructor argument reserves capacity without adding items.
    CUIPtrArray pre(5);
    CHECK(pre.GetCapacity() == 5);
    CHECK(pre.GetSize() == 0);
}

TEST_CASE("HashKey walks the key from its last character to its first")
{
    // Worked example for "ab": the walk starts at 'b' (98), then gives 98 * 33 + 'a' (97).
    CHECK(HashKey(L"") == 0u);
    CHECK(HashKey(L"a") == 97u);
    CHECK(HashKey(L"ab") == 98u * 33u + 97u);
    // Wraps in unsigned 32-bit arithmetic.
    unsigned int h = 0;
    // Forty 'z' characters overflow 32 bits, so the expected value is built with the same wrapping
    // unsigned loop.
    const std::wstring longKey(40, L'z');
    for (size_t i = longKey.size(); i > 0; --i)
        h = h * 33u + (unsigned int)longKey[i - 1];
    CHECK(HashKey(longKey.c_str()) == h);
}

TEST_CASE("CUIStringMap buckets, insert, set and remove")
{
    // Requests for 5 and -3 buckets both give 16.
    CUIStringMap small(5);
    CHECK(small.GetBucketCount() == 16);
    CUIStringMap negative(-3);
    CHECK(negative.GetBucketCount() == 16);

    CUIStringMap map(83);
    CHECK(map.Find(L"x") == nullptr);
    CHECK(map.Insert(L"font", Ptr(1)));
    // Insert never overwrites an existing key; Set does, and returns the previous value, or null
    // for a new key.
    CHECK_FALSE(map.Insert(L"font", Ptr(2)));
    CHECK(map.Find(L"font") == Ptr(1));
    CHECK(map.Set(L"font", Ptr(3)) == Ptr(1));
    CHECK(map.Find(L"font") == Ptr(3));
    CHECK(map.Set(L"image", Ptr(4)) == nullptr);
    CHECK(map.GetSize() == 2);
    CHECK(map.Find(L"Font") == nullptr);  // keys are case-sensitive
    CHECK(map.Remove(L"font"));
    CHECK_FALSE(map.Remove(L"font"));
    CHECK(map.GetSize() == 1);
    map.RemoveAll();
    CHECK(map.GetSize() == 0);
    // RemoveAll drops the entries but keeps the bucket count.
    CHECK(map.GetBucketCount() == 83);

    // With no buckets, Insert and Remove report false and Find gives null, while Set hands back
    // the value it was given.
    map.Resize(0);
    CHECK_FALSE(map.Insert(L"a", Ptr(1)));
    CHECK(map.Set(L"a", Ptr(7)) == Ptr(7));
    CHECK(map.Find(L"a") == nullptr);
    CHECK_FALSE(map.Remove(L"a"));
    CHECK(map.GetAt(0) == nullptr);
}

TEST_CASE("CUIStringMap chains, move-to-front and iteration order")
{
    // With 16 buckets, keys whose hashes agree modulo 16 share a chain.
    CUIStringMap map(16);
    const wchar_t* keys[] = {L"a", L"q", L"\x0081"};  // 97, 113, 129: all bucket 1
    for (const wchar_t* k : keys)
        CHECK(map.Insert(k, const_cast<wchar_t*>(k)));
    // 'b' is 98, so it sits alone in bucket 2, and that is why iteration reaches it first.
    CHECK(map.Insert(L"b", Ptr(2)));  // bucket 2

    // Iteration: last bucket first, each chain from its head (the newest insert).
    CHECK(std::wstring(map.GetAt(0)) == L"b");
    CHECK(std::wstring(map.GetAt(1)) == L"\x0081");
    CHECK(std::wstring(map.GetAt(2)) == L"q");
    CHECK(std::wstring(map[3]) == L"a");
    CHECK(map.GetAt(4) == nullptr);

    // False leaves the chain order alone; true moves the found node to the head of its chain,
    // pushing the others one place later in GetAt order.
    CHECK(map.Find(L"a", false) == keys[0]);
    CHECK(std::wstring(map.GetAt(1)) == L"\x0081");  // unchanged without moving
    CHECK(map.Find(L"a", true) == keys[0]);
    CHECK(std::wstring(map.GetAt(1)) == L"a");  // moved to the head
    CHECK(std::wstring(map.GetAt(2)) == L"\x0081");
    CHECK(std::wstring(map.GetAt(3)) == L"q");

    CHECK(map.Remove(L"\x0081"));  // from the middle of the chain
    CHECK(map.Find(L"q") == keys[1]);
    CHECK(map.Find(L"a") == keys[0]);
    CHECK(map.GetSize() == 3);

    // Walking by index up to GetSize must visit each remaining key exactly once.
    std::set<std::wstring> seen;
    for (int i = 0; i < map.GetSize(); ++i)
        seen.insert(map.GetAt(i));
    CHECK(seen == std::set<std::wstring>{L"a", L"q", L"b"});
}

TEST_CASE("CUIRect, CUISize and CUIPoint helpers")
{
    CUIRect empty;
    CHECK((empty.left | empty.top | empty.right | empty.bottom) == 0);

    CUIRect r(10, 20, 110, 70);
    CHECK(r.GetWidth() == 100);
    CHECK(r.GetHeight() == 50);
    // Deflate moves each side inward: (10,20,110,70) becomes (15,30,105,60).
    r.Deflate(5, 10);
    CHECK((r.left == 15 && r.top == 30 && r.right == 105 && r.bottom == 60));
    r.Offset(-5, 5);
    CHECK((r.left == 10 && r.top == 35 && r.right == 100 && r.bottom == 65));
    r.MoveToOrigin();
    CHECK((r.left == 0 && r.top == 0 && r.right == 90 && r.bottom == 30));
    RECT other = {-5, 10, 50, 100};
    // Join takes the union: the smaller left and top, the larger right and bottom.
    r.Join(other);
    CHECK((r.left == -5 && r.top == 0 && r.right == 90 && r.bottom == 100));
    CUIRect fromPlatform(other);
    CHECK(fromPlatform.GetWidth() == 55);
    // The wrapper adds no fields beyond those of RECT.
    CHECK(sizeof(CUIRect) == sizeof(RECT));

    SIZE sz = {3, 4};
    CUISize s(sz);
    CHECK((s.cx == 3 && s.cy == 4));
    CHECK((CUISize().cx == 0 && CUISize(1, 2).cy == 2));
    POINT pt = {7, 8};
    CUIPoint p(pt);
    CHECK((p.x == 7 && p.y == 8));
    CHECK((CUIPoint().x == 0 && CUIPoint(5, 6).y == 6));
}
