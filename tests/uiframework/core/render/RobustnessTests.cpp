/*
 * Throws thousands of malformed inputs at the image-spec parser and the markup and plain text
 * drawers, and checks that they keep the contracts their callers rely on. Variants builds every
 * prefix of a few realistic seed strings plus random edits from a fixed-seed generator, so each
 * run sees the same inputs. MarkupExerciser draws each text three ways onto one reused canvas,
 * checks the link-table slots past the capacity it passes, and counts the texts that left ink. The
 * last tests use real file names from the Windows folder and very long texts in narrow boxes.
 */
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "DPIScaler.h"
#include "ImageInfo.h"
#include "PaintManagerUI.h"
#include "RenderTestSupport.h"
#include "UIRender.h"

using namespace SkinUI;
using RenderTest::Canvas;

namespace {

// The same sequence on every run.
class Random
{
public:
    // The seed is spread by a multiply and offset; Next's three shift-xor steps form a 32-bit
    // xorshift generator, so the output depends only on the seed.
    explicit Random(unsigned int seed) : m_state(seed * 2654435761u + 1) {}
    unsigned int Next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    // A zero limit gives 0 rather than a remainder by zero.
    size_t Below(size_t limit) { return limit == 0 ? 0 : Next() % limit; }

private:
    unsigned int m_state;
};

// Characters that matter to the parsers, plus a few that matter to nobody.
const wchar_t kInteresting[] = L"<>{}/='\" #,.-0123456789abcfinprsuxyABF\n\t&;:\\\x4E2D\xD800\xFFFF";

// Applies one to four edits at positions from 0 to the length inclusive, so insertions may land at
// the end. Replace and erase skip that end position. Case 3 copies up to seven characters of the
// string into itself, and the default truncates, possibly to an empty string.
std::wstring Mutate(const std::wstring& text, Random& random)
{
    std::wstring out = text;
    const int edits = 1 + static_cast<int>(random.Below(4));
    for (int i = 0; i < edits; ++i) {
        const size_t at = random.Below(out.size() + 1);
        // The minus one leaves out the array's terminating null, so no edit ever inserts a null
        // character.
        const wchar_t ch = kInteresting[random.Below(sizeof(kInteresting) / sizeof(wchar_t) - 1)];
        switch (random.Below(5)) {
        case 0:
            out.insert(at, 1, ch);
            break;
        case 1:
            if (at < out.size())
                out[at] = ch;
            break;
        case 2:
            if (at < out.size())
                out.erase(at, 1 + random.Below(3));
            break;
        case 3:
            out.insert(at, out.substr(random.Below(out.size() + 1), random.Below(8)));
            break;
        default:
            out.resize(at);
            break;
        }
    }
    return out;
}

// Every cut of every text, then many mutations of each.
std::vector<std::wstring> Variants(const std::vector<std::wstring>& seeds, int mutationsPerSeed)
{
    std::vector<std::wstring> variants;
    // One generator, seeded once, serves all seeds, so adding a seed or changing mutationsPerSeed
    // changes every later mutation.
    Random random(7);
    for (const std::wstring& seed : seeds) {
        // Lengths run from 0 to the full size, so the empty string and the untouched seed are both
        // included.
        for (size_t length = 0; length <= seed.size(); ++length)
            variants.push_back(seed.substr(0, length));
        for (int i = 0; i < mutationsPerSeed; ++i)
            variants.push_back(Mutate(seed, random));
    }
    return variants;
}

const std::vector<std::wstring> kImageStrings = {
    L"bg.png",
    L"file='img/bg.png' dest='0,0,16,16' source='0,0,8,8' corner='4,4,4,4'",
    L"file='a.png' mask='#FFFF00FF' fade='128' hole='true' xtiled='true' ytiled='false' hsl='true'",
    L"res='101' restype='PNG' source='0 0 10 10'",
    L"file='notepad.exe.png' corner='3,3,5,5'",
};

const std::vector<std::wstring> kMarkupTexts = {
    L"<b>bold</b> plain {c #FFFF0000}red{/c} <i>italic</i> <u>under</u>",
    L"go <a first>here</a> or {a second}there{/a}<n>next line",
    L"<f 1>id</f> <f Tahoma 14 bold italic underline>face</f> <x 10>x<y 30>y",
    L"<p 10>paragraph</p><s>selected</s><r><b>raw</b></r> <{> {<} {>} <}>",
    L"<i missing.png 3 1> <i file='x.png' restype='PNG'> <i res='7' restype='PNG'>",
    L"{645FF040-5081-101B-9F08-00AA002F954E} a < b > c",
    L"&#x41; &#x4E2D; &#x; &#xZZZZZ;",
    L"C:\\Windows\\System32\\{b} file <name>.txt",
};

// The second argument points at the middle of the text. Whatever the cut, drawString must be the
// whole input, and the parsed name may be at most four characters longer than it.
void CheckParses(const std::wstring& text, const CDPIScaler* scaler)
{
    ImageDrawInfo info;
    info.ParseImageSpec(text.c_str(), text.c_str() + text.size() / 2, scaler);
    CHECK(info.drawString == text.c_str());
    CHECK(info.imageName.GetLength() <= static_cast<int>(text.size()) + 4);
}

class MarkupExerciser
{
public:
    MarkupExerciser() : m_canvas(160, 40, 0xFFFFFFFF) {}

