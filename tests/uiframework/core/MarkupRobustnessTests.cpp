/*
 * Feeds CXmlDocument damaged versions of one valid skin, checking that the parser always finishes
 * and either loads a walkable tree or reports why it failed. The input is damaged two ways: cut at
 * every length, or edited at random positions. Both wide text and bytes in each input encoding are
 * used. LoadAndWalk is the shared check: a failed load must carry a non-empty message and no root,
 * and a successful one is walked depth-first over every node and attribute. A fixed-seed Lcg
 * yields the same edits on every run, so any failure reproduces.
 */
#include <doctest/doctest.h>

#include "../../../uiframework/core/XmlDocument.h"
#include "SkinTestFiles.h"

#include <string>

using namespace SkinUI;

namespace {

// Packs a declaration, a comment, non-ASCII text, entity references (including ones inside a
// quoted value) and mixed text and child content into one skin. Cuts and edits then land in many
// different parser states.
const wchar_t kValidSkin[] =
    L"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    L"<Window size=\"500,50\" mininfo=\"500,50\" roundcorner=\"4,4\">\n"
    L"  <!-- fonts -->\n"
    L"  <Font id=\"0\" name=\"\x5FAE\x8F6F\x96C5\x9ED1\" size=\"14\" bold=\"true\"/>\n"
    L"  <Default name=\"VScrollBar\" value=\"button1normalimage=&quot;file='a.png'&quot;\"/>\n"
    L"  <HorizontalLayout bkcolor=\"#FFFFFFFF\" inset=\"1,1,1,1\">\n"
    L"    <RichEdit name=\"search_text\" text=\"a &lt; b &amp;&amp; c\" multiline=\"false\"/>\n"
    L"    <List name=\"list\" vscrollbar=\"true\"><ListHeader/>text &amp; more</List>\n"
    L"    <Button name=\"ok\" />\n"
    L"  </HorizontalLayout>\n"
    L"</Window>\n";

// Deterministic: the same sequence on every run.
struct Lcg
{
    unsigned int state;
    unsigned int Next()
    {
        state = state * 1664525u + 1013904223u;
        // Shifting out the low 8 bits drops the bits of a power-of-two congruential generator that
        // repeat with the shortest periods.
        return state >> 8;
    }
};

// Loads and, when it loaded, touches every node and attribute; a failure must say why.
void LoadAndWalk(CXmlDocument& doc, bool loaded)
{
    if (!loaded) {
        CHECK(doc.GetErrorMessage()[0] != L'\0');
        CHECK_FALSE(doc.GetRoot().IsValid());
        return;
    }
    // Walks iteratively with a fixed 64-slot stack, one slot per depth. visited caps the walk at
    // 100000 nodes, so a sibling chain that loops cannot hang the test.
    int visited = 0;
    CXmlNode stack[64];
    int depth = 0;
    stack[depth] = doc.GetRoot();
    while (depth >= 0 && visited < 100000) {
        CXmlNode node = stack[depth];
        // An invalid node marks the end of a sibling list: pop one level and move the parent's
        // slot on to its next sibling.
        if (!node.IsValid()) {
            --depth;
            if (depth >= 0)
                stack[depth] = stack[depth].GetNextSibling();
            continue;
        }
        ++visited;
        (void)node.GetName();
        (void)node.GetValue();
        for (int i = 0; i < node.GetAttributeCount(); ++i) {
            (void)node.GetAttributeName(i);
            (void)node.GetAttributeValue(i);
        }
        // Children below depth 64 are skipped, not pushed, so the fixed stack cannot overflow. The
        // walk just moves on to the sibling.
        if (node.HasChildren() && depth + 1 < 64)
            stack[++depth] = node.GetFirstChild();
        else
            stack[depth] = node.GetNextSibling();
    }
    CHECK(visited < 100000);
}

}  // namespace

TEST_CASE("Markup robustness: every truncation of a valid skin")
{
    const std::wstring text = kValidSkin;
    const std::string utf8 = SkinTest::ToUtf8(text);
    int failures = 0;
    // Every prefix from the empty string up to the whole text is tried.
    for (size_t length = 0; length <= text.size(); ++length) {
        CXmlDocument doc;
        const bool loaded = doc.LoadFromText(text.substr(0, length).c_str());
        failures += loaded ? 0 : 1;
        LoadAndWalk(doc, loaded);
    }
    // Byte-level truncation also cuts UTF-8 sequences in half.
    for (size_t length = 0; length <= utf8.size(); ++length) {
        CXmlDocument doc;
        LoadAndWalk(doc, doc.LoadFromBytes(utf8.data(), (DWORD)length, XML_ENCODING_UTF8));
    }
    // At least one prefix must fail, showing the truncations actually produce broken markup.
    CHECK(failures > 0);
}

TEST_CASE("Markup robustness: thousands of deterministic mutations")
{
    const std::wstring text = kValidSkin;
    const wchar_t interesting[] = {L'<', L'>', L'/',  L'"', L'=',  L'&',      L';',      L'!', L'?',
                                   L'-', L' ', L'\0', L'a', L'\'', L'\xD800', L'\xFFFF', L'\t'};
    Lcg random = {12345u};
    int loadedCount = 0;
    for (int round = 0; round < 4000; ++round) {
        std::wstring mutated = text;
        // Each round makes 1 to 4 edits on a fresh copy of the skin.
        const int edits = 1 + (int)(random.Next() % 4);
        for (int e = 0; e < edits; ++e) {
            const size_t pos = random.Next() % mutated.size();
            const wchar_t ch = interesting[random.Next() % (sizeof(interesting) / sizeof(interesting[0]))];
            // An edit replaces one character, inserts one, or erases 1 to 8. erase clamps the
            // count at the end of the string.
            switch (random.Next() % 3) {
            case 0:
                mutated[pos] = ch;
                break;
            case 1:
                mutated.insert(pos, 1, ch);
                break;
            default:
                mutated.erase(pos, 1 + random.Next() % 8);
                break;
            }
        }
        CXmlDocument doc;
        const bool loaded = doc.LoadFromText(mutated.c_str());
        loadedCount += loaded ? 1 : 0;
        LoadAndWalk(doc, loaded);
    }
    // Both outcomes occur, so the mutations reach into the parser's paths.
    CHECK(loadedCount > 0);
    CHECK(loadedCount < 4000);

    // Random bytes through every input encoding.
    for (int round = 0; round < 1500; ++round) {
        std::string bytes = SkinTest::ToUtf8(text);
        for (int e = 0; e < 6; ++e)
            bytes[random.Next() % bytes.size()] = (char)(random.Next() & 0xFF);
        // round % 3 is passed straight through as the encoding value, so the encodings cycle.
        // Rounds with value 1 also get a big-endian byte order mark in front.
        if (round % 3 == 1)
            bytes.insert(0, "\xFE\xFF");
        CXmlDocument doc;
        LoadAndWalk(doc, doc.LoadFromBytes(bytes.data(), (DWORD)bytes.size(), round % 3));
    }
}
