// The process's control factory: class names to creation functions, in registration order.
#include "ControlFactory.h"

#include <windows.h>

namespace SkinUI {

namespace {

// Lower-cases the name so that lookups ignore case; a null name becomes an empty string.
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

// m_index maps each name to its place in m_classes plus one, so a Find that returns null reads as
// place 0, unknown.
CControlFactory::CControlFactory() : m_index(83) {}

CControlFactory::~CControlFactory() {}

void CControlFactory::RegisterControlClass(const wchar_t* className, CreateControlFunction create)
{
    if (className == NULL || className[0] == L'\0')
        return;
    const CUIString name = LowerName(className);
    const size_t place = PlaceOf(name);
    // A known name keeps its place in the order and only its function is replaced, even by null.
    if (place != 0) {
        m_classes[place - 1].create = create;
        return;
    }
    ControlClass entry = {name, create};
    m_classes.push_back(entry);
    // The stored value is the new size, which is the entry's place plus one: the first class
    // registered gets 1.
    m_index.Insert(name, reinterpret_cast<void*>(static_cast<UINT_PTR>(m_classes.size())));
}

void CControlFactory::RegisterBuiltInClasses(const BuiltInControlClass* classes, int count)
{
    std::vector<ControlClass> merged;
    merged.reserve(m_classes.size() + static_cast<size_t>(count > 0 ? count : 0));
    std::vector<bool> kept(m_classes.size(), false);
    CUIStringMap mergedIndex(83);
    for (int i = 0; i < count; ++i) {
        if (classes[i].name == NULL || classes[i].name[0] == L'\0')
            continue;
        ControlClass entry = {LowerName(classes[i].name), classes[i].create};
        // A name repeated within the table: its first row wins and later rows are skipped.
        if (mergedIndex.Find(entry.name, false) != NULL)
            continue;
        const size_t registered = PlaceOf(entry.name);
        // A name registered earlier keeps its own function and is marked so that the loop below
        // does not append it a second time.
        if (registered != 0) {
            entry.create = m_classes[registered - 1].create;
            kept[registered - 1] = true;
        }
        merged.push_back(entry);
        mergedIndex.Insert(entry.name, reinterpret_cast<void*>(static_cast<UINT_PTR>(merged.size())));
    }
    // Registered classes missing from the table follow it, in their old order. For example,
    // registered [a, button] and table [button, label] give [button, label, a], with button
    // keeping its registered function.
    for (size_t i = 0; i < m_classes.size(); ++i) {
        if (!kept[i])
            merged.push_back(m_classes[i]);
    }
    m_classes.swap(merged);
    // Every place may have moved, so the index is rebuilt from the merged order.
    m_index.RemoveAll();
    for (size_t i = 0; i < m_classes.size(); ++i)
        m_index.Insert(m_classes[i].name, reinterpret_cast<void*>(static_cast<UINT_PTR>(i + 1)));
}

size_t CControlFactory::PlaceOf(const CUIString& lowerName) const
{
    return reinterpret_cast<UINT_PTR>(m_index.Find(lowerName, false));
}

const CControlFactory::ControlClass* CControlFactory::FindClass(const wchar_t* className) const
{
    if (className == NULL || className[0] == L'\0')
        return NULL;
    const size_t place = PlaceOf(LowerName(className));
    return place != 0 ? &m_classes[place - 1] : NULL;
}

CControlUI* CControlFactory::CreateByName(const wchar_t* className) const
{
    const ControlClass* found = FindClass(className);
    // A name whose function is null counts as unknown and creates nothing.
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
    // Names are stored lower-cased, whatever case they were registered in.
    return m_classes[index].name;
}

}  // namespace SkinUI
