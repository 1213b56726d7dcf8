// The table of the framework's own control classes, and its entry into the process's
// control factory.
#include "BuiltInControls.h"

#include "ActiveXUI.h"
#include "AnimationTabLayoutUI.h"
#include "ButtonUI.h"
#include "CheckBoxUI.h"
#include "ChildLayoutUI.h"
#include "ColorPaletteUI.h"
#include "ComboBoxUI.h"
#include "ComboUI.h"
#include "ContainerUI.h"
#include "ControlFactory.h"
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
#include "ListContainerElementUI.h"
#include "ListContainerHeaderItemUI.h"
#include "ListExUI.h"
#include "ListHeaderItemUI.h"
#include "ListHeaderUI.h"
#include "ListLabelElementUI.h"
#include "ListTextElementUI.h"
#include "ListTextExtElementUI.h"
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

// Every control class, in registration order. A class joins the framework by naming its
// creation function in its row here (null: not built, so its name creates nothing and
// the dialog builder offers the element to the window's callback). "CGifAnimUI" draws
// no animation: it is a plain control.
const BuiltInControlClass kControlClasses[] = {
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

// The core cannot name the controls, so the table enters the process's factory while the
// program's static objects are made: before main, so before any skin is built. The
// library's CMake file links this object into every program that uses the controls. A
// program's own registration of a built-in name, made from its static objects before or
// after this one, keeps its function.
struct RegisterAtStart
{
    RegisterAtStart() { RegisterBuiltInControls(CControlFactory::Instance()); }
};
const RegisterAtStart registerAtStart;

}  // namespace

void RegisterBuiltInControls(CControlFactory& factory)
{
    factory.RegisterBuiltInClasses(kControlClasses,
                                   static_cast<int>(sizeof(kControlClasses) / sizeof(kControlClasses[0])));
}

}  // namespace SkinUI
