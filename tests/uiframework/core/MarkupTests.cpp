/*
 * Unit tests for CXmlDocument parsing and CXmlNode navigation. They cover which documents load and
 * into what tree, which malformed inputs fail with which error text and location, attribute limits
 * and copying, and whitespace folding. They also check that each byte encoding yields the same
 * tree as the wide-text load. DescribeTree flattens a whole tree into one string, so two loads
 * compare with a single equality. Utf16Bytes builds encoded input, and Narrow builds readable
 * captions for failures.
 */
#include <doctest/doctest.h>

#include "../../../uiframework/core/XmlDocument.h"
#include "SkinTestFiles.h"

#include <string>
#include <vector>

using namespace SkinUI;

namespace {

// Uses CRLF line ends, a comment before the root, entity references in both an attribute and text,
// and spaces around "=" on Button.
const wchar_t kSkin[] = L"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                        L"<!-- main window -->\r\n"
                        L"<Window size=\"500,50\" caption=\"0,0,0,30\">\r\n"
                        L"  <Font id=\"0\" name=\"\x5FAE\x8F6F\x96C5\x9ED1\" size=\"12\"/>\r\n"
                        L"  <VerticalLayout bkcolor=\"#FFFFFFFF\">\r\n"
                        L"    <Label name=\"title\" text=\"Say &quot;hi&quot; &amp; go\"/>\r\n"
                        L"    <Text name=\"body\">x &lt; y</Text>\r\n"
                        L"    <Button name = \"ok\" />\r\n"
                        L"  </VerticalLayout>\r\n"
                        L"</Window>\r\n";

// Names, attributes and character data of a whole tree, to compare loads.
void DescribeTree(const CXmlNode& node, std::wstring& out, int budget = 10000)
{
    // Each node becomes "<name attr=value ...>", then its text, its children and a closing "/", so
    // "<a><b>//" is a with one child b. budget is passed by value, so it bounds each sibling run
    // and stops a looping chain.
    for (CXmlNode n = node; n.IsValid() && budget-- > 0; n = n.GetNextSibling()) {
        out += L"<";
        out += n.GetName();
        for (int i = 0; i < n.GetAttributeCount(); ++i) {
            out += L" ";
            out += n.GetAttributeName(i);
            out += L"=";
            out += n.GetAttributeValue(i);
        }
        out += L">";
        out += n.GetValue();
        DescribeTree(n.GetFirstChild(), out, budget);
        out += L"/";
    }
}

std::wstring Describe(CXmlDocument& doc)
{
    std::wstring out;
    DescribeTree(doc.GetRoot(), out);
    return out;
}

std::string Utf16Bytes(const std::wstring& text, bool bigEndian)
{
    // The byte order mark comes first: FE FF for big-endian, FF FE for little-endian. Each 16-bit
    // unit is then split into two bytes, so 'A' (0x0041) becomes 00 41 big-endian and 41 00
    // little-endian.
    std::string bytes = bigEndian ? std::string("\xFE\xFF", 2) : std::string("\xFF\xFE", 2);
    for (wchar_t ch : text) {
        const char high = (char)(ch >> 8), low = (char)(ch & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// Keeps only the low byte of each character. It is used only for CAPTURE captions, where non-ASCII
// text comes out garbled.
std::string Narrow(const wchar_t* text)
{
    std::string out;
    for (; *text; ++text)
        out += (char)*text;
    return out;
}

}  // namespace

TEST_CASE("Markup: elements, attributes, data and navigation")
{
    CXmlDocument doc;
    REQUIRE(doc.LoadFromText(kSkin));
    CXmlNode root = doc.GetRoot();
    REQUIRE(root.IsValid());
    CHECK(std::wstring(root.GetName()) == L"Window");
    // A valid node returns an empty string for an out-of-range attribute index such as 2 or -1. A
    // default-constructed node returns nullptr instead, as checked below.
    CHECK(root.GetAttributeCount() == 2);
    CHECK(std::wstring(root.GetAttributeName(1)) == L"caption");
    CHECK(std::wstring(root.GetAttributeValue(0)) == L"500,50");
    CHECK(std::wstring(root.GetAttributeValue(2)) == L"");
    CHECK(std::wstring(root.GetAttributeName(-1)) == L"");
    CHECK_FALSE(root.GetParent().IsValid());
    CHECK_FALSE(root.GetNextSibling().IsValid());

    CXmlNode font = root.GetFirstChild();
    CHECK(std::wstring(font.GetName()) == L"Font");
    CHECK(std::wstring(font.GetAttributeValue(1)) == L"\x5FAE\x8F6F\x96C5\x9ED1");
    CHECK_FALSE(font.HasChildren());
    CHECK(std::wstring(font.GetValue()) == L"");

    CXmlNode layout = font.GetNextSibling();
    CHECK(std::wstring(layout.GetName()) == L"VerticalLayout");
    CHECK(layout.HasChildren());
    CXmlNode label = layout.GetFirstChild();
    // Entity references in attribute values and text come back decoded.
    CHECK(std::wstring(label.GetAttributeValue(1)) == L"Say \"hi\" & go");
    CXmlNode text = label.GetNextSibling();
    CHECK(std::wstring(text.GetName()) == L"Text");
    CHECK(std::wstring(text.GetValue()) == L"x < y");
    CXmlNode button = text.GetNextSibling();
    CHECK(std::wstring(button.GetName()) == L"Button");
    CHECK(std::wstring(button.GetAttributeName(0)) == L"name");
    CHECK(std::wstring(button.GetAttributeValue(0)) == L"ok");
    CHECK_FALSE(button.HasChildren());
    CHECK(std::wstring(button.GetParent().GetName()) == L"VerticalLayout");

    CXmlNode empty;
    CHECK_FALSE(empty.IsValid());
    CHECK(empty.GetName() == nullptr);
    CHECK(empty.GetAttributeValue(0) == nullptr);
    CHECK_FALSE(empty.GetFirstChild().IsValid());
    CHECK_FALSE(empty.HasAttributes());
}

TEST_CASE("Markup: documents that load")
{
    struct Case
    {
        const wchar_t* markup;
        const wchar_t* tree;
    };
    // An empty or declaration-only text loads with no root, and a top-level element left open
    // still loads. &#65; and &AMP; are kept exactly as written, while the five named entities are
    // decoded.
    const Case cases[] = {
        {L"<?xml version=\"1.0\"?>  \r\n ", L""},
        {L"", L""},
        {L"<a>", L"<a>/"},  // top level left open
        {L"<a><b/>", L"<a><b>//"},
        {L"<a><b>text", L"<a><b>text//"},
        {L"<!-- one --><a/><!-- two -->", L"<a>/"},
        // An arrow inside a comment does not end it; only "-->" does.
        {L"<w><!-- caption bar -> buttons --><b/></w>", L"<w><b>//"},
        {L"<w><!--a->b->--><b/><!----></w>", L"<w><b>//"},
        {L"<!DOCTYPE w -><w/>", L"<w>/"},
        // A declaration ends at its first ">", not at a later comment's end.
        {L"<!DOCTYPE skin><Window><!-- caption --><Button/></Window>", L"<Window><Button>//"},
        {L"<Window><!ELEMENT x><Button/><!-- c --></Window>", L"<Window><Button>//"},
        {L"<a v=\"&lt;b&gt;\" w=\"&#65;\" x=\"&AMP;\"/>", L"<a v=<b> w=&#65; x=&AMP;>/"},
        {L"<a>x &amp; y</a>", L"<a>x & y/"},
        {L"<a>&apos;&quot;</a>", L"<a>'\"/"},
        {L"<a x=\"\"></a >", L"<a x=>/"},
        {L"<a>\xD83D\xDE00</a>", L"<a>\xD83D\xDE00/"},
        {L"<a/><b/>", L"<a>/<b>/"},  // siblings at the top
        {L"<ns:a_1 k:v=\"1\"/>", L"<ns:a_1 k:v=1>/"},
    };
    for (const Case& c : cases) {
        CAPTURE(Narrow(c.markup));
        CXmlDocument doc;
        CHECK(doc.LoadFromText(c.markup));
        CHECK(Describe(doc) == c.tree);
    }
}

TEST_CASE("Markup: malformed documents fail with their error texts")
{
    std::wstring tooDeep;
    // Builds kMaxNestingDepth + 2 opening tags, one past the depth the loader accepts.
    for (int i = 0; i <= CXmlDocument::kMaxNestingDepth + 1; ++i)
        tooDeep += L"<a>";
    struct Case
    {
        std::wstring markup;
        const wchar_t* error;
    };
    // Unlike a top-level element, a nested one left open fails. Attribute values must use double
    // quotes, and '-' is refused in attribute names, although ':' and '_' load in the previous
    // case.
    const Case cases[] = {
        {L"text", L"Expected start tag"},
        {L"<a><b><c/>", L"Expected start tag"},  // nested and left open
        {L"<a x='1'/>", L"Expected attribute value"},
        {L"<a x-y=\"1\"/>", L"Error while parsing attributes"},
        {L"<a x=\"1\" b>", L"Error while parsing attributes"},
        {L"<a x=\"1/>", L"Error while parsing attribute string"},
        {L"<a", L"Error parsing element name"},
        {L"<a x=\"1\"/ >", L"Expected start-tag closing"},
        {L"<a><b><c>text", L"Expected end-tag start"},
        {L"<a></b>", L"Unmatched closing tag"},
        {L"<a></ab>", L"Unmatched closing tag"},
        {L"<a></a", L"Unmatched closing tag"},
        {L"<a/><!-- never closed <b/>", L"Comment not closed"},
        {L"<a/><!-- ends only at an arrow -> <b/>", L"Comment not closed"},
        {L"<?xml version=\"1.0\"", L"Declaration not closed"},
        {L"<a/><!DOCTYPE skin", L"Declaration not closed"},
        {L"<a><![CDATA[ x ]]></a>", L"CDATA section not supported"},
        {L"<a><![CDATA[ never closed", L"CDATA section not supported"},
        {tooDeep, L"Elements nested too deeply"},
    };
    for (const Case& c : cases) {
        CAPTURE(Narrow(c.markup.substr(0, 40).c_str()));
        CXmlDocument doc;
        CHECK_FALSE(doc.LoadFromText(c.markup.c_str()));
        CHECK(std::wstring(doc.GetErrorMessage()) == c.error);
        CHECK_FALSE(doc.GetRoot().IsValid());
    }

    CXmlDocument doc;
    CHECK_FALSE(doc.LoadFromText(L"<a></b>"));
    // The error location is the text left after "</", so a mismatched "</b>" reports "b>".
    CHECK(std::wstring(doc.GetErrorLocation()) == L"b>");
    const std::wstring longTail = L"<a x=\"1\" " + std::wstring(100, L'y') + L">";
    CHECK_FALSE(doc.LoadFromText(longTail.c_str()));
    // The location is cut to 49 characters even though the unparsed tail is over 100.
    CHECK(std::wstring(doc.GetErrorLocation()).size() == 49);

    // A nesting depth far beyond real skins still loads.
    std::wstring deep;
    for (int i = 0; i < 500; ++i)
        deep += L"<a>";
    for (int i = 0; i < 500; ++i)
        deep += L"</a>";
    // 500 levels load, so the nesting limit sits well above real skins while tooDeep still trips
    // it.
    CHECK(doc.LoadFromText(deep.c_str()));
}

TEST_CASE("Markup: attribute limits, copying and whitespace folding")
{
    std::wstring many = L"<a";
    for (int i = 1; i <= 65; ++i)
        many += L" a" + std::to_wstring(i) + L"=\"v" + std::to_wstring(i) + L"\"";
    many += L"/>";
    CXmlDocument doc;
    REQUIRE(doc.LoadFromText(many.c_str()));
    CXmlNode node = doc.GetRoot();
    // Only the first 64 attributes are kept, so a65 is dropped and cannot be found by name either.
    CHECK(node.GetAttributeCount() == 64);
    CHECK(std::wstring(node.GetAttributeValue(63)) == L"v64");
    wchar_t buffer[8];
    CHECK_FALSE(node.CopyAttributeValue(L"a65", buffer, 8));

    REQUIRE(doc.LoadFromText(L"<a Name=\"abcdef\" name=\"second\"/>"));
    node = doc.GetRoot();
    wmemset(buffer, L'#', 8);
    // The name lookup ignores case and takes the first match. It copies at most the given count of
    // characters.
    CHECK(node.CopyAttributeValue(L"NAME", buffer, 3));  // first match, case ignored
    CHECK(std::wstring(buffer, 4) == L"abc#");           // no terminator when it fills
    CHECK(node.CopyAttributeValue(L"name", buffer, 8));
    CHECK(std::wstring(buffer) == L"abcdef");
    // A shorter value is padded with terminators up to the count, so slot 7 is L'\0' here.
    CHECK(buffer[7] == L'\0');  // padded with terminators
    CHECK_FALSE(node.CopyAttributeValue(L"missing", buffer, 8));

    CXmlDocument folding;
    // With folding on, runs of spaces and tabs inside attribute values and text collapse to one
    // space. A default document keeps them, as the next load shows.
    folding.SetPreserveWhitespace(false);
    REQUIRE(folding.LoadFromText(L"<a t=\"x  \t y\">one   two</a>"));
    CHECK(std::wstring(folding.GetRoot().GetAttributeValue(0)) == L"x y");
    CHECK(std::wstring(folding.GetRoot().GetValue()) == L"one two");
    REQUIRE(doc.LoadFromText(L"<a t=\"x  y\"/>"));
    CHECK(std::wstring(doc.GetRoot().GetAttributeValue(0)) == L"x  y");
}

TEST_CASE("Markup: UTF-8 with and without BOM, UTF-16 LE and BE, ANSI")
{
    CXmlDocument reference;
    REQUIRE(reference.LoadFromText(kSkin));
    const std::wstring expected = Describe(reference);

    const std::string utf8 = SkinTest::ToUtf8(kSkin);
    struct Case
    {
        const char* name;
        std::string bytes;
        int encoding;
    };
    const Case cases[] = {
        {"UTF-8", utf8, XML_ENCODING_UTF8},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + utf8, XML_ENCODING_UTF8},
        {"UTF-16 LE", Utf16Bytes(kSkin, false), XML_ENCODING_UTF16},
        {"UTF-16 BE", Utf16Bytes(kSkin, true), XML_ENCODING_UTF16},
        {"UTF-16 LE, odd last byte", Utf16Bytes(kSkin, false) + "x", XML_ENCODING_UTF16},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        // The loader gets read-only memory, as a locked resource would be: it must not
        // write to it (a big-endian text used to be swapped in place).
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        // Each input is copied into a fresh page that is then made read-only, so any write by the
        // loader faults and fails the case.
        void* page = VirtualAlloc(NULL, c.bytes.size(), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        REQUIRE(page != nullptr);
        memcpy(page, c.bytes.data(), c.bytes.size());
        DWORD oldProtection;
        REQUIRE(VirtualProtect(page, c.bytes.size(), PAGE_READONLY, &oldProtection));

        CXmlDocument doc;
        CHECK(doc.LoadFromBytes(page, (DWORD)c.bytes.size(), c.encoding));
        CHECK(Describe(doc) == expected);
        // Confirms the loader left the input bytes untouched.
        CHECK(memcmp(page, c.bytes.data(), c.bytes.size()) == 0);
        VirtualFree(page, 0, MEM_RELEASE);
    }

    CXmlDocument doc;
    CHECK(doc.LoadFromBytes("<a b=\"c\"/>", 10, XML_ENCODING_ANSI));
    CHECK(std::wstring(doc.GetRoot().GetAttributeValue(0)) == L"c");
    // UTF-16 input needs a byte order mark. A lone byte is refused, while a mark alone loads as an
    // empty document with no root.
    CHECK_FALSE(doc.LoadFromBytes("<\0a\0/\0>\0", 8, XML_ENCODING_UTF16));  // no BOM
    CHECK_FALSE(doc.LoadFromBytes("\xFF", 1, XML_ENCODING_UTF16));
    CHECK(doc.LoadFromBytes("\xFF\xFE", 2, XML_ENCODING_UTF16));  // empty text
    CHECK_FALSE(doc.GetRoot().IsValid());
}
