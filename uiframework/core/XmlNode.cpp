#include "XmlNode.h"

#include "XmlDocument.h"

#include <wchar.h>

namespace SkinUI {

CXmlNode::CXmlNode() : m_element(0), m_attributeCount(-1), m_document(NULL)
{
}

CXmlNode::CXmlNode(CXmlDocument* document, int element)
    : m_element(element), m_attributeCount(-1), m_document(document)
{
}

const wchar_t* CXmlNode::GetName() const
{
    if (m_document == NULL)
        return NULL;
    return m_document->m_text + m_document->m_elements[m_element].nameOffset;
}

const wchar_t* CXmlNode::GetValue() const
{
    if (m_document == NULL)
        return NULL;
    return m_document->m_text + m_document->m_elements[m_element].dataOffset;
}

CXmlNode CXmlNode::GetParent() const
{
    if (m_document == NULL)
        return CXmlNode();
    const ULONG parent = m_document->m_elements[m_element].parent;
    return parent != 0 ? CXmlNode(m_document, (int)parent) : CXmlNode();
}

CXmlNode CXmlNode::GetFirstChild() const
{
    if (m_document == NULL)
        return CXmlNode();
    const ULONG child = m_document->m_elements[m_element].firstChild;
    return child != 0 ? CXmlNode(m_document, (int)child) : CXmlNode();
}

CXmlNode CXmlNode::GetNextSibling() const
{
    if (m_document == NULL)
        return CXmlNode();
    const ULONG sibling = m_document->m_elements[m_element].nextSibling;
    return sibling != 0 ? CXmlNode(m_document, (int)sibling) : CXmlNode();
}

bool CXmlNode::HasChildren() const
{
    return m_document != NULL && m_document->m_elements[m_element].firstChild != 0;
}

// The parser left "name\0 ... \"value\0" pairs between the element name and its data:
// walk them once and keep their offsets in the node.
void CXmlNode::CacheAttributes() const
{
    m_attributeCount = 0;
    if (m_document == NULL)
        return;
    const wchar_t* text = m_document->m_text;
    const CXmlDocument::Element& element = m_document->m_elements[m_element];
    const ULONG end = element.dataOffset;
    ULONG pos = element.nameOffset + (ULONG)wcslen(text + element.nameOffset) + 1;
    while (pos < end && m_attributeCount < kMaxAttributes) {
        while (pos < end && text[pos] != L'\0' && text[pos] <= L' ')
            ++pos;
        if (pos >= end || text[pos] == L'\0')
            break;
        const ULONG nameOffset = pos;
        while (pos < end && text[pos] != L'\0')
            ++pos;
        ++pos;
        while (pos < end && text[pos] != L'\0' && text[pos] <= L' ')
            ++pos;
        if (pos >= end || text[pos] != L'"')
            break;
        ++pos;
        m_attributes[m_attributeCount][0] = nameOffset;
        m_attributes[m_attributeCount][1] = pos;
        ++m_attributeCount;
        while (pos < end && text[pos] != L'\0')
            ++pos;
        ++pos;
    }
}

int CXmlNode::GetAttributeCount() const
{
    if (m_attributeCount < 0)
        CacheAttributes();
    return m_attributeCount;
}

const wchar_t* CXmlNode::GetAttributeName(int index) const
{
    if (m_document == NULL)
        return NULL;
    if (index < 0 || index >= GetAttributeCount())
        return L"";
    return m_document->m_text + m_attributes[index][0];
}

const wchar_t* CXmlNode::GetAttributeValue(int index) const
{
    if (m_document == NULL)
        return NULL;
    if (index < 0 || index >= GetAttributeCount())
        return L"";
    return m_document->m_text + m_attributes[index][1];
}

bool CXmlNode::CopyAttributeValue(const wchar_t* name, wchar_t* buffer, int size) const
{
    if (m_document == NULL || name == NULL)
        return false;
    const int count = GetAttributeCount();
    for (int i = 0; i < count; ++i) {
        if (_wcsicmp(m_document->m_text + m_attributes[i][0], name) == 0) {
            if (buffer != NULL && size > 0)
                wcsncpy(buffer, m_document->m_text + m_attributes[i][1], (size_t)size);
            return true;
        }
    }
    return false;
}

} // namespace SkinUI
