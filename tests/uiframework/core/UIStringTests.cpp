/*
 * Exercises CUIString through its public calls: the inline buffer that holds up to 62 characters
 * before the text moves to a heap block, construction and appending (including from null and from
 * the string's own storage), comparison, substrings, search, replacement, lowercasing and
 * printf-style formatting. Each case states the exact resulting text, so the checks also fix how
 * positions and counts that fall out of range are clamped.
 */
#include <doctest/doctest.h>

#include "../../../uiframework/core/UIString.h"

#include <string>

using SkinUI::CUIString;

namespace {

std::wstring Repeat(wchar_t ch, int count)
{
    return std::wstring((size_t)count, ch);
}

}  // namespace

TEST_CASE("CUIString keeps up to 62 characters inline and moves to the heap at 63")
{
    const std::wstring text62 = Repeat(L'x', 62);
    CUIString s(text62.c_str());
    CHECK(s.IsInline());
    CHECK(s.GetLength() == 62);

    // One character past 62 forces the move to the heap.
    s += L'y';
    CHECK_FALSE(s.IsInline());
    CHECK(s.GetLength() == 63);
    CHECK(s.GetAt(62) == L'y');

    // Assigning 62 characters again brings the text back into the inline buffer.
    s = text62.c_str();
    CHECK(s.IsInline());
    CHECK(s == text62.c_str());

    CUIString longer(Repeat(L'z', 200).c_str());
    CHECK_FALSE(longer.IsInline());
    longer.Assign(L"abc");
    CHECK(longer.IsInline());
    CHECK(longer == L"abc");
}

TEST_CASE("CUIString construction, assignment and appending")
{
    CHECK(CUIString().IsEmpty());
    CHECK(CUIString(L'q') == L"q");
    // A count of -1 takes the whole text up to its terminator.
    CHECK(CUIString(L"abcdef", 3) == L"abc");
    CHECK(CUIString(L"abcdef", -1) == L"abcdef");
    CHECK(CUIString(nullptr).IsEmpty());

    CUIString s(L"abc");
    // A null pointer, whether assigned or appended, acts as empty text.
    s = static_cast<const wchar_t*>(nullptr);
    CHECK(s.IsEmpty());

    s.Assign(L"abcdef", 2);
    CHECK(s == L"ab");
    s += static_cast<const wchar_t*>(nullptr);
    s += CUIString(L"cd");
    s += L'e';
    CHECK(s == L"abcde");
    CHECK((s + L"!") == L"abcde!");
    CHECK((s + CUIString(L"?")) == L"abcde?");

    // Appending to the copy must leave the source text as it was.
    CUIString copy(s);
    copy += L"more";
    CHECK(s == L"abcde");

    // Appending the string to itself while it crosses to the heap.
    CUIString self(Repeat(L'a', 40).c_str());
    // The source is the string's own buffer while the result grows from 40 to 80 characters and
    // leaves the inline buffer, so the append must still read the right text.
    self += self;
    CHECK(self.GetLength() == 80);
    // GetData() + 70 points into the current heap block at its last 10 of 80 characters, which
    // gives 90.
    self += self.GetData() + 70;
    CHECK(self.GetLength() == 90);
    CHECK(self == Repeat(L'a', 90).c_str());

    // Shrinking back to inline keeps the text when it came from our own heap block.
    CUIString heap(Repeat(L'b', 100).c_str());
    // Assigns the last 10 of 100 characters, taken from inside the very heap block the string
    // gives up when it returns to the inline buffer.
    heap = heap.GetData() + 90;
    CHECK(heap == Repeat(L'b', 10).c_str());
    CHECK(heap.IsInline());
}

TEST_CASE("CUIString comparisons")
{
    CUIString s(L"Label");
    CHECK(s == L"Label");
    CHECK(s != L"label");
    CHECK(s.Compare(L"Label") == 0);
    CHECK(s.Compare(L"Lab") > 0);
    CHECK(s.Compare(L"M") < 0);
    CHECK(s < L"M");
    CHECK_FALSE(s < L"Label");
    CHECK(s.CompareNoCase(L"LABEL") == 0);
    // Ignoring case, "Label" matches the first five characters of "labels", so the shorter text
    // sorts first.
    CHECK(s.CompareNoCase(L"labels") < 0);
    const wchar_t copy[] = L"Label";
    CHECK(copy == s);  // texts, not pointers
    CHECK(L"label" != s);
    CHECK(s == CUIString(copy));
}

