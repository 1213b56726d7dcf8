#include "UIString.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

namespace SkinUI {

namespace {

bool PointsInto(const wchar_t* text, const wchar_t* block, int length)
{
    return text >= block && text <= block + length;
}

int ClampCount(int count, int length)
{
    return count < 0 ? 0 : (count > length ? length : count);
}

}  // namespace

CUIString::CUIString() : m_text(m_inline)
{
    m_inline[0] = L'\0';
}

CUIString::CUIString(wchar_t ch) : m_text(m_inline)
{
    m_inline[0] = ch;
    m_inline[1] = L'\0';
}

CUIString::CUIString(const wchar_t* text, int length) : m_text(m_inline)
{
    m_inline[0] = L'\0';
    Assign(text, length);
}

CUIString::CUIString(const CUIString& other) : m_text(m_inline)
{
    m_inline[0] = L'\0';
    Assign(other.m_text);
}

CUIString::~CUIString()
{
    FreeHeapBlock();
}

void CUIString::FreeHeapBlock()
{
    if (m_text != m_inline)
        free(m_text);
    m_text = m_inline;
}

CUIString& CUIString::operator=(const CUIString& other)
{
    if (this != &other)
        Assign(other.m_text);
    return *this;
}

CUIString& CUIString::operator=(const wchar_t* text)
{
    Assign(text);
    return *this;
}

CUIString& CUIString::operator=(wchar_t ch)
{
    FreeHeapBlock();
    m_inline[0] = ch;
    m_inline[1] = L'\0';
    return *this;
}

// Up to 62 characters live inline; from 63 on the text needs a heap block. A heap
// block is reused when it already holds a text at least as long as the new one.
void CUIString::Assign(const wchar_t* text, int length)
{
    if (text == NULL)
        text = L"";
    // A length beyond the text's own terminator would read past it.
    length = length < 0 ? (int)wcslen(text) : (int)wcsnlen(text, (size_t)length);

    if (length > kMaxInlineLength) {
        if (m_text == m_inline || (int)wcslen(m_text) < length) {
            wchar_t* block = (wchar_t*)malloc(((size_t)length + 1) * sizeof(wchar_t));
            memcpy(block, text, (size_t)length * sizeof(wchar_t));
            FreeHeapBlock();
            m_text = block;
        } else {
            memmove(m_text, text, (size_t)length * sizeof(wchar_t));
        }
    } else {
        // Copy before freeing: the text may be a part of our own heap block.
        memmove(m_inline, text, (size_t)length * sizeof(wchar_t));
        FreeHeapBlock();
    }
    m_text[length] = L'\0';
}

void CUIString::Append(const wchar_t* text)
{
    if (text == NULL)
        return;
    const int oldLength = GetLength();
    if (PointsInto(text, m_text, oldLength)) {
        // Appending a piece of ourselves: a reallocation would pull the text away.
        const CUIString copy(text);
        Append(copy.m_text);
        return;
    }
    const int addLength = (int)wcslen(text);
    const int newLength = oldLength + addLength;
    if (newLength > kMaxInlineLength) {
        if (m_text == m_inline) {
            wchar_t* block = (wchar_t*)malloc(((size_t)newLength + 1) * sizeof(wchar_t));
            memcpy(block, m_inline, (size_t)oldLength * sizeof(wchar_t));
            m_text = block;
        } else {
            m_text = (wchar_t*)realloc(m_text, ((size_t)newLength + 1) * sizeof(wchar_t));
        }
    } else if (m_text != m_inline) {
        memcpy(m_inline, m_text, (size_t)oldLength * sizeof(wchar_t));
        free(m_text);
        m_text = m_inline;
    }
    memcpy(m_text + oldLength, text, (size_t)addLength * sizeof(wchar_t));
    m_text[newLength] = L'\0';
}

CUIString& CUIString::operator+=(const CUIString& other)
{
    Append(other.m_text);
    return *this;
}

CUIString& CUIString::operator+=(const wchar_t* text)
{
    Append(text);
    return *this;
}

CUIString& CUIString::operator+=(wchar_t ch)
{
    const wchar_t text[2] = {ch, L'\0'};
    Append(text);
    return *this;
}

CUIString CUIString::operator+(const CUIString& other) const
{
    CUIString result(*this);
    result.Append(other.m_text);
    return result;
}

CUIString CUIString::operator+(const wchar_t* text) const
{
    CUIString result(*this);
    result.Append(text);
    return result;
}

bool CUIString::operator==(const wchar_t* text) const
{
    return Compare(text) == 0;
}

bool CUIString::operator!=(const wchar_t* text) const
{
    return Compare(text) != 0;
}

bool CUIString::operator<(const wchar_t* text) const
{
    return Compare(text) < 0;
}

int CUIString::Compare(const wchar_t* text) const
{
    return wcscmp(m_text, text ? text : L"");
}

int CUIString::CompareNoCase(const wchar_t* text) const
{
    return _wcsicmp(m_text, text ? text : L"");
}

int CUIString::GetLength() const
{
    return (int)wcslen(m_text);
}

void CUIString::Empty()
{
    FreeHeapBlock();
    m_inline[0] = L'\0';
}

CUIString CUIString::Left(int count) const
{
    return CUIString(m_text, ClampCount(count, GetLength()));
}

CUIString CUIString::Right(int count) const
{
    const int length = GetLength();
    count = ClampCount(count, length);
    return CUIString(m_text + length - count, count);
}

CUIString CUIString::Mid(int start, int count) const
{
    const int length = GetLength();
    if (start < 0 || start > length)
        return CUIString();
    if (count < 0 || count > length - start)
        count = length - start;
    if (count <= 0)
        return CUIString();
    return CUIString(m_text + start, count);
}

int CUIString::Find(const wchar_t* text, int start) const
{
    if (text == NULL)
        return -1;
    if (start != 0 && (start < 0 || start > GetLength()))
        return -1;
    const wchar_t* hit = wcsstr(m_text + start, text);
    return hit ? (int)(hit - m_text) : -1;
}

int CUIString::Find(wchar_t ch, int start) const
{
    if (start != 0 && (start < 0 || start >= GetLength()))
        return -1;
    const wchar_t* hit = wcschr(m_text + start, ch);
    // wcschr also "finds" the terminator when asked for it.
    return hit && ch != L'\0' ? (int)(hit - m_text) : -1;
}

int CUIString::ReverseFind(wchar_t ch) const
{
    const wchar_t* hit = wcsrchr(m_text, ch);
    return hit && ch != L'\0' ? (int)(hit - m_text) : -1;
}

void CUIString::MakeLower()
{
    _wcslwr(m_text);
}

// The search goes on after the inserted text, so a replacement that contains the
// text it replaces ("a" by "aa") is not found again. An empty text to find would
// match at every position forever: it replaces nothing.
int CUIString::Replace(const wchar_t* oldText, const wchar_t* newText)
{
    if (oldText == NULL || oldText[0] == L'\0')
        return 0;
    if (newText == NULL)
        newText = L"";
    const int oldLength = (int)wcslen(oldText);
    const int newLength = (int)wcslen(newText);
    int count = 0;
    int hit = Find(oldText, 0);
    while (hit >= 0) {
        CUIString result = Left(hit);
        result.Append(newText);
        result.Append(m_text + hit + oldLength);
        Assign(result.m_text);
        ++count;
        hit = Find(oldText, hit + newLength);
    }
    return count;
}

// The msvcrt formatters keep the Windows meaning of "%s" (a wide string in a wide
// format); the C99 ones that mingw-w64 substitutes would read a narrow string.
int CUIString::Format(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list measureArgs;
    va_copy(measureArgs, args);
    const int count = _vscwprintf(format, measureArgs);
    va_end(measureArgs);
    if (count < 0) {
        va_end(args);
        Empty();
        return count;
    }
    wchar_t* block = (wchar_t*)calloc((size_t)count + 1, sizeof(wchar_t));
    _vsnwprintf(block, (size_t)count, format, args);
    va_end(args);
    Assign(block, count);
    free(block);
    return count;
}

int CUIString::SmallFormat(const wchar_t* format, ...)
{
    wchar_t buffer[kInlineCapacity] = {0};
    va_list args;
    va_start(args, format);
    // One unit less than the buffer: the terminator always stays; msvcrt answers -1
    // when the output did not fit.
    const int count = _vsnwprintf(buffer, kInlineCapacity - 1, format, args);
    va_end(args);
    Assign(buffer);
    return count;
}

}  // namespace SkinUI
