#pragma once

// A container filled with the controls of another skin file ("ChildLayout", "xmlfile"),
// built when the container joins its window. A file that is already being expanded by a
// child layout further up is refused, so a skin that names itself ends instead of
// recursing without end.

#include "ContainerUI.h"

namespace SkinUI {

class CChildLayoutUI : public CContainerUI
{
public:
    CChildLayoutUI();

    const wchar_t* GetClass() const override;
    void* GetInterface(const wchar_t* name) override;
    void Init() override;
    void SetAttribute(const wchar_t* name, const wchar_t* value) override;

    void SetXmlFile(const wchar_t* fileName);
    const CUIString& GetXmlFile() const { return m_xmlFile; }

private:
    CUIString m_xmlFile;
};

}  // namespace SkinUI
