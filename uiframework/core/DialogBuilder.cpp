// Skin markup to controls: loading, declarations, window attributes and the control tree.
#include "DialogBuilder.h"

#include "AttributeValues.h"
#include "ContainerUI.h"
#include "ControlFactory.h"
#include "ControlUI.h"
#include "PaintManagerUI.h"
#include "ResourceManager.h"
#include "ShadowUI.h"

#include <wchar.h>

namespace SkinUI {

namespace {

// Case-insensitive match; a null name never matches, so element or attribute names that are
// missing can be passed straight in.
bool NameIs(const wchar_t* name, const wchar_t* expected)
{
    return name != NULL && _wcsicmp(name, expected) == 0;
}

// Case-sensitive, so only the exact lowercase spelling matches; "Layered" would not match here.
bool NameIsExactly(const wchar_t* name, const wchar_t* expected)
{
    return name != NULL && wcscmp(name, expected) == 0;
}

// Colours in skins may carry one leading "#".
DWORD ParseHex(const wchar_t* value)
{
    if (value == NULL)
        return 0;
    if (*value == L'#')
        ++value;
    // Base 16 stops at the first non-hex character: "#FF336699" gives 0xFF336699, and text with no
    // hex digits gives 0.
    return wcstoul(value, NULL, 16);
}

RECT ParseRect(const wchar_t* value)
{
    // Zero-initialised, so any of the four values that ParseAttributeInts leaves unwritten stays
    // 0.
    int values[4] = {0, 0, 0, 0};
    ParseAttributeInts(value, values, 4);
    RECT rect = {values[0], values[1], values[2], values[3]};
    return rect;
}

SIZE ParseSize(const wchar_t* value)
{
    int values[2] = {0, 0};
    ParseAttributeInts(value, values, 2);
    SIZE size = {values[0], values[1]};
    return size;
}

// The attributes of a declaration element, read once.
struct Declaration
{
    // The strings start empty rather than null so that callers can test name[0] without a null
    // check. An id of -1 marks a font that gives no id, and ReadDeclarations skips such fonts. A
    // repeated attribute overwrites the earlier value.
    explicit Declaration(const CXmlNode& node)
        : name(L""), value(L""), resourceType(L""), fontFile(L""), id(-1), size(12), mask(0), bold(false),
          underline(false), italic(false), isDefault(false), shared(false)
    {
        const int count = node.GetAttributeCount();
        for (int i = 0; i < count; ++i) {
            const wchar_t* attribute = node.GetAttributeName(i);
            const wchar_t* text = node.GetAttributeValue(i);
            if (NameIs(attribute, L"name"))
                name = text;
            else if (NameIs(attribute, L"value"))
                value = text;
            else if (NameIs(attribute, L"restype"))
                resourceType = text;
            else if (NameIs(attribute, L"fontfile"))
                fontFile = text;
            else if (NameIs(attribute, L"id"))
                id = static_cast<int>(wcstol(text, NULL, 10));
            else if (NameIs(attribute, L"size"))
                size = static_cast<int>(wcstol(text, NULL, 10));
            else if (NameIs(attribute, L"mask"))
                mask = ParseHex(text);
            else if (NameIs(attribute, L"bold"))
                bold = ParseAttributeBool(text);
            else if (NameIs(attribute, L"underline"))
                underline = ParseAttributeBool(text);
            else if (NameIs(attribute, L"italic"))
                italic = ParseAttributeBool(text);
            else if (NameIs(attribute, L"default"))
                isDefault = ParseAttributeBool(text);
            else if (NameIs(attribute, L"shared"))
                shared = ParseAttributeBool(text);
        }
    }

