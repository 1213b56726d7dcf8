/*
 * A node is a document pointer plus a row index, and each getter reads the document's text and
 * element table directly, so a node is meaningful only while its document holds the load it came
 * from. Navigation follows the row links and turns a 0 link into an empty node. On first use,
 * CacheAttributes walks the text that the parser left between the name and the data and keeps up
 * to 64 name and value offsets in the node itself, so copies of a node carry that cache.
 */
#include "XmlNode.h"

#include "XmlDocument.h"

#include <wchar.h>

namespace SkinUI {

CXmlNode::CXmlNode() : m_element(0), m_attributeCount(-1), m_document(NULL) {}

CXmlNode::CXmlNode(CXmlDocument* document, int element) : m_element(element), m_attributeCount(-1), m_document(document)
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
    // For an element with children, the value stops at the first child, whose '<' the parser
    // turned into a terminator.
    return m_document->m_text + m_document->m_elements[m_element].dataOffset;
}

// Index 0 in a link means "none".
CXmlNode CXmlNode::NodeAt(unsigned long element) const
{
    return element != 0 ? CXmlNode(m_document, (int)element) : CXmlNode();
}

CXmlNode CXmlNode::GetParent() const
{
    return m_document != NULL ? NodeAt(m_document->m_elements[m_element].parent) : CXmlNode();
}

CXmlNode CXmlNode::GetFirstChild() const
{
    return m_document != NULL ? NodeAt(m_document->m_elements[m_element].firstChild) : CXmlNode();
}

CXmlNode CXmlNode::GetNextSibling() const
{
    return m_document != NULL ? NodeAt(m_document->m_elements[m_element].nextSibling) : CXmlNode();
}

bool CXmlNode::HasChildren() const
{
    return m_document != NULL && m_document->m_elements[m_element].firstChild != 0;
}

// The parser left "name\0 ... \"value\0" pairs between the element name and its data:
// walk them once and keep their offsets in the node.
void CXmlNode::CacheAttributes() const
{
    // Set to 0 first, so an empty node or an element without attributes is scanned only once.
    m_attributeCount = 0;
    if (m_document == NULL)
        return;
    const wchar_t* text = m_document->m_text;
    const CXmlDocument::Element& element = m_document->m_elements[m_element];
    const ULONG end = element.dataOffset;
    // Example: <a x="1"> leaves \0a\0x\0"1\0> in the text; the scan starts at 3 and finds the name
    // at 3 and the value at 6.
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
        // The quote the parser kept before each value marks it; anything else, such as the '>'
        // before the data, ends the scan.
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

// part 0 is the name, part 1 the value.
const wchar_t* CXmlNode::AttributeText(int index, int part) const
{
    if (m_document == NULL)
        return NULL;
    // An index out of range gives an empty string, while an empty node gives null.
    if (index < 0 || index >= GetAttributeCount())
        return L"";
    return m_document->m_text + m_attributes[index][part];
}

const wchar_t* CXmlNode::GetAttributeName(int index) const
{
    return AttributeText(index, 0);
}

const wchar_t* CXmlNode::GetAttributeValue(int index) const
{
    return AttributeText(index, 1);
}

bool CXmlNode::CopyAttributeValue(const wchar_t* name, wchar_t* buffer, int size) const
{
    if (m_document == NULL || name == NULL)
        return false;
    const int count = GetAttributeCount();
    for (int i = 0; i < count; ++i) {
        if (_wcsicmp(m_document->m_text + m_attributes[i][0], name) == 0) {
            // With a null buffer or a size of 0 or less, the call only reports whether the
            // attribute exists.
            if (buffer != NULL && size > 0)
                wcsncpy(buffer, m_document->m_text + m_attributes[i][1], (size_t)size);
            return true;
        }
    }
    return false;
}

}  // namespace SkinUI
