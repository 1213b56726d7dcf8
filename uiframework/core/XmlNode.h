#pragma once

#include <stddef.h>

namespace SkinUI {

class CXmlDocument;

// A cursor over one element of a CXmlDocument, copied freely by value. Navigation that
// finds nothing gives an empty node; getters on an empty node give null.
class CXmlNode
{
public:
    enum {
        kMaxAttributes = 64
    };

    CXmlNode();
    CXmlNode(CXmlDocument* document, int element);

    bool IsValid() const { return m_document != NULL; }
    const wchar_t* GetName() const;
    // The element's character data (up to its first child or its closing tag).
    const wchar_t* GetValue() const;

    CXmlNode GetParent() const;
    CXmlNode GetFirstChild() const;
    CXmlNode GetNextSibling() const;
    bool HasChildren() const;

    bool HasAttributes() const { return GetAttributeCount() > 0; }
    // At most 64: further attributes of an element are not visible.
    int GetAttributeCount() const;
    const wchar_t* GetAttributeName(int index) const;
    const wchar_t* GetAttributeValue(int index) const;
    // Copies at most `size` characters of the first attribute named `name` (ignoring
    // case), padding with terminators; a value of `size` or more characters leaves
    // the buffer unterminated. False when there is no such attribute.
    bool CopyAttributeValue(const wchar_t* name, wchar_t* buffer, int size) const;

private:
    CXmlNode NodeAt(unsigned long element) const;
    const wchar_t* AttributeText(int index, int part) const;
    void CacheAttributes() const;

    int m_element;
    mutable int m_attributeCount;                           // -1 until first use
    mutable unsigned long m_attributes[kMaxAttributes][2];  // name and value offsets
    CXmlDocument* m_document;
};

}  // namespace SkinUI