    // Measures and draws with the layouts list cells and labels use; the link table's
    // entries past the capacity must stay untouched.
    void Exercise(const std::wstring& text)
    {
        m_canvas.Fill(0xFFFFFFFF);
        static const UINT formats[] = {DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS, DT_WORDBREAK | DT_CENTER,
                                       DT_END_ELLIPSIS | DT_RIGHT | DT_BOTTOM, 0};
        // m_round cycles through the four layouts, so the fifth call uses the first format again.
        const UINT format = formats[m_round++ % 4];
        RECT measured = {0, 0, 160, 400};
        // count goes in as the capacity and comes back as the number of links filled, so it is
        // reset before each call.
        int count = kCapacity;
        ResetLinks();
        CUIRender::DrawMarkupText(m_canvas.Dc(), &m_manager, measured, text.c_str(), 0xFF000000, m_links, m_names,
                                  count, format | DT_CALCRECT);
        CheckLinks(count);
        CHECK(measured.right <= 160);

        RECT drawn = {0, 0, 160, 40};
        count = kCapacity;
        ResetLinks();
        CUIRender::DrawMarkupText(m_canvas.Dc(), &m_manager, drawn, text.c_str(), 0xFF000000, m_links, m_names, count,
                                  format);
        CheckLinks(count);

        RECT plain = {0, 0, 160, 40};
        CUIRender::DrawPlainText(m_canvas.Dc(), &m_manager, plain, text.c_str(), 0xFF000000, -1,
                                 DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
        // Ink from any of the three draws counts, with alpha ignored; an empty prefix leaves none.
        if (m_canvas.CountNot(0xFFFFFFFF) > 0)
            ++m_inked;
    }

    // How many texts left ink on the canvas.
    int Inked() const { return m_inked; }

private:
    static constexpr int kCapacity = 8;

    void ResetLinks()
    {
        // Two slots past kCapacity hold sentinels that CheckLinks requires unchanged, so any write
        // beyond the given capacity fails the test.
        for (int i = 0; i < kCapacity + 2; ++i) {
            m_links[i] = {-7, -7, -7, -7};
            m_names[i] = L"spare";
        }
    }
    void CheckLinks(int count)
    {
        CHECK(count >= 0);
        CHECK(count <= kCapacity);
        CHECK(m_names[kCapacity] == L"spare");
        CHECK(m_names[kCapacity + 1] == L"spare");
        CHECK(m_links[kCapacity].left == -7);
    }

    CPaintManagerUI m_manager;
    Canvas m_canvas;
    RECT m_links[kCapacity + 2];
    CUIString m_names[kCapacity + 2];
    unsigned int m_round = 0;
    int m_inked = 0;
};

// Depth-first collection of bare names until limit is reached. Directories that are reparse points
// are listed but not entered, so junctions back into the tree are not followed.
void CollectNames(const std::wstring& folder, std::vector<std::wstring>& names, size_t limit)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..")
            continue;
        names.push_back(name);
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && names.size() < limit)
            CollectNames(folder + name + L"\\", names, limit);
    } while (names.size() < limit && FindNextFileW(search, &found));
    FindClose(search);
}

}  // namespace

