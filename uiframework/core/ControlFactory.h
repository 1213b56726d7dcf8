// Turns a markup element's class name into a new control. One factory per process; every
// control class is entered once, under its class name, in a fixed order. The core knows no
// control class: the controls library enters its table (the core's layouts among them)
// before the program starts (BuiltInControls.h).
#pragma once

#include <vector>

#include "UIString.h"
#include "UIStringMap.h"

namespace SkinUI {

class CControlUI;

typedef CControlUI* (*CreateControlFunction)();

// One row of a library's table of built-in classes.
struct BuiltInControlClass
{
    const wchar_t* name;
    CreateControlFunction create;
};

class CControlFactory
{
public:
    // Made on first use.
    static CControlFactory& Instance();

    // Knows no class until classes are registered.
    CControlFactory();
    virtual ~CControlFactory();

    // The name compares without regard to case. A name already known keeps its place in
    // the order and takes the new function; a null function makes the name unknown again.
    void RegisterControlClass(const wchar_t* className, CreateControlFunction create);
    // Puts a table of built-in classes, in its order, ahead of every class registered so
    // far. A name registered before keeps its function (a null one too): the table enters
    // from a static object, and a program's own registration, made from its own static
    // objects in whatever order the linker gave them, must win over the built-in.
    void RegisterBuiltInClasses(const BuiltInControlClass* classes, int count);
    // A new control, or null for an unknown name (or one whose class is not built in).
    CControlUI* CreateByName(const wchar_t* className) const;

    int GetClassCount() const { return static_cast<int>(m_classes.size()); }
    // The lower-case name at a place in registration order.
    const wchar_t* GetClassNameAt(int index) const;
    bool IsClassAvailable(const wchar_t* className) const;

private:
    CControlFactory(const CControlFactory&);
    CControlFactory& operator=(const CControlFactory&);

    struct ControlClass
    {
        CUIString name;
        CreateControlFunction create;
    };
    const ControlClass* FindClass(const wchar_t* className) const;
    // Place in m_classes plus one, or 0.
    size_t PlaceOf(const CUIString& lowerName) const;

    std::vector<ControlClass> m_classes;
    CUIStringMap m_index;  // lower-case name -> place in m_classes, plus one
};

}  // namespace SkinUI