    const wchar_t* name;
    const wchar_t* value;
    const wchar_t* resourceType;
    const wchar_t* fontFile;
    int id;
    int size;
    DWORD mask;
    bool bold;
    bool underline;
    bool italic;
    bool isDefault;
    bool shared;
};

void ApplyShadowAttribute(CShadowUI* shadow, const wchar_t* name, const wchar_t* value)
{
    // A manager with no shadow object ignores every shadow attribute.
    if (shadow == NULL)
        return;
    if (NameIs(name, L"shadowsize")) {
        shadow->SetSize(ParseAttributeInt(value));
    } else if (NameIs(name, L"shadowsharpness")) {
        shadow->SetSharpness(ParseAttributeInt(value));
    } else if (NameIs(name, L"shadowdarkness")) {
        shadow->SetDarkness(ParseAttributeInt(value));
    } else if (NameIs(name, L"shadowposition")) {
        // "x,y" becomes the shadow's offset; a missing second number leaves cy at 0.
        const SIZE offset = ParseSize(value);
        shadow->SetPosition(offset.cx, offset.cy);
    } else if (NameIs(name, L"shadowcolor")) {
        shadow->SetColor(ParseHex(value));
    } else if (NameIs(name, L"shadowcorner")) {
        const RECT corner = ParseRect(value);
        shadow->SetShadowCorner(corner.left, corner.top, corner.right, corner.bottom);
    } else if (NameIs(name, L"shadowimage")) {
        shadow->SetImage(value);
    } else if (NameIs(name, L"showshadow")) {
        shadow->SetShowShadow(ParseAttributeBool(value));
    }
}

bool IsShadowAttribute(const wchar_t* name)
{
    // Any name starting with "shadow", in any case, is routed here, including unknown ones that
    // ApplyShadowAttribute then drops; "showshadow" lacks the prefix and is listed separately.
    return _wcsnicmp(name, L"shadow", 6) == 0 || NameIs(name, L"showshadow");
}

void ApplyWindowAttribute(CPaintManagerUI* manager, const wchar_t* name, const wchar_t* value)
{
    // The first matching name wins and unknown names are ignored. Only "size" goes through the DPI
    // scaler here; sizebox, caption, roundcorner and the track sizes are passed to the manager as
    // written.
    if (NameIs(name, L"size")) {
        const SIZE size = ParseSize(value);
        CDPIScaler* scaler = manager->GetDPIScaler();
        manager->SetInitialSize(scaler->Scale(size.cx), scaler->Scale(size.cy));
    } else if (NameIs(name, L"sizebox")) {
        manager->SetSizeBox(ParseRect(value));
    } else if (NameIs(name, L"caption")) {
        manager->SetCaptionRect(ParseRect(value));
    } else if (NameIs(name, L"roundcorner")) {
        const SIZE round = ParseSize(value);
        manager->SetRoundCorner(round.cx, round.cy);
    } else if (NameIs(name, L"mininfo")) {
        const SIZE size = ParseSize(value);
        manager->SetMinTrackSize(size.cx, size.cy);
    } else if (NameIs(name, L"maxinfo")) {
        const SIZE size = ParseSize(value);
        manager->SetMaxTrackSize(size.cx, size.cy);
    } else if (NameIs(name, L"showdirty")) {
        manager->SetShowDirty(ParseAttributeBool(value));
    } else if (NameIs(name, L"opacity") || NameIs(name, L"alpha")) {
        // The cast keeps the low byte, so "300" becomes 44 rather than 255.
        manager->SetWindowAlpha(static_cast<BYTE>(ParseAttributeInt(value)));
    } else if (NameIsExactly(name, L"layeredopacity")) {
        manager->SetLayeredAlpha(static_cast<BYTE>(ParseAttributeInt(value)));
    } else if (NameIsExactly(name, L"layered") || NameIsExactly(name, L"bktrans")) {
        manager->SetLayered(ParseAttributeBool(value));
    } else if (NameIs(name, L"disabledfontcolor")) {
        manager->SetDisabledTextColor(ParseHex(value));
    } else if (NameIs(name, L"defaultfontcolor")) {
        manager->SetDefaultTextColor(ParseHex(value));
    } else if (NameIs(name, L"linkfontcolor")) {
        manager->SetLinkTextColor(ParseHex(value));
    } else if (NameIs(name, L"linkhoverfontcolor")) {
        manager->SetLinkHoverTextColor(ParseHex(value));
    } else if (NameIs(name, L"selectedcolor")) {
        manager->SetSelectedBackColor(ParseHex(value));
    } else if (IsShadowAttribute(name)) {
        ApplyShadowAttribute(manager->GetShadow(), name, value);
    } else if (NameIs(name, L"gdiplustext")) {
        manager->SetGdiplusText(ParseAttributeBool(value));
    } else if (NameIs(name, L"textrenderinghint")) {
        manager->SetTextRenderingHint(ParseAttributeInt(value));
    } else if (NameIs(name, L"tooltiphovertime")) {
        manager->SetHoverTime(static_cast<DWORD>(ParseAttributeInt(value)));
    }
}

}  // namespace

// ReadDeclarations uses this to pick declarations and BuildLevel uses it to skip them, so a
// declaration element never becomes a control.
bool CDialogBuilder::IsDeclaration(const wchar_t* elementName)
{
    return NameIs(elementName, L"Image") || NameIs(elementName, L"Font") || NameIs(elementName, L"Default") ||
           NameIs(elementName, L"Style") || NameIs(elementName, L"Import");
}

// The include budget points at this builder's own counter; BuildInclude repoints each nested
// builder at the top builder's counter, so one build shares a single count of 256 loads.
CDialogBuilder::CDialogBuilder()
    : m_callback(NULL), m_resourceTypeId(NULL), m_fromResource(false), m_includeDepth(0),
      m_ownIncludeBudget(kMaxIncludeLoads), m_includeBudget(&m_ownIncludeBudget), m_aborted(false), m_runaway(false)
{
}

const wchar_t* CDialogBuilder::GetError() const
{
    // The builder's own reason wins over the parser's message.
    if (!m_error.IsEmpty())
        return m_error;
    return m_xml.GetErrorMessage();
}

void CDialogBuilder::Fail(const wchar_t* message)
{
    // Only the first reason of a build is kept; the next build clears m_error before it starts.
    if (m_error.IsEmpty())
        m_error = message;
}

void CDialogBuilder::Abort(const wchar_t* message)
{
    // BuildLevel checks this flag to stop the loop and delete what it has built so far.
    m_aborted = true;
    Fail(message);
}

const wchar_t* CDialogBuilder::ResourceType() const
{
    return m_resourceTypeId != NULL ? m_resourceTypeId : m_resourceTypeName.GetData();
}

bool CDialogBuilder::LoadResourceMarkup(const wchar_t* id, const wchar_t* resourceType)
{
    if (resourceType == NULL) {
        Fail(L"No resource type for a markup resource");
        return false;
    }
    // An integer id is kept as the pointer value itself; a named type is copied into the builder's
    // own string so that ResourceType can later hand it to nested include builders.
    if (IS_INTRESOURCE(resourceType)) {
        m_resourceTypeId = resourceType;
        m_resourceTypeName.Empty();
    } else {
        m_resourceTypeName = resourceType;
        m_resourceTypeId = NULL;
    }
    // Makes later includes in this document resolve as numeric resource ids of the same type.
    m_fromResource = true;
    const HINSTANCE module = CPaintManagerUI::GetResourceModule();
    HRSRC found = FindResourceW(module, id, ResourceType());
    HGLOBAL loaded = found != NULL ? LoadResource(module, found) : NULL;
    const void* bytes = loaded != NULL ? LockResource(loaded) : NULL;
    const DWORD size = found != NULL ? SizeofResource(module, found) : 0;
    if (bytes == NULL || size == 0) {
        Fail(L"The markup resource could not be found");
        return false;
    }
    // Resource markup is always parsed as UTF-8.
    return m_xml.LoadFromBytes(bytes, size, XML_ENCODING_UTF8);
}

CControlUI* CDialogBuilder::BuildFromXml(const wchar_t* source, const wchar_t* resourceType,
                                         IDialogBuilderCallback* callback, CPaintManagerUI* manager, CControlUI* parent)
{
    // Each build starts with no error and no abort or runaway from an earlier one.
    m_aborted = false;
    m_runaway = false;
    m_error.Empty();
    if (source == NULL) {
        Fail(L"No markup source");
        return NULL;
    }
    // A plain name is first looked up in the resource manager's markup index. The mapped path
    // replaces it only when that path is non-empty; otherwise the name itself is read as a file.
    if (!IS_INTRESOURCE(source) && source[0] != L'<') {
        const wchar_t* mapped = CResourceManager::GetInstance().GetXmlPath(source);
        if (mapped != NULL && mapped[0] != L'\0')
            source = mapped;
    }
    bool loaded = false;
    if (IS_INTRESOURCE(source))
        loaded = LoadResourceMarkup(source, resourceType);
    else if (source[0] == L'<')
        loaded = m_xml.LoadFromText(source);
    else
        loaded = m_xml.LoadFromFile(source, XML_ENCODING_UTF8);
    // A parse failure sets no builder error, so GetError then returns the parser's message.
    if (!loaded)
        return NULL;
    return BuildFromMarkup(callback, manager, parent);
}

CControlUI* CDialogBuilder::BuildFromMarkup(IDialogBuilderCallback* callback, CPaintManagerUI* manager,
                                            CControlUI* parent)
{
    // Kept for CreateForElement and passed on to the builders of included documents.
    m_callback = callback;
    m_aborted = false;
    // A builder used again (the launcher's row builder is) reports only the build at hand.
    m_error.Empty();
    const CXmlNode root = m_xml.GetRoot();
    if (!root.IsValid()) {
        Fail(L"The markup has no root element");
        return NULL;
    }
    // Without a manager, declarations and window attributes are skipped, and BuildLevel creates
    // controls without applying any attributes.
    if (manager != NULL) {
        ReadDeclarations(root, manager);
        // Window attributes apply only to a root named "Window" whose manager already has a paint
        // window.
        if (NameIs(root.GetName(), L"Window") && manager->GetPaintWindow() != NULL)
            ApplyWindowAttributes(root, manager);
    }
    return BuildControlTree(root, parent, manager);
}

void CDialogBuilder::ReadDeclarations(const CXmlNode& root, CPaintManagerUI* manager)
{
    // Only direct children of the root are read as declarations; deeper ones are skipped by
    // BuildLevel and never reach the manager.
    for (CXmlNode node = root.GetFirstChild(); node.IsValid(); node = node.GetNextSibling()) {
        const wchar_t* name = node.GetName();
        if (!IsDeclaration(name))
            continue;
        const Declaration declaration(node);
        if (NameIs(name, L"Image")) {
            if (declaration.name[0] != L'\0')
                manager->AddImage(declaration.name, declaration.resourceType, declaration.mask, declaration.shared);
        } else if (NameIs(name, L"Font")) {
            // A font without an id, or with a negative id, is ignored entirely, including its
            // default flag.
            if (declaration.id < 0)
                continue;
            manager->AddFont(declaration.id, declaration.name, declaration.size, declaration.bold,
                             declaration.underline, declaration.italic, declaration.shared);
            // The size stays in skin units: the manager scales it when it makes the font,
            // so scaling it here too would grow a 12-pixel font at 150 % to 27 pixels.
            if (declaration.isDefault)
                manager->ReplaceDefaultFont(declaration.name, declaration.size, declaration.bold, declaration.underline,
                                            declaration.italic, declaration.shared);
        } else if (NameIs(name, L"Default")) {
            if (declaration.name[0] != L'\0')
                manager->SetDefaultAttributes(declaration.name, declaration.value, declaration.shared);
        } else if (NameIs(name, L"Style")) {
            if (declaration.name[0] != L'\0')
                manager->AddStyle(declaration.name, declaration.value, declaration.shared);
        } else if (NameIs(name, L"Import")) {
            if (declaration.fontFile[0] != L'\0')
                manager->AddFontFile(declaration.fontFile);
        }
    }
}

void CDialogBuilder::ApplyWindowAttributes(const CXmlNode& root, CPaintManagerUI* manager)
{
    const int count = root.GetAttributeCount();
    for (int i = 0; i < count; ++i)
        ApplyWindowAttribute(manager, root.GetAttributeName(i), root.GetAttributeValue(i));
}

CControlUI* CDialogBuilder::CreateForElement(const wchar_t* elementName)
{
    // The element name becomes a class name: <Button> asks the factory for "CButtonUI". The
    // callback is asked only when the factory fails, and it receives the bare element name.
    CUIString className(L"C");
    className += elementName;
    className += L"UI";
    CControlUI* control = CControlFactory::Instance().CreateByName(className);
    if (control == NULL && m_callback != NULL)
        control = m_callback->CreateControl(elementName);
    return control;
}

bool CDialogBuilder::Attach(CControlUI* child, CControlUI* parent)
{
    // A parent without the "IContainer" interface aborts the whole build, because the markup is
    // structurally wrong; a container that refuses a child only skips that child.
    IContainerUI* container = static_cast<IContainerUI*>(parent->GetInterface(L"IContainer"));
    if (container == NULL) {
        delete child;
        Abort(L"A control that holds no children was given children");
        return false;
    }
    // Every parent takes its child its own way through the container interface: a tree
    // view enters a node with its whole subtree, a node adds a node as its child node and
    // anything else to its row.
    if (!container->AddChild(child)) {
        delete child;
        return false;
    }
    return true;
}

bool CDialogBuilder::BuildInclude(const CXmlNode& element, CControlUI* parent, CPaintManagerUI* manager,
                                  CControlUI** first, CUIString* skipped)
{
    // The count defaults to 1; non-numeric text gives 0, which loads nothing.
    wchar_t countText[16] = {0};
    int count = 1;
    if (element.CopyAttributeValue(L"count", countText, 15))
        count = static_cast<int>(wcstol(countText, NULL, 10));
    wchar_t source[kMaxIncludeSourceLength + 1] = {0};
    // A missing source, or one longer than the buffer, skips only this include and returns true,
    // so the level goes on.
    if (!element.CopyAttributeValue(L"source", source, kMaxIncludeSourceLength) || source[0] == L'\0') {
        if (skipped != NULL && skipped->IsEmpty())
            *skipped = L"The element <Include> names no source (or one too long)";
        return true;
    }
    // A count below 1 is recorded as a reason, but the loop then runs zero times.
    if (count < 1 && skipped != NULL && skipped->IsEmpty())
        skipped->Format(L"The include \"%ls\" is counted %d times", source, count);
    for (int i = 0; i < count; ++i) {
        // Both limits are checked before every load: depth catches a chain of includes, and the
        // shared budget catches a wide fan. With count="300", loads 1 to 256 run and the 257th
        // aborts.
        if (m_includeDepth >= kMaxIncludeDepth) {
            m_runaway = true;
            Abort(L"Include elements are nested too deeply (does a skin include itself?)");
            return false;
        }
        if (*m_includeBudget <= 0) {
            m_runaway = true;
            Abort(L"The skin includes too many documents");
            return false;
        }
        // The budget is spent before the load, so loads that fail still count.
        --*m_includeBudget;
        CDialogBuilder nested;
        nested.m_includeDepth = m_includeDepth + 1;
        nested.m_includeBudget = m_includeBudget;
        CControlUI* built = NULL;
        // For resource-based skins the source is read as a decimal id of the same resource type:
        // "105" becomes MAKEINTRESOURCE(105). Otherwise the source goes through the same file,
        // text or index lookup as a top-level build.
        if (m_fromResource) {
            const WORD id = static_cast<WORD>(wcstoul(source, NULL, 10));
            built = nested.BuildFromXml(MAKEINTRESOURCEW(id), ResourceType(), m_callback, manager, parent);
        } else {
            built = nested.BuildFromXml(source, NULL, m_callback, manager, parent);
        }
        // A runaway chain fails every includer up to the top; an include that simply
        // yields nothing leaves the rest of the skin standing.
        if (nested.m_runaway) {
            m_runaway = true;
            Abort(nested.m_error);
            return false;
        }
        // The nested builder's own reason is carried up, for example a parse error in the included
        // file.
        if (built == NULL && skipped != NULL && skipped->IsEmpty()) {
            *skipped = L"The include \"";
            *skipped += source;
            *skipped += L"\" built nothing: ";
            *skipped += nested.GetError();
        }
        // The first control an include yields becomes the level's result if none exists yet. With
        // a parent, the nested build has already attached it; without one, later results have no
        // owner and are deleted.
        if (built != NULL && *first == NULL)
            *first = built;
        else if (built != NULL && parent == NULL)
            delete built;
    }
    return true;
}

CControlUI* CDialogBuilder::BuildControlTree(const CXmlNode& element, CControlUI* parent, CPaintManagerUI* manager)
{
    CUIString skipped;
    // skipped collects the first reason any element at this level made nothing.
    CControlUI* first = BuildLevel(element, parent, manager, &skipped);
    // An aborted build has said why already.
    if (first == NULL && !m_aborted) {
        // Fallback reason when every child was a declaration or the element has no children.
        if (skipped.IsEmpty()) {
            skipped = L"The element <";
            skipped += element.GetName() != NULL ? element.GetName() : L"";
            skipped += L"> holds no control";
        }
        Fail(skipped);
    }
    return first;
}

CControlUI* CDialogBuilder::BuildLevel(const CXmlNode& element, CControlUI* parent, CPaintManagerUI* manager,
                                       CUIString* skipped)
{
    CControlUI* first = NULL;
    for (CXmlNode node = element.GetFirstChild(); node.IsValid(); node = node.GetNextSibling()) {
        const wchar_t* name = node.GetName();
        if (IsDeclaration(name))
            continue;
        // Only an <Include> with attributes is handled here; a bare <Include> falls through to
        // CreateForElement like any other element.
        if (NameIs(name, L"Include") && node.HasAttributes()) {
            if (!BuildInclude(node, parent, manager, &first, skipped))
                break;
            continue;
        }
        CControlUI* control = CreateForElement(name);
        // An unknown element is skipped, not fatal; only the first such reason is kept.
        if (control == NULL) {
            if (skipped != NULL && skipped->IsEmpty()) {
                *skipped = L"No control is known for the element <";
                *skipped += name;
                *skipped += L">";
            }
            continue;
        }
        // Children are built into the control before it joins its own parent and before its
        // attributes are applied. The reasons of the nested level are not collected, and its
        // result is unused because the children attach themselves through Attach.
        if (node.HasChildren()) {
            BuildLevel(node, control, manager, NULL);
            // An abort deeper down deletes this unattached control and stops the level.
            if (m_aborted) {
                delete control;
                break;
            }
        }
        // The control is attached before its attributes are set; a refusal has already destroyed
        // it.
        if (parent != NULL && !Attach(control, parent)) {
            // Only a parent that is not a container aborts; in that case the build stops here.
            if (m_aborted)
                break;
            if (skipped != NULL && skipped->IsEmpty()) {
                *skipped = L"The container refused the element <";
                *skipped += name;
                *skipped += L">";
            }
            continue;  // refused and destroyed: on with the next element
        }
        if (manager != NULL) {
            // The manager is lent for the attributes (styles, fonts, scaling) and taken
            // back, so that the final attachment initialises the control. A control that
            // joined a parent already in a window keeps that parent and its manager.
            CPaintManagerUI* ownManager = control->GetManager();
            CControlUI* ownParent = control->GetParent();
            control->SetManager(manager, NULL, false);
            // Defaults for this element name go first, so the element's own attributes override
            // them.
            const wchar_t* defaults = manager->GetDefaultAttributes(name);
            if (defaults != NULL)
                control->ApplyAttributeList(defaults);
            const int count = node.GetAttributeCount();
            for (int i = 0; i < count; ++i)
                control->SetAttribute(node.GetAttributeName(i), node.GetAttributeValue(i));
            // Restores the control's earlier manager and parent; see the comment above.
            control->SetManager(ownManager, ownParent, false);
        }
        // With a parent, later siblings are already owned by it; without one, only the first
        // control survives.
        if (first == NULL)
            first = control;
        else if (parent == NULL)
            delete control;  // nothing would own a second top-level control
    }
    // An aborted level returns null. Without a parent, the first control is deleted because
    // nothing else holds it; with a parent, attached controls stay with that parent.
    if (m_aborted) {
        if (parent == NULL)
            delete first;
        return NULL;
    }
    return first;
}

}  // namespace SkinUI