TEST_CASE("CUIString Left, Right and Mid")
{
    const CUIString abcdef(L"abcdef");
    struct Case
    {
        const wchar_t* call;
        CUIString result;
        const wchar_t* expected;
    };
    // Out-of-range arguments are clamped: a start at or past the length, or a zero or negative
    // count, gives empty text, while -1 or a count beyond the end stops at the end.
    const Case cases[] = {
        {L"Mid(2, -1)", abcdef.Mid(2, -1), L"cdef"}, {L"Mid(4, 10)", abcdef.Mid(4, 10), L"ef"},
        {L"Mid(0, 0)", abcdef.Mid(0, 0), L""},       {L"Mid(6, 1)", abcdef.Mid(6, 1), L""},
        {L"Mid(1, 2)", abcdef.Mid(1, 2), L"bc"},     {L"Left(-3)", abcdef.Left(-3), L""},
        {L"Left(2)", abcdef.Left(2), L"ab"},         {L"Left(10)", abcdef.Left(10), L"abcdef"},
        {L"Right(2)", abcdef.Right(2), L"ef"},       {L"Right(10) of abc", CUIString(L"abc").Right(10), L"abc"},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        CAPTURE(i);
        CHECK(cases[i].result == cases[i].expected);
    }
}

TEST_CASE("CUIString Find and ReverseFind")
{
    const CUIString s(L"a.b.c");
    CHECK(s.Find(L'.') == 1);
    CHECK(s.Find(L'.', 2) == 3);
    // A start equal to the length (5), or a negative start, finds nothing instead of failing.
    CHECK(s.Find(L'.', 5) == -1);  // start = length
    CHECK(s.Find(L'.', -1) == -1);
    CHECK(s.Find(L'x') == -1);
    CHECK(s.Find(L"b.c") == 2);
    CHECK(s.Find(L"b", 5) == -1);  // the empty tail
    CHECK(s.Find(L"b", 6) == -1);
    CHECK(s.Find(L"") == 0);
    CHECK(s.ReverseFind(L'.') == 3);
    CHECK(s.ReverseFind(L'x') == -1);
    CHECK(CUIString().Find(L'a') == -1);
}

TEST_CASE("CUIString Replace skips inserted text and ignores an empty text to find")
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* find;
        const wchar_t* with;
        int count;
        const wchar_t* expected;
    };
    // The first row shows that the search resumes after the inserted text: each of the three 'a's
    // becomes "aa" exactly once, giving 6 characters and a count of 3.
    const Case cases[] = {
        {L"aaa", L"a", L"aa", 3, L"aaaaaa"},
        {L"a-b-c", L"-", L"", 2, L"abc"},
        {L"img\\a\\b.png", L"\\", L"/", 2, L"img/a/b.png"},
        {L"abc", L"", L"x", 0, L"abc"},
        {L"abc", L"zz", L"x", 0, L"abc"},
        {L"", L"a", L"b", 0, L""},
    };
    for (const Case& c : cases) {
        CUIString s(c.text);
        CHECK(s.Replace(c.find, c.with) == c.count);
        CHECK(s == c.expected);
    }
    CUIString s(L"abc");
    CHECK(s.Replace(nullptr, L"x") == 0);
}

TEST_CASE("CUIString MakeLower and Empty")
{
    CUIString s(L"MiXeD");
    s.MakeLower();
    CHECK(s == L"mixed");
    CUIString heap(Repeat(L'Q', 80).c_str());
    heap.Empty();
    CHECK(heap.IsEmpty());
    // Emptying a heap string also returns it to the inline buffer.
    CHECK(heap.IsInline());
}

TEST_CASE("CUIString formatting keeps the Windows meaning of %s")
{
    CUIString s;
    // %s takes a wide string here, as in the Windows printf family, and the return value is the
    // number of characters written.
    CHECK(s.Format(L"C%sUI", L"Label") == 8);
    CHECK(s == L"CLabelUI");
    CHECK(s.Format(L"C%lsUI", L"Button") == 9);
    CHECK(s == L"CButtonUI");
    CHECK(s.Format(L"%d,%d %08X", 3, -4, 0xFF00FF00u) > 0);
    CHECK(s == L"3,-4 FF00FF00");

    const std::wstring big = Repeat(L'w', 300);
    // 300 characters plus two brackets: Format is not bound by the inline size.
    CHECK(s.Format(L"<%s>", big.c_str()) == 302);
    CHECK(s.GetLength() == 302);
    CHECK(s.GetAt(301) == L'>');

    CHECK(s.SmallFormat(L"C%sUI", L"Label") == 8);
    CHECK(s == L"CLabelUI");
    CHECK(s.SmallFormat(L"#%08X", 0x80FF0000u) == 9);
    CHECK(s == L"#80FF0000");

    const std::wstring hundred = Repeat(L'h', 100);
    // SmallFormat holds at most 63 characters; a longer result returns -1 and keeps the first 63.
    CHECK(s.SmallFormat(L"%s", hundred.c_str()) == -1);
    CHECK(s == Repeat(L'h', 63).c_str());

    const std::wstring exact = Repeat(L'e', 63);
    CHECK(s.SmallFormat(L"%s", exact.c_str()) == 63);
    CHECK(s == exact.c_str());
}
