// Expanding a child layout's skin file into its children.
#include "ChildLayoutUI.h"

#include <vector>

#include "DialogBuilder.h"

namespace SkinUI {

namespace {

// The files being expanded right now, outermost first. Expanding a file attaches its
// controls at once, so a nested child layout expands inside the outer one's Init: the
// list is exactly the chain of child layouts above the one starting now.
std::vector<CUIString>& FilesBeingExpanded()
{
    static thread_local std::vector<CUIString> files;
    return files;
}

bool IsBeingExpanded(const CUIString& file)
{
    for (const CUIString& open : FilesBeingExpanded()) {
        if (open.CompareNoCase(file) == 0)
            return true;
    }
    return false;
}

}  // namespace

CChildLayoutUI::CChildLayoutUI() {}

const wchar_t* CChildLayoutUI::GetClass() const
{
    return L"ChildLayoutUI";
}

void* CChildLayoutUI::GetInterface(const wchar_t* name)
{
    if (name != NULL && _wcsicmp(name, L"ChildLayout") == 0)
        return static_cast<CChildLayoutUI*>(this);
    return CContainerUI::GetInterface(name);
}

void CChildLayoutUI::SetXmlFile(const wchar_t* fileName)
{
    m_xmlFile = fileName;
}

void CChildLayoutUI::SetAttribute(const wchar_t* name, const wchar_t* value)
{
    if (_wcsicmp(name, L"xmlfile") == 0)
        SetXmlFile(value);
    else
        CContainerUI::SetAttribute(name, value);
}

void CChildLayoutUI::Init()
{
    CContainerUI::Init();
    if (m_xmlFile.IsEmpty() || IsBeingExpanded(m_xmlFile))
        return;
    FilesBeingExpanded().push_back(m_xmlFile);
    CDialogBuilder builder;
    CControlUI* root = builder.BuildFromXml(m_xmlFile, NULL, NULL, m_manager, NULL);
    if (root != NULL)
        AddChild(root);
    else
        RemoveAllChildren();
    FilesBeingExpanded().pop_back();
}

}  // namespace SkinUI
