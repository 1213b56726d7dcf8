#pragma once

#include <windows.h>

#include "XmlNode.h"

namespace SkinUI {

// Input encodings of CXmlDocument::LoadFromBytes and LoadFromFile.
enum XmlEncoding {
    XML_ENCODING_UTF8 = 0,
    XML_ENCODING_UTF16 = 1,  // must start with a byte-order mark (FF FE or FE FF)
    XML_ENCODING_ANSI = 2,   // the system code page
};

// The skin markup parser. It reads the subset of XML that skins use (nested elements,
// double-quoted attributes, character data, the five named entities; comments and
// processing instructions are skipped) into a flat element table over one copy of the
// text, which it edits in place: names, attribute values and character data become
// terminated strings inside that copy. One allocation for the text and one growing
// table: no allocation per element, attribute or string.
class CXmlDocument
{
public:
    // Skin files are small; anything from this size up is refused.
    static const DWORD kTooLargeFileSize = 4 * 1024 * 1024 + 1;
    // Real skins nest a few dozen levels; the limit only keeps a hostile file from
    // exhausting the stack through the parser's recursion.
    static const int kMaxNestingDepth = 1000;

    explicit CXmlDocument(const wchar_t* markup = NULL);
    ~CXmlDocument();

    bool LoadFromText(const wchar_t* markup);
    // The bytes are only read, never changed: they may be read-only resource memory.
    bool LoadFromBytes(const void* bytes, DWORD size, int encoding = XML_ENCODING_UTF8);
    // Reads through the skin source settings of CPaintManagerUI: the skin folder, or
    // the skin zip when one is set.
    bool LoadFromFile(const wchar_t* fileName, int encoding = XML_ENCODING_UTF8);
    void FreeBuffers();

    bool IsValid() const { return m_elementCount > 1; }
    CXmlNode GetRoot();

    // Set after a failed load: what went wrong, and the text where parsing stopped.
    const wchar_t* GetErrorMessage() const { return m_errorMessage; }
    const wchar_t* GetErrorLocation() const { return m_errorLocation; }

    void SetPreserveWhitespace(bool preserve) { m_preserveWhitespace = preserve; }

private:
    friend class CXmlNode;

    // One element; offsets count characters into the text, indexes count table rows
    // (0 = none: row 0 is a placeholder, the root is row 1).
    struct Element
    {
        ULONG nameOffset;
        ULONG firstChild;
        ULONG nextSibling;
        ULONG parent;
        ULONG dataOffset;  // for an empty-element tag: where its "/>" was
    };

    CXmlDocument(const CXmlDocument&);
    CXmlDocument& operator=(const CXmlDocument&);

    static const wchar_t* CheckFileSize(ULONGLONG size);
    bool FailRead(const wchar_t* failure, BYTE** bytes);
    bool ReadFileBytes(const wchar_t* fileName, BYTE** bytes, DWORD* size);
    bool ReadZipItemBytes(const wchar_t* fileName, BYTE** bytes, DWORD* size);
    bool TakeText(wchar_t* text);
    bool Parse();
    bool ParseElements(wchar_t*& p, ULONG parent, int depth);
    bool ParseElementRest(wchar_t*& p, ULONG element, const wchar_t* name, wchar_t* nameEnd, int depth,
                          bool* documentEnded);
    void ParseData(wchar_t*& p, wchar_t*& decodedEnd, wchar_t endChar);
    bool AddElement(ULONG* index);
    bool Fail(const wchar_t* message, const wchar_t* location = NULL);

    wchar_t* m_text;
    Element* m_elements;
    int m_elementCount;
    int m_elementCapacity;
    wchar_t m_errorMessage[100];
    wchar_t m_errorLocation[50];
    bool m_preserveWhitespace;
};

}  // namespace SkinUI
