// The process's control factory: class names to creation functions, in registration order.
#include "ControlFactory.h"

#include <windows.h>

namespace SkinUI {

namespace {

CUIString LowerName(const wchar_t* name)
{
    CUIString lower(name != NULL ? name : L"");
    lower.MakeLower();
    return lower;
}

}  // namespace

CControlFactory& CControlFactory::Instance()
{
    static CControlFactory factory;
    return factory;
}

CControlFactory::CControlFactory() : m_index(83) {}

CControlFactory::~CControlFactory() {}

void CControlFactory::RegisterControlClass(const wchar_t* className, CreateControlFunction create)
{
    if (className == NULL || className[0] == L'\0')
        return;
    const CUIString name = LowerName(className);
    const UINT_PTR place = reinterpret_cast<UINT_PTR>(m_index.Find(name, false));
    if (place != 0) {
        m_classes[place - 1].create = create;
        return;
    }
    ControlClass entry = {name, create};
    m_classes.push_back(entry);
    m_index.Insert(name, reinterpret_cast<void*>(static_cast<UINT_PTR>(m_classes.size())));
}

const CControlFactory::ControlClass* CControlFactory::FindClass(const wchar_t* className) const
{
    if (className == NULL || className[0] == L'\0')
        return NULL;
    const UINT_PTR place = reinterpret_cast<UINT_PTR>(m_index.Find(LowerName(className), false));
    return place != 0 ? &m_classes[place - 1] : NULL;
}

CControlUI* CControlFactory::CreateByName(const wchar_t* className) const
{
    const ControlClass* found = FindClass(className);
    return found != NULL && found->create != NULL ? found->create() : NULL;
}

bool CControlFactory::IsClassAvailable(const wchar_t* className) const
{
    const ControlClass* found = FindClass(className);
    return found != NULL && found->create != NULL;
}

const wchar_t* CControlFactory::GetClassNameAt(int index) const
{
    if (index < 0 || index >= GetClassCount())
        return NULL;
    return m_classes[index].name;
}

}  // namespace SkinUI
