/*
 * Loads skin markup from text, bytes, a skin-folder file or a skin-zip item into one owned UTF-16
 * buffer, then parses that buffer in place into a table of element rows. Each load frees the
 * previous buffers first, converts to UTF-16 and hands the buffer to TakeText, which runs Parse
 * and frees everything again if parsing fails. Parse reserves row 0 and recurses through
 * ParseElements (one nesting level) and ParseElementRest (one element). These write terminators
 * over tag punctuation, so names, attribute values and data become strings that CXmlNode later
 * reads by offset. Fail copies each error into fixed arrays before the buffers go.
 */
#include "XmlDocument.h"

#include "PaintManagerUI.h"

#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#include <new>

namespace SkinUI {

namespace {

// Control characters and space count, but the terminator never does, so whitespace skipping always
// stops at the end of the text.
bool IsWhitespace(wchar_t ch)
{
    return ch != L'\0' && ch <= L' ';
}

void SkipWhitespace(wchar_t*& p)
{
    while (IsWhitespace(*p))
        ++p;
}

// Colons count, so a prefixed name such as a:b reads as one name; a hyphen or dot ends the name at
// that character.
bool IsIdentifierChar(wchar_t ch)
{
    return (ch >= L'a' && ch <= L'z') || (ch >= L'A' && ch <= L'Z') || (ch >= L'0' && ch <= L'9') || ch == L'_' ||
           ch == L':';
}

void SkipIdentifier(wchar_t*& p)
{
    while (IsIdentifierChar(*p))
        ++p;
}

// Keeps at most capacity - 1 characters and always terminates; wcsncpy alone leaves the target
// unterminated when the text is that long or longer.
void CopyTruncated(wchar_t* target, size_t capacity, const wchar_t* text)
{
    wcsncpy(target, text, capacity - 1);
    target[capacity - 1] = L'\0';
}

// One named entity: its full source spelling, the length of that spelling, and the single
// character it decodes to.
struct Entity
{
    const wchar_t* text;
    size_t length;
    wchar_t character;
};

const Entity kEntities[] = {
    {L"&amp;", 5, L'&'}, {L"&lt;", 4, L'<'}, {L"&gt;", 4, L'>'}, {L"&quot;", 6, L'"'}, {L"&apos;", 6, L'\''},
};

}  // namespace

// A null markup gives an empty document, not a failed load; whitespace is kept unless
// SetPreserveWhitespace(false) is called before a load.
CXmlDocument::CXmlDocument(const wchar_t* markup)
    : m_text(NULL), m_elements(NULL), m_elementCount(0), m_elementCapacity(0), m_preserveWhitespace(true)
{
    m_errorMessage[0] = L'\0';
    m_errorLocation[0] = L'\0';
    if (markup != NULL)
        LoadFromText(markup);
}

CXmlDocument::~CXmlDocument()
{
    FreeBuffers();
}

// Both pointers are nulled, so later calls and the destructor free nothing twice; the error
// strings are left alone, so a failure message survives the cleanup after a failed parse.
void CXmlDocument::FreeBuffers()
{
    free(m_text);
    m_text = NULL;
    free(m_elements);
    m_elements = NULL;
    m_elementCount = 0;
    m_elementCapacity = 0;
}

// Row 0 is the placeholder, so a document holding only that row has no root.
CXmlNode CXmlDocument::GetRoot()
{
    return m_elementCount > 1 ? CXmlNode(this, 1) : CXmlNode();
}

// The location is copied rather than pointed at, because it lies in m_text, which TakeText frees
// right after a failed parse; the copy also stops at the first terminator the parser already wrote
// there.
bool CXmlDocument::Fail(const wchar_t* message, const wchar_t* location)
{
    CopyTruncated(m_errorMessage, sizeof(m_errorMessage) / sizeof(m_errorMessage[0]), message);
    CopyTruncated(m_errorLocation, sizeof(m_errorLocation) / sizeof(m_errorLocation[0]),
                  location != NULL ? location : L"");
    return false;
}

// The copy includes the terminator: "ab" takes 3 characters, 6 bytes. Parsing edits only this
// copy, never the caller's string.
bool CXmlDocument::LoadFromText(const wchar_t* markup)
{
    FreeBuffers();
    if (markup == NULL)
        markup = L"";
    const size_t bytes = (wcslen(markup) + 1) * sizeof(wchar_t);
    wchar_t* text = (wchar_t*)malloc(bytes);
    if (text == NULL)
        return Fail(L"Out of memory");
    memcpy(text, markup, bytes);
    return TakeText(text);
}

// Takes ownership of a terminated text and parses it; a failed parse leaves the
// document empty.
bool CXmlDocument::TakeText(wchar_t* text)
{
    m_text = text;
    if (!Parse()) {
        FreeBuffers();
        return false;
    }
    return true;
}

bool CXmlDocument::LoadFromBytes(const void* bytes, DWORD size, int encoding)
{
    FreeBuffers();
    const BYTE* data = (const BYTE*)bytes;
    if (data == NULL)
        size = 0;
    wchar_t* text = NULL;

    if (encoding == XML_ENCODING_UTF16) {
        if (size < 2 || !((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF)))
            return Fail(L"UTF-16 text without a byte-order mark");
        const bool bigEndian = data[0] == 0xFE;
        // A trailing odd byte is dropped: 7 bytes give 7 / 2 - 1 = 2 units, read from bytes 2 to 5
        // after the mark.
        const DWORD units = size / 2 - 1;
        text = (wchar_t*)malloc(((size_t)units + 1) * sizeof(wchar_t));
        if (text == NULL)
            return Fail(L"Out of memory");
        // Swapped while copying: the caller's buffer may be read-only resource memory.
        const BYTE* source = data + 2;
        for (DWORD i = 0; i < units; ++i, source += 2) {
            text[i] = bigEndian ? (wchar_t)((source[0] << 8) | source[1]) : (wchar_t)((source[1] << 8) | source[0]);
        }
        text[units] = L'\0';
    } else {
        // Any encoding value other than UTF-8 and UTF-16 is read through the system code page.
        UINT codePage = CP_ACP;
        if (encoding == XML_ENCODING_UTF8) {
            codePage = CP_UTF8;
            // A text of exactly the three mark bytes becomes empty text, which parses without
            // error into a document with no root.
            if (size > 2 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) {
                data += 3;
                size -= 3;
            }
        }
        int units = 0;
        // Empty input skips the conversion, because MultiByteToWideChar fails on a zero length and
        // would fail the load.
        if (size > 0) {
            units = MultiByteToWideChar(codePage, 0, (const char*)data, (int)size, NULL, 0);
            if (units <= 0)
                return Fail(L"Could not convert the text");
        }
        text = (wchar_t*)malloc(((size_t)units + 1) * sizeof(wchar_t));
        if (text == NULL)
            return Fail(L"Out of memory");
        if (units > 0)
            MultiByteToWideChar(codePage, 0, (const char*)data, (int)size, text, units);
        text[units] = L'\0';
    }
    return TakeText(text);
}

// The table grows by half plus 500 rows (0, 500, 1250, 2375). A failed realloc leaves the old
// table in m_elements, so FreeBuffers still frees it. Callers keep rows by index, never by
// pointer, because growth may move the table. Each new row is zeroed so that its links start as 0,
// none.
bool CXmlDocument::AddElement(ULONG* index)
{
    if (m_elementCount >= m_elementCapacity) {
        const int capacity = m_elementCapacity + m_elementCapacity / 2 + 500;
        Element* elements = (Element*)realloc(m_elements, (size_t)capacity * sizeof(Element));
        if (elements == NULL)
            return false;
        m_elements = elements;
        m_elementCapacity = capacity;
    }
    *index = (ULONG)m_elementCount++;
    memset(&m_elements[*index], 0, sizeof(Element));
    return true;
}

// Text that is empty, or holds only whitespace and comments, parses without error but adds no row
// after the placeholder, so IsValid stays false.
bool CXmlDocument::Parse()
{
    m_elementCount = 0;
    m_errorMessage[0] = L'\0';
    m_errorLocation[0] = L'\0';
    ULONG placeholder;
    if (!AddElement(&placeholder))
        return Fail(L"Out of memory");
    wchar_t* p = m_text;
    return ParseElements(p, 0, 0);
}

// Parses the elements of one level until the parent's closing tag ("</", left for the
// caller) or the end of the text.
bool CXmlDocument::ParseElements(wchar_t*& p, ULONG parent, int depth)
{
    if (depth > kMaxNestingDepth)
        return Fail(L"Elements nested too deeply", p);
    // The last sibling on this level; while it is 0, the next element is linked from the parent as
    // its first child instead.
    ULONG previous = 0;
    for (;;) {
        SkipWhitespace(p);
        // Only the top-level list (parent 0) and the root's children (parent 1) may stop at the
        // end of the text; any deeper level without its closing tag fails below.
        if (*p == L'\0' && parent <= 1)
            return true;
        if (*p != L'<')
            return Fail(L"Expected start tag", p);
        // A closing tag is left in place for the parent's ParseElementRest, which checks its name.
        if (p[1] == L'/')
            return true;
        *p++ = L'\0';
        // The '<' has just become a terminator that ends the previous data; whitespace after it is
        // allowed, so "< a>" names "a".
        SkipWhitespace(p);

        if (*p == L'!' || *p == L'?') {
            // Comments, declarations and processing instructions are dropped. One that never
            // ends would swallow the rest of the document, so it fails the load instead. A
            // comment may hold "->" or ">" (an arrow in a note): only "-->" ends it; any other
            // "<!" declaration ends at its first ">". Character data sections are not read.
            if (wcsncmp(p, L"![CDATA[", 8) == 0)
                return Fail(L"CDATA section not supported", p);
            const bool comment = wcsncmp(p, L"!--", 3) == 0;
            const wchar_t* closing = comment ? L"-->" : *p == L'!' ? L">" : L"?>";
            // For a comment, the search starts after "!--", so "<!-->" is not closed by its own
            // dashes.
            const wchar_t* end = wcsstr(comment ? p + 3 : p, closing);
            if (end == NULL)
                return Fail(comment ? L"Comment not closed" : L"Declaration not closed", p);
            p = (wchar_t*)end + wcslen(closing);
            continue;
        }

        ULONG element;
        if (!AddElement(&element))
            return Fail(L"Out of memory", p);
        // The name is still unterminated here: its terminator goes in after ParseElementRest,
        // which must first read the character after the name.
        m_elements[element].nameOffset = (ULONG)(p - m_text);
        m_elements[element].parent = parent;
        if (previous != 0)
            m_elements[previous].nextSibling = element;
        else if (parent != 0)
            m_elements[parent].firstChild = element;

        wchar_t* name = p;
        SkipIdentifier(p);
        // A '<' at the very end of the text, or followed only by name characters, fails here.
        if (*p == L'\0')
            return Fail(L"Error parsing element name", name);
        wchar_t* nameEnd = p;
        bool documentEnded = false;
        if (!ParseElementRest(p, element, name, nameEnd, depth, &documentEnded))
            return false;
        *nameEnd = L'\0';
        // The text ended inside this element, so no siblings or closing tags follow on any level.
        if (documentEnded)
            return true;
        SkipWhitespace(p);
        previous = element;
    }
}

// From the end of the element name to past its closing tag: attributes, character
// data, children. Sets documentEnded when the text ends inside a top-level element,
// which is accepted.
bool CXmlDocument::ParseElementRest(wchar_t*& p, ULONG element, const wchar_t* name, wchar_t* nameEnd, int depth,
                                    bool* documentEnded)
{
    // Anything but '>' or "/>" right after the name is overwritten with a terminator, which ends
    // the name, and attributes follow.
    if (*p != L'>' && !(p[0] == L'/' && p[1] == L'>')) {
        *p++ = L'\0';
        for (;;) {
            SkipWhitespace(p);
            if (*p == L'>' || *p == L'/' || *p == L'\0')
                break;
            wchar_t* attributeName = p;
            SkipIdentifier(p);
            wchar_t* attributeNameEnd = p;
            SkipWhitespace(p);
            // The '=' becomes a space, then the name end becomes a terminator; with no space
            // before '=' both are the same character, and this order lets the terminator win.
            if (*p != L'=')
                return Fail(L"Error while parsing attributes", attributeName);
            *p++ = L' ';
            *attributeNameEnd = L'\0';
            SkipWhitespace(p);
            // Only double quotes open a value; a single-quoted value fails here.
            if (*p != L'"')
                return Fail(L"Expected attribute value", p);
            // The opening quote stays in the text: CXmlNode finds each value by the quote that
            // follows its name.
            ++p;
            wchar_t* decodedEnd = p;
            ParseData(p, decodedEnd, L'"');
            if (*p == L'\0')
                return Fail(L"Error while parsing attribute string", attributeName);
            *decodedEnd = L'\0';
            // When decoding shortened the value, the closing quote also becomes a space, so the
            // attribute scan skips it with the gap instead of reading it as another attribute.
            if (decodedEnd != p)
                *p = L' ';
            ++p;
        }
    }

    SkipWhitespace(p);
    // The data offset points at the terminator written over '/', so GetValue gives an empty string
    // and the attribute scan stops there.
    if (p[0] == L'/' && p[1] == L'>') {
        m_elements[element].dataOffset = (ULONG)(p - m_text);
        *p = L'\0';
        p += 2;
        return true;
    }
    if (*p != L'>')
        return Fail(L"Expected start-tag closing", p);
    ++p;
    m_elements[element].dataOffset = (ULONG)(p - m_text);
    wchar_t* decodedEnd = p;
    ParseData(p, decodedEnd, L'<');
    // This covers the root (parent 0) and its children (parent 1): only these may lose their
    // closing tags at the end of the text.
    const bool topLevel = m_elements[element].parent <= 1;
    if (*p == L'\0' && topLevel) {
        *decodedEnd = L'\0';
        *documentEnded = true;
        return true;
    }
    if (*p != L'<')
        return Fail(L"Expected end-tag start", p);
    // With a gap left by decoded entities the data can end now; otherwise its end is
    // the "<" that the first child or the closing tag overwrites.
    if (decodedEnd != p)
        *decodedEnd = L'\0';
    // Anything but "</" is a child; the child loop comes back at this element's "</", or at the
    // end of the text only when this element is the root.
    if (p[1] != L'/') {
        if (!ParseElements(p, element, depth + 1))
            return false;
        if (*p == L'\0') {
            // Only the root's children may run to the end of the text.
            *documentEnded = true;
            return true;
        }
    }
    *p = L'\0';
    // The '<' of the closing tag has become the data's terminator; whitespace is allowed before
    // the closing name.
    p += 2;
    SkipWhitespace(p);
    const size_t nameLength = (size_t)(nameEnd - name);
    // The name is compared by length, since its own terminator is not written yet; a closing "ab"
    // for "a" matches the first character, then fails at the '>' check.
    if (wcsncmp(p, name, nameLength) != 0)
        return Fail(L"Unmatched closing tag", p);
    p += nameLength;
    SkipWhitespace(p);
    if (*p != L'>')
        return Fail(L"Unmatched closing tag", p);
    ++p;
    return true;
}

// Character data up to endChar (or the end of the text), decoded over itself: the
// decoded text is never longer than its source. The gap between the decoded end and
// the source position is filled with spaces.
void CXmlDocument::ParseData(wchar_t*& p, wchar_t*& decodedEnd, wchar_t endChar)
{
    while (*p != L'\0' && *p != endChar) {
        if (*p == L'&') {
            bool decoded = false;
            for (const Entity& entity : kEntities) {
                // An '&' that starts none of the five spellings, such as "&nbsp;", is kept as it
                // stands.
                if (wcsncmp(p, entity.text, entity.length) == 0) {
                    *decodedEnd++ = entity.character;
                    p += entity.length;
                    decoded = true;
                    break;
                }
            }
            if (!decoded)
                *decodedEnd++ = *p++;
        } else if (*p == L' ') {
            *decodedEnd++ = *p++;
            // Without whitespace preservation, only whitespace that follows a space character is
            // dropped: "a \n b" gives "a b", but "a\n  b" gives "a\n b".
            if (!m_preserveWhitespace)
                SkipWhitespace(p);
        } else {
            *decodedEnd++ = *p++;
        }
    }
    // Example: "x&amp;y" decodes to "x&y", four characters shorter, so four spaces follow the
    // decoded text. The spaces keep stale source characters out of CXmlNode's attribute scan,
    // which skips whitespace.
    for (wchar_t* gap = decodedEnd; gap < p; ++gap)
        *gap = L' ';
}

bool CXmlDocument::LoadFromFile(const wchar_t* fileName, int encoding)
{
    FreeBuffers();
    if (fileName == NULL)
        return Fail(L"Error opening file");
    BYTE* bytes = NULL;
    DWORD size = 0;
    // The reader is chosen by whether a skin zip name is set.
    const bool read = CPaintManagerUI::GetSkinZipName().IsEmpty() ? ReadFileBytes(fileName, &bytes, &size)
                                                                  : ReadZipItemBytes(fileName, &bytes, &size);
    if (!read)
        return false;
    // LoadFromBytes copies into its own buffer, so the bytes are freed either way; a failed read
    // has already freed them and nulled the pointer.
    const bool loaded = LoadFromBytes(bytes, size, encoding);
    free(bytes);
    return loaded;
}

// The size checks that files and zip items share; null when the size is fine.
const wchar_t* CXmlDocument::CheckFileSize(ULONGLONG size)
{
    // Sizes from 1 up to 4194304 bytes pass and 4194305 is refused, so every accepted size fits
    // the DWORD it is later cast to.
    if (size == 0)
        return L"File is empty";
    if (size >= kTooLargeFileSize)
        return L"File too large";
    return NULL;
}

// Records a failed read: the bytes read so far are dropped.
bool CXmlDocument::FailRead(const wchar_t* failure, BYTE** bytes)
{
    // On entry *bytes must be null or from malloc; free does nothing on null, which covers
    // failures before allocation.
    free(*bytes);
    *bytes = NULL;
    return Fail(failure);
}

bool CXmlDocument::ReadFileBytes(const wchar_t* fileName, BYTE** bytes, DWORD* size)
{
    // The name is appended to the skin folder as given, with no separator added.
    const CUIString path = CPaintManagerUI::GetSkinFolder() + fileName;
    HANDLE file =
        CreateFileW(path.GetData(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return Fail(L"Error opening file");
    LARGE_INTEGER fileSize;
    const wchar_t* failure =
        GetFileSizeEx(file, &fileSize) ? CheckFileSize((ULONGLONG)fileSize.QuadPart) : L"Could not read file";
    if (failure == NULL) {
        *size = (DWORD)fileSize.QuadPart;
        *bytes = (BYTE*)malloc(*size);
        DWORD read = 0;
        // One ReadFile reads the whole file; a short count fails the load rather than leaving part
        // of the buffer unfilled.
        if (*bytes == NULL)
            failure = L"Out of memory";
        else if (!ReadFile(file, *bytes, *size, &read, NULL) || read != *size)
            failure = L"Could not read file";
    }
    // The handle is closed on every path before the result is reported.
    CloseHandle(file);
    return failure != NULL ? FailRead(failure, bytes) : true;
}

bool CXmlDocument::ReadZipItemBytes(const wchar_t* fileName, BYTE** bytes, DWORD* size)
{
    // Set when the handle was opened for this call; only then is it closed at the end.
    bool openedHere = false;
    HZIP zip = CPaintManagerUI::OpenSkinZipForLoad(&openedHere);
    if (zip == NULL)
        return Fail(L"Error opening zip file");

    CUIString itemName(fileName);
    // Backslashes in the skin path become forward slashes before the item is looked up.
    itemName.Replace(L"\\", L"/");
    const wchar_t* failure = NULL;
    int index = -1;
    ZipEntry entry;
    if (FindZipItem(zip, itemName.GetData(), true, &index, &entry) != ZIP_OK)
        failure = L"Could not find ziped file";
    else
        failure = CheckFileSize(entry.unpackedSize);
    if (failure == NULL) {
        *size = entry.unpackedSize;
        *bytes = (BYTE*)malloc(*size);
        if (*bytes == NULL) {
            failure = L"Out of memory";
        } else {
            // A buffer of exactly the unpacked size may end before the reader has seen
            // the end of the item: "more data" is a full read too.
            const ZipResult result = UnzipItemToMemory(zip, index, *bytes, *size);
            if (result != ZIP_OK && result != ZIP_MORE_DATA)
                failure = L"Could not unzip file";
        }
    }
    if (openedHere)
        CloseZip(zip);
    return failure != NULL ? FailRead(failure, bytes) : true;
}

}  // namespace SkinUI
