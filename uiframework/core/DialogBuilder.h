// Turns skin markup into a tree of controls for a paint manager: the document's resource
// declarations (images, fonts, default attribute lists, styles, font files) go to the
// manager, a "Window" root's attributes set up the window, and every other element becomes
// a control made by the control factory or by the caller's callback.
#pragma once

#include <windows.h>

#include "UIString.h"
#include "XmlDocument.h"

namespace SkinUI {

class CControlUI;
class CPaintManagerUI;

class IDialogBuilderCallback
{
public:
    virtual ~IDialogBuilderCallback() {}
    // A control for an element name the factory does not know, or null.
    virtual CControlUI* CreateControl(const wchar_t* className) = 0;
};

class CDialogBuilder
{
public:
    // Deeper "Include" chains fail the load: a skin that includes itself would otherwise
    // recurse until the stack ends.
    enum {
        kMaxIncludeDepth = 16
    };
    enum {
        kMaxIncludeSourceLength = 499
    };
    // All includes of one build together, so that a wide fan of includes ("count") cannot
    // multiply into millions of loads either.
    enum {
        kMaxIncludeLoads = 256
    };

    CDialogBuilder();

    // The source is a resource id (MAKEINTRESOURCE) of the given type in the resource
    // module, markup text when it starts with "<", else a markup id of the resource index
    // or a file name read through the skin source (folder or zip). Null on any failure;
    // GetError says why.
    CControlUI* BuildFromXml(const wchar_t* source, const wchar_t* resourceType = NULL,
                             IDialogBuilderCallback* callback = NULL, CPaintManagerUI* manager = NULL,
                             CControlUI* parent = NULL);
    // Builds from the document already loaded.
    CControlUI* BuildFromMarkup(IDialogBuilderCallback* callback = NULL, CPaintManagerUI* manager = NULL,
                                CControlUI* parent = NULL);
    // Creates the controls for the element's children, recursively; the first one made at
    // this level is the result. When none is, GetError names the element or include that made
    // nothing, or the element that holds no control.
    CControlUI* BuildControlTree(const CXmlNode& element, CControlUI* parent = NULL, CPaintManagerUI* manager = NULL);

    CXmlDocument* GetMarkup() { return &m_xml; }
    // An element the builder reads as a declaration for the manager (Image, Font, Default,
    // Style, Import) rather than as a control, in whatever letter case.
    static bool IsDeclaration(const wchar_t* elementName);
    // Why the last build gave nothing: the markup parser's message, or the builder's own.
    const wchar_t* GetError() const;

private:
    CDialogBuilder(const CDialogBuilder&);
    CDialogBuilder& operator=(const CDialogBuilder&);

    bool LoadResourceMarkup(const wchar_t* id, const wchar_t* resourceType);
    void ReadDeclarations(const CXmlNode& root, CPaintManagerUI* manager);
    void ApplyWindowAttributes(const CXmlNode& root, CPaintManagerUI* manager);
    // The level below BuildControlTree. When `skipped` is given, the first element of this
    // level that made no control leaves its reason there.
    CControlUI* BuildLevel(const CXmlNode& element, CControlUI* parent, CPaintManagerUI* manager, CUIString* skipped);
    bool BuildInclude(const CXmlNode& element, CControlUI* parent, CPaintManagerUI* manager, CControlUI** first,
                      CUIString* skipped);
    CControlUI* CreateForElement(const wchar_t* elementName);
    // False when the child is not attached; it is destroyed then.
    bool Attach(CControlUI* child, CControlUI* parent);
    const wchar_t* ResourceType() const;
    // Keeps the first reason a build gave nothing.
    void Fail(const wchar_t* message);
    // Ends the whole build with no result.
    void Abort(const wchar_t* message);

    CXmlDocument m_xml;
    IDialogBuilderCallback* m_callback;
    // The type of the last resource-based load: a numeric type (MAKEINTRESOURCE), or when
    // that is null the name in m_resourceTypeName.
    const wchar_t* m_resourceTypeId;
    CUIString m_resourceTypeName;
    bool m_fromResource;
    int m_includeDepth;
    int m_ownIncludeBudget;
    int* m_includeBudget;  // shared by every builder of one top-level build
    bool m_aborted;
    bool m_runaway;  // an include chain too deep or too wide: fails every includer
    CUIString m_error;
};

}  // namespace SkinUI
