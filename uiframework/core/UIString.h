#pragma once

#include <stddef.h>

namespace SkinUI {

// The framework's wide string. Short texts (most names, attribute values and class
// names) stay in the inline buffer and never touch the heap; longer ones get a heap
// block sized for the text. No length is stored: every length is a scan to the
// terminator, which keeps the object at one pointer plus the buffer.
class CUIString
{
public:
    enum {
        kInlineCapacity = 64,
        kMaxInlineLength = 62
    };

    CUIString();
    CUIString(wchar_t ch);
    CUIString(const wchar_t* text, int length = -1);
    CUIString(const CUIString& other);
    ~CUIString();

    CUIString& operator=(const CUIString& other);
    CUIString& operator=(const wchar_t* text);
    CUIString& operator=(wchar_t ch);

    void Assign(const wchar_t* text, int length = -1);
    void Append(const wchar_t* text);

    CUIString& operator+=(const CUIString& other);
    CUIString& operator+=(const wchar_t* text);
    CUIString& operator+=(wchar_t ch);
    CUIString operator+(const CUIString& other) const;
    CUIString operator+(const wchar_t* text) const;

    bool operator==(const wchar_t* text) const;
    bool operator!=(const wchar_t* text) const;
    bool operator==(const CUIString& other) const { return *this == other.m_text; }
    bool operator!=(const CUIString& other) const { return *this != other.m_text; }
    bool operator<(const wchar_t* text) const;

    int Compare(const wchar_t* text) const;
    int CompareNoCase(const wchar_t* text) const;

    wchar_t GetAt(int index) const { return m_text[index]; }
    void SetAt(int index, wchar_t ch) { m_text[index] = ch; }
    wchar_t operator[](int index) const { return m_text[index]; }
    const wchar_t* GetData() const { return m_text; }
    operator const wchar_t*() const { return m_text; }
    int GetLength() const;
    bool IsEmpty() const { return m_text[0] == L'\0'; }
    void Empty();

    CUIString Left(int count) const;
    CUIString Right(int count) const;
    CUIString Mid(int start, int count = -1) const;

    int Find(const wchar_t* text, int start = 0) const;
    int Find(wchar_t ch, int start = 0) const;
    int ReverseFind(wchar_t ch) const;

    void MakeLower();
    int Replace(const wchar_t* oldText, const wchar_t* newText);

    // Both keep the Windows meaning of the format: "%s" takes a wide string, as
    // everywhere in this UTF-16 framework ("%ls" works too).
    int Format(const wchar_t* format, ...);
    int SmallFormat(const wchar_t* format, ...);

    bool IsInline() const { return m_text == m_inline; }

private:
    void FreeHeapBlock();

    wchar_t* m_text;
    wchar_t m_inline[kInlineCapacity];
};

// A text on the left compares the texts too, not the pointers.
inline bool operator==(const wchar_t* text, const CUIString& s)
{
    return s == text;
}
inline bool operator!=(const wchar_t* text, const CUIString& s)
{
    return s != text;
}

}  // namespace SkinUI