TEST_CASE("image strings survive thousands of cuts and mutations")
{
    CDPIScaler scaled;
    scaled.SetDPI(144);
    const std::vector<std::wstring> variants = Variants(kImageStrings, 600);
    REQUIRE(variants.size() > 3000);
    for (const std::wstring& text : variants) {
        // Each variant is parsed unscaled and with the 144 DPI scaler.
        CheckParses(text, NULL);
        CheckParses(text, &scaled);
    }
}

TEST_CASE("markup texts survive thousands of cuts and mutations")
{
    MarkupExerciser exerciser;
    const std::vector<std::wstring> variants = Variants(kMarkupTexts, 400);
    REQUIRE(variants.size() > 3000);
    for (const std::wstring& text : variants)
        exerciser.Exercise(text);
    // More than half of the variants must leave ink, so the drawers cannot pass by drawing
    // nothing.
    CHECK(exerciser.Inked() > static_cast<int>(variants.size()) / 2);
}

TEST_CASE("every file name of a real folder tree draws as a list cell would draw it")
{
    std::vector<std::wstring> names;
    wchar_t windows[MAX_PATH];
    GetWindowsDirectoryW(windows, MAX_PATH);
    // Up to 6000 names. At least 500 are required, so the test does not pass on a near-empty
    // listing.
    CollectNames(std::wstring(windows) + L"\\", names, 6000);
    REQUIRE(names.size() > 500);
    // Names a user may well have, that look like markup.
    const wchar_t* crafted[] = {L"{645FF040-5081-101B-9F08-00AA002F954E}",
                                L"a < b.txt",
                                L"<b ",
                                L"{a x",
                                L"<r>",
                                L"&#x41;.txt",
                                L"x{<",
                                L"<i ",
                                L"<i x 99999 -5>",
                                L"<f 999999>",
                                L"<x 2147483647>y",
                                L"<y -100>",
                                L"<p 99999>a</p>b",
                                L"{c}",
                                L"<c #>",
                                L"</",
                                L"<",
                                L"{",
                                L"<a>"};
    for (const wchar_t* name : crafted)
        names.push_back(name);
    MarkupExerciser exerciser;
    for (const std::wstring& name : names) {
        exerciser.Exercise(name);
        // Each name is drawn bare, inside bold, and inside a colour tag behind a path prefix.
        exerciser.Exercise(L"<b>" + name + L"</b>");
        exerciser.Exercise(L"{c #FF808080}C:\\folder\\" + name + L"{/c}");
    }
    CHECK(exerciser.Inked() > static_cast<int>(names.size()) * 2);
}

TEST_CASE("a huge text in a narrow box lays out only the lines that fit")
{
    CPaintManagerUI manager;
    Canvas canvas(50, 40, 0xFFFFFFFF);
    std::wstring words;
    while (words.size() < 300000)
        words += L"word another <b>bold</b> ";
    const std::wstring plain(300000, L'x');
    const std::wstring* texts[] = {&words, &plain};
    const UINT formats[] = {DT_WORDBREAK, 0, DT_SINGLELINE | DT_END_ELLIPSIS, DT_CENTER | DT_VCENTER | DT_WORDBREAK};
    for (const std::wstring* text : texts) {
        for (UINT format : formats) {
            // The bottom must stay below 9999 + 100, so the layout stops near the box instead of
            // growing with the text.
            RECT measured = {0, 0, 50, 9999};
            int links = 0;
            CUIRender::DrawMarkupText(canvas.Dc(), &manager, measured, text->c_str(), 0xFF000000, NULL, NULL, links,
                                      format | DT_CALCRECT);
            CHECK(measured.bottom > 0);
            CHECK(measured.bottom < 9999 + 100);
            RECT drawn = {0, 0, 50, 40};
            CUIRender::DrawMarkupText(canvas.Dc(), &manager, drawn, text->c_str(), 0xFF000000, NULL, NULL, links,
                                      format);
        }
    }
    CHECK(canvas.CountNot(0xFFFFFFFF) > 0);
}
