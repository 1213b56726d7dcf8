// The process's control factory and the table of control classes it knows.
#include "ControlFactory.h"

#include "ActiveXUI.h"
#include "AnimationTabLayoutUI.h"
#include "ButtonUI.h"
#include "CheckBoxUI.h"
#include "ChildLayoutUI.h"
#include "ColorPaletteUI.h"
#include "ComboBoxUI.h"
#include "ComboUI.h"
#include "ContainerUI.h"
#include "ControlUI.h"
#include "DateTimeUI.h"
#include "EditUI.h"
#include "FadeButtonUI.h"
#include "FlashUI.h"
#include "GroupBoxUI.h"
#include "HorizontalLayoutUI.h"
#include "HotKeyUI.h"
#include "IPAddressExUI.h"
#include "IPAddressUI.h"
#include "LabelUI.h"
#include "ListContainerHeaderItemUI.h"
#include "ListExUI.h"
#include "ListTextExtElementUI.h"
#include "ListContainerElementUI.h"
#include "ListHeaderItemUI.h"
#include "ListHeaderUI.h"
#include "ListLabelElementUI.h"
#include "ListTextElementUI.h"
#include "ListUI.h"
#include "MenuElementUI.h"
#include "MenuUI.h"
#include "OptionUI.h"
#include "ProgressUI.h"
#include "RichEditUI.h"
#include "RingUI.h"
#include "RollTextUI.h"
#include "ScrollBarUI.h"
#include "SliderUI.h"
#include "TabLayoutUI.h"
#include "TextUI.h"
#include "TileLayoutUI.h"
#include "TreeNodeUI.h"
#include "TreeViewUI.h"
#include "VerticalLayoutUI.h"
#include "WebBrowserUI.h"

#include <new>

namespace SkinUI {

namespace {

template <class Control>
CControlUI* Create()
{
    return new (std::nothrow) Control;
}

struct ControlClassRow
{
    const wchar_t* name;
    CreateControlFunction create;
};

// Every control class, in registration order. A class joins the framework by naming its
// creation function in its row here (null: not built, so its name creates nothing and
// the dialog builder offers the element to the window's callback). "CGifAnimUI" draws
// no animation: it is a plain control.
const ControlClassRow kControlClasses[] = {
    {L"CControlUI", &Create<CControlUI>},
    {L"CContainerUI", &Create<CContainerUI>},
    {L"CButtonUI", &Create<CButtonUI>},
    {L"CComboUI", &Create<CComboUI>},
    {L"CComboBoxUI", &Create<CComboBoxUI>},
    {L"CDateTimeUI", &Create<CDateTimeUI>},
    {L"CEditUI", &Create<CEditUI>},
    {L"CActiveXUI", &Create<CActiveXUI>},
    {L"CFlashUI", &Create<CFlashUI>},
    {L"CGifAnimUI", &Create<CControlUI>},
    {L"CGroupBoxUI", &Create<CGroupBoxUI>},
    {L"CIPAddressUI", &Create<CIPAddressUI>},
    {L"CIPAddressExUI", &Create<CIPAddressExUI>},
    {L"CLabelUI", &Create<CLabelUI>},
    {L"CListUI", &Create<CListUI>},
    {L"CListHeaderUI", &Create<CListHeaderUI>},
    {L"CListHeaderItemUI", &Create<CListHeaderItemUI>},
    {L"CListLabelElementUI", &Create<CListLabelElementUI>},
    {L"CListTextElementUI", &Create<CListTextElementUI>},
    {L"CListContainerElementUI", &Create<CListContainerElementUI>},
    {L"CMenuUI", &Create<CMenuUI>},
    {L"CMenuElementUI", &Create<CMenuElementUI>},
    {L"COptionUI", &Create<COptionUI>},
    {L"CCheckBoxUI", &Create<CCheckBoxUI>},
    {L"CProgressUI", &Create<CProgressUI>},
    {L"CRichEditUI", &Create<CRichEditUI>},
    {L"CScrollBarUI", &Create<CScrollBarUI>},
    {L"CSliderUI", &Create<CSliderUI>},
    {L"CTextUI", &Create<CTextUI>},
    {L"CTreeNodeUI", &Create<CTreeNodeUI>},
    {L"CTreeViewUI", &Create<CTreeViewUI>},
    {L"CWebBrowserUI", &Create<CWebBrowserUI>},
    {L"CAnimationTabLayoutUI", &Create<CAnimationTabLayoutUI>},
    {L"CChildLayoutUI", &Create<CChildLayoutUI>},
    {L"CHorizontalLayoutUI", &Create<CHorizontalLayoutUI>},
    {L"CTabLayoutUI", &Create<CTabLayoutUI>},
    {L"CTileLayoutUI", &Create<CTileLayoutUI>},
    {L"CVerticalLayoutUI", &Create<CVerticalLayoutUI>},
    {L"CRollTextUI", &Create<CRollTextUI>},
    {L"CColorPaletteUI", &Create<CColorPaletteUI>},
    {L"CListExUI", &Create<CListExUI>},
    {L"CListContainerHeaderItemUI", &Create<CListContainerHeaderItemUI>},
    {L"CListTextExtElementUI", &Create<CListTextExtElementUI>},
    {L"CHotKeyUI", &Create<CHotKeyUI>},
    {L"CFadeButtonUI", &Create<CFadeButtonUI>},
    {L"CRingUI", &Create<CRingUI>},
};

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

CControlFactory::CControlFactory() : m_index(83)
{
    m_classes.reserve(sizeof(kControlClasses) / sizeof(kControlClasses[0]));
    for (const ControlClassRow& row : kControlClasses)
        RegisterControlClass(row.name, row.create);
}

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
