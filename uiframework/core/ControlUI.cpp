// The base control: geometry, state flags, invalidation and layout requests, events and
// painting in a fixed order. Skin attributes are in ControlAttributes.cpp.

#include "ControlUI.h"

#include "ContainerUI.h"
#include "ControlWatch.h"
#include "PaintManagerUI.h"
#include "ResourceManager.h"
#include "UIRender.h"

namespace SkinUI {

// Defaults: visible, enabled, mouse and keyboard input on, maximum sizes 9999 and tooltip width
// 300. A layout is owed until SetPos runs with a manager. Every colour starts at 0, which the
// paint steps read as unset.
CControlUI::CControlUI()
    : m_manager(NULL), m_parent(NULL), m_updateNeeded(true), m_menuNotify(false), m_fixedWidth(0), m_fixedHeight(0),
      m_minWidth(0), m_minHeight(0), m_maxWidth(9999), m_maxHeight(9999), m_visible(true), m_internalVisible(true),
      m_enabled(true), m_mouseEnabled(true), m_keyboardEnabled(true), m_focused(false), m_float(false), m_floatAlign(0),
      m_insideSizeNotify(false), m_dragEnabled(false), m_dropEnabled(false), m_resourceText(false), m_shortcut(0),
      m_tag(0), m_bkColor(0), m_bkColor2(0), m_bkColor3(0), m_foreColor(0), m_borderColor(0), m_focusBorderColor(0),
      m_colorHsl(false), m_borderSize(0), m_borderStyle(PS_SOLID), m_toolTipWidth(300), m_cursor(0),
      m_customAttributes(83), m_styleDepth(0)
{
    m_floatPercent.left = m_floatPercent.top = m_floatPercent.right = m_floatPercent.bottom = 0.0;
}

CControlUI::~CControlUI()
{
    // The OnDestroy listeners run first, while the manager link and the custom attributes are
    // still in place.
    if (OnDestroy)
        OnDestroy(this);
    RemoveAllCustomAttributes();
    // A control still attached to a manager is taken out of that manager's records before its
    // memory goes.
    if (m_manager != NULL) {
        m_manager->DropLooseControl(this);
        m_manager->ForgetControl(this);
    }
}

CControlUI* CControlUI::CreateControl()
{
    return new CControlUI;
}

const CUIString& CControlUI::GetName() const
{
    return m_name;
}

void CControlUI::SetName(const wchar_t* name)
{
    m_name = name;
}

const wchar_t* CControlUI::GetClass() const
{
    return L"ControlUI";
}

void* CControlUI::GetInterface(const wchar_t* name)
{
    // Only the name "Control", in any case, is answered; every other name gives null.
    if (name != NULL && _wcsicmp(name, L"Control") == 0)
        return this;
    return NULL;
}

UINT CControlUI::GetControlFlags() const
{
    return 0;
}

bool CControlUI::Activate()
{
    // Activation succeeds only for a control that is both visible and enabled.
    return IsVisible() && IsEnabled();
}

CPaintManagerUI* CControlUI::GetManager() const
{
    return m_manager;
}

void CControlUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init)
{
    // This branch covers a move to a different manager or to none; a call with the same manager
    // skips it.
    if (m_manager != NULL && manager != m_manager) {
        // Gone from the manager: no longer one it keeps without an owner in its trees.
        const bool wasLoose = m_manager->DropLooseControl(this);
        if (manager != NULL && (wasLoose || m_parent == NULL)) {
            // Out of the old manager's trees and into another's, which may delete it: the old
            // one forgets it as it forgets a removed control (focus, hover, pressed control,
            // key, caret, name, timers, option groups, queued notifications), and its watches
            // learn that it left. Its subtree goes with it: the children went over first, as
            // lent by a parent that stays, so they are forgotten with it here.
            m_manager->ForgetControlTree(this);
        } else if (manager != NULL) {
            // Lent by a parent that owns it and stays in the old manager's tree (the combo
            // shows its items in its drop-down, a menu item its sub-items in their sub-menu),
            // which takes it back before it deletes it: the old window keeps its records (the
            // focus it gave the control stays, so keys typed there reach the list), and only
            // its watches learn that it left.
            m_manager->GetDepartures().Note(this);
        }
        // Handed to none, it was only lent (the markup builder lends its manager for the
        // attributes and takes it back), or its manager forgot it already, deferring its
        // deletion, or is going.
    } else if (m_manager != NULL && parent != NULL) {
        // Into a tree of the same manager: kept as held only by a parent that recorded it so.
        m_manager->DropLooseControl(this, parent);
    }
    // The fields are stored only after the old manager was told, because the calls above read the
    // old m_manager and m_parent.
    m_manager = manager;
    m_parent = parent;
    // Init runs only when asked for and when a parent is given; a root passed with init set is not
    // initialised here.
    if (init && parent != NULL)
        Init();
}

CControlUI* CControlUI::GetParent() const
{
    return m_parent;
}

void CControlUI::LeaveParent(const CControlUI* parent)
{
    // Only the named parent can release the link, so a parent letting go after the control was
    // moved elsewhere does not cut the new link.
    if (m_parent == parent)
        m_parent = NULL;
}

CUIString CControlUI::GetText() const
{
    // With resource text, m_text holds an id, and the text is looked up on every call.
    if (m_resourceText)
        return CResourceManager::GetInstance().GetTextById(m_text);
    return m_text;
}

void CControlUI::SetText(const wchar_t* text)
{
    // The same text, with null read as empty, causes no repaint.
    if (m_text == (text != NULL ? text : L""))
        return;
    m_text = text;
    InvalidateSelf();
}

bool CControlUI::IsResourceText() const
{
    return m_resourceText;
}

void CControlUI::SetResourceText(bool resourceText)
{
    if (m_resourceText == resourceText)
        return;
    m_resourceText = resourceText;
    InvalidateSelf();
}

bool CControlUI::IsDragEnabled() const
{
    return m_dragEnabled;
}

void CControlUI::SetDragEnabled(bool enable)
{
    m_dragEnabled = enable;
}

bool CControlUI::IsDropEnabled() const
{
    return m_dropEnabled;
}

void CControlUI::SetDropEnabled(bool enable)
{
    m_dropEnabled = enable;
}

CUIRect CControlUI::GetPosInParent() const
{
    // A root has nothing to be relative to and gets an empty rectangle.
    if (m_parent == NULL)
        return CUIRect();
    CUIRect rect = m_itemRect;
    const CUIRect& parentRect = m_parent->GetPos();
    // With the item at (120,40) and the parent at (100,30), the position in the parent is (20,10).
    rect.Offset(-parentRect.left, -parentRect.top);
    return rect;
}

CUIRect CControlUI::GetContentRect() const
{
    return m_itemRect;
}

const CUIRect& CControlUI::GetPos() const
{
    return m_itemRect;
}

void CControlUI::SetPos(RECT rect, bool needInvalidate)
{
    // An inverted rectangle is clamped to zero width or height rather than rejected.
    if (rect.right < rect.left)
        rect.right = rect.left;
    if (rect.bottom < rect.top)
        rect.bottom = rect.top;

    // The old place is kept so it can be repainted; a control never placed uses the new place
    // instead.
    CUIRect invalidRect = IsRectEmpty(&m_itemRect) ? CUIRect(rect) : m_itemRect;
    m_itemRect = rect;
    // Without a manager the rectangle is stored and nothing else happens, not even OnSize.
    if (m_manager == NULL)
        return;

    // The flag stops OnSize listeners that set the position again from raising OnSize recursively.
    if (!m_insideSizeNotify) {
        m_insideSizeNotify = true;
        OnSize(this);
        m_insideSizeNotify = false;
    }

    // Once placed, no layout is owed, even when nothing is invalidated below.
    m_updateNeeded = false;
    if (!needInvalidate || !IsVisible())
        return;

    // The repaint area joins the old and new places, then is cut to each ancestor's rectangle. Old
    // (0,0,50,20) and new (0,30,50,50) join to (0,0,50,50). A hidden ancestor or an empty
    // intersection means nothing shows, so nothing is invalidated.
    invalidRect.Join(m_itemRect);
    for (CControlUI* ancestor = m_parent; ancestor != NULL; ancestor = ancestor->GetParent()) {
        if (!ancestor->IsVisible())
            return;
        const CUIRect& ancestorRect = ancestor->GetPos();
        if (!IntersectRect(&invalidRect, &invalidRect, &ancestorRect))
            return;
    }
    m_manager->InvalidateArea(invalidRect);
}

void CControlUI::Move(SIZE offset, bool)
{
    // m_fixedXY is held in unscaled skin units; the parent's layout places the control again.
    m_fixedXY.cx += offset.cx;
    m_fixedXY.cy += offset.cy;
    RequestParentLayout();
}

int CControlUI::GetWidth() const
{
    return m_itemRect.GetWidth();
}

int CControlUI::GetHeight() const
{
    return m_itemRect.GetHeight();
}

int CControlUI::GetX() const
{
    return m_itemRect.left;
}

int CControlUI::GetY() const
{
    return m_itemRect.top;
}

int CControlUI::ScaleValue(int value) const
{
    // Skin values are stored unscaled and scaled by the manager's DPI scaler on every read;
    // without a manager they pass through unchanged.
    return m_manager != NULL ? m_manager->GetDPIScaler()->Scale(value) : value;
}

CUIString CControlUI::DestModifier(const RECT& place) const
{
    // The place is converted back to unscaled units before it is written into the dest modifier
    // text.
    RECT skin = place;
    if (m_manager != NULL)
        m_manager->GetDPIScaler()->ScaleRectBack(&skin);
    CUIString modifier;
    modifier.SmallFormat(L"dest='%d,%d,%d,%d'", skin.left, skin.top, skin.right, skin.bottom);
    return modifier;
}

CUIRect CControlUI::GetPadding() const
{
    return CUIRect(ScaleValue(m_padding.left), ScaleValue(m_padding.top), ScaleValue(m_padding.right),
                   ScaleValue(m_padding.bottom));
}

void CControlUI::SetPadding(RECT padding)
{
    m_padding = padding;
    RequestParentLayout();
}

CUISize CControlUI::GetFloatPosition() const
{
    return CUISize(ScaleValue(m_fixedXY.cx), ScaleValue(m_fixedXY.cy));
}

void CControlUI::SetFloatPosition(SIZE position)
{
    m_fixedXY = position;
    RequestParentLayout();
}

int CControlUI::GetFixedWidth() const
{
    return ScaleValue(m_fixedWidth);
}

void CControlUI::SetFixedWidth(int width)
{
    // Negative sizes are ignored, while 0 is accepted and stored.
    if (width < 0)
        return;
    m_fixedWidth = width;
    RequestParentLayout();
}

int CControlUI::GetFixedHeight() const
{
    return ScaleValue(m_fixedHeight);
}

void CControlUI::SetFixedHeight(int height)
{
    if (height < 0)
        return;
    m_fixedHeight = height;
    RequestParentLayout();
}

// The four limits share one rule: negative or unchanged values are ignored.
#define SKINUI_LIMIT_ACCESSORS(Name, field)                                                                            \
    int CControlUI::Get##Name() const                                                                                  \
    {                                                                                                                  \
        return ScaleValue(field);                                                                                      \
    }                                                                                                                  \
    void CControlUI::Set##Name(int value)                                                                              \
    {                                                                                                                  \
        if (value < 0 || value == field)                                                                               \
            return;                                                                                                    \
        field = value;                                                                                                 \
        RequestParentLayout();                                                                                         \
    }
// These getters scale by DPI on every read, as the fixed sizes do.
SKINUI_LIMIT_ACCESSORS(MinWidth, m_minWidth)
SKINUI_LIMIT_ACCESSORS(MaxWidth, m_maxWidth)
SKINUI_LIMIT_ACCESSORS(MinHeight, m_minHeight)
SKINUI_LIMIT_ACCESSORS(MaxHeight, m_maxHeight)
#undef SKINUI_LIMIT_ACCESSORS

FloatPercent CControlUI::GetFloatPercent() const
{
    return m_floatPercent;
}

void CControlUI::SetFloatPercent(FloatPercent percent)
{
    m_floatPercent = percent;
    RequestParentLayout();
}

void CControlUI::SetFloatAlign(UINT align)
{
    m_floatAlign = align;
    RequestParentLayout();
}

UINT CControlUI::GetFloatAlign() const
{
    return m_floatAlign;
}

CUIString CControlUI::GetToolTip() const
{
    if (m_resourceText)
        return CResourceManager::GetInstance().GetTextById(m_toolTip);
    return m_toolTip;
}

void CControlUI::SetToolTip(const wchar_t* text)
{
    m_toolTip = text;
    // Each "<n>" marker in a tooltip becomes a line break.
    m_toolTip.Replace(L"<n>", L"\r\n");
}

void CControlUI::SetToolTipWidth(int width)
{
    m_toolTipWidth = width;
}

int CControlUI::GetToolTipWidth() const
{
    return ScaleValue(m_toolTipWidth);
}

WORD CControlUI::GetCursor() const
{
    return m_cursor;
}

void CControlUI::SetCursor(WORD cursor)
{
    m_cursor = cursor;
    InvalidateSelf();
}

wchar_t CControlUI::GetShortcut() const
{
    return m_shortcut;
}

void CControlUI::SetShortcut(wchar_t ch)
{
    m_shortcut = ch;
}

bool CControlUI::IsMenuNotifyEnabled() const
{
    return m_menuNotify;
}

void CControlUI::SetMenuNotifyEnabled(bool enable)
{
    m_menuNotify = enable;
}

const CUIString& CControlUI::GetUserData() const
{
    return m_userData;
}

void CControlUI::SetUserData(const wchar_t* text)
{
    m_userData = text;
}

UINT_PTR CControlUI::GetTag() const
{
    return m_tag;
}

void CControlUI::SetTag(UINT_PTR tag)
{
    m_tag = tag;
}

bool CControlUI::IsVisible() const
{
    // Either flag being off hides the control; SetVisible and SetInternalVisible each change only
    // their own flag.
    return m_visible && m_internalVisible;
}

void CControlUI::HideToolTipIfHovered()
{
    // The tooltip is hidden only when this control is the hovered one and no longer visible.
    if (m_manager != NULL && m_manager->GetHover() == this && !IsVisible())
        m_manager->HideToolTip();
}

void CControlUI::SetVisible(bool visible)
{
    if (m_visible == visible)
        return;
    // Read before the change, so the code below compares effective visibility, which the internal
    // flag may hold steady.
    const bool wasVisible = IsVisible();
    // A float control takes no part in its parent's layout: showing or hiding it changes its
    // own place only, which is repainted on its own.
    const bool ownPlaceOnly = IsFloat() && m_parent != NULL;
    // A visible float control repaints its old place before it is hidden.
    if (ownPlaceOnly && wasVisible)
        InvalidateSelf();
    m_visible = visible;
    // The focus flag is cleared whether the control is shown or hidden.
    m_focused = false;
    // If the control did not survive giving up focus, return at once: its members may be gone.
    if (!visible && !GiveUpFocus())
        return;
    // While the internal flag keeps it hidden, the effective visibility does not change and no
    // layout or repaint follows.
    if (IsVisible() != wasVisible) {
        if (ownPlaceOnly) {
            // Its item rectangle is where it was last placed, if ever: empty when it was
            // hidden from the start, stale when it was moved or its parent resized while
            // hidden. It is placed now, which repaints both places; the layout request
            // places it again should its parent still be due for a layout.
            if (IsVisible())
                PlaceAsFloat();
            RequestLayout();
        } else {
            RequestParentLayout();
        }
    }
    HideToolTipIfHovered();
}

void CControlUI::PlaceAsFloat()
{
    // The parent is used only if it answers to "Container"; under any other parent the float
    // control is not placed here.
    CContainerUI* container =
        m_parent != NULL ? static_cast<CContainerUI*>(m_parent->GetInterface(L"Container")) : NULL;
    if (container == NULL || m_manager == NULL)
        return;
    // Containers that keep their items in an inner body answer for the body's indexes.
    const int index = container->GetChildIndex(this);
    // The control is placed only when the index reads back to this control; otherwise placing
    // waits for the parent's next layout.
    if (index >= 0 && container->GetChildAt(index) == this)
        container->PlaceFloatChild(index, true);
}

void CControlUI::SetInternalVisible(bool visible)
{
    m_internalVisible = visible;
    // Hiding gives up focus first, as SetVisible does. Unlike SetVisible, no layout or repaint is
    // requested.
    if (!visible && !GiveUpFocus())
        return;
    HideToolTipIfHovered();
}

bool CControlUI::GiveUpFocus()
{
    // Returns whether the control is still alive; with no manager, or when it does not hold focus,
    // it trivially is.
    if (m_manager == NULL || m_manager->GetFocus() != this)
        return true;
    // The focus listeners may remove this control.
    return SurvivesCall([this] { m_manager->FocusControl(NULL); });
}

bool CControlUI::IsEnabled() const
{
    return m_enabled;
}

void CControlUI::SetEnabled(bool enable)
{
    if (m_enabled == enable)
        return;
    m_enabled = enable;
    InvalidateSelf();
}

bool CControlUI::IsMouseEnabled() const
{
    return m_mouseEnabled;
}

void CControlUI::SetMouseEnabled(bool enable)
{
    m_mouseEnabled = enable;
}

bool CControlUI::IsKeyboardEnabled() const
{
    return m_keyboardEnabled;
}

void CControlUI::SetKeyboardEnabled(bool enable)
{
    m_keyboardEnabled = enable;
}

bool CControlUI::IsFocused() const
{
    return m_focused;
}

void CControlUI::SetFocus()
{
    if (m_manager != NULL)
        m_manager->FocusControl(this);
}

bool CControlUI::IsFloat() const
{
    return m_float;
}

void CControlUI::SetFloat(bool isFloat)
{
    if (m_float == isFloat)
        return;
    m_float = isFloat;
    RequestParentLayout();
}

CControlUI* CControlUI::FindControl(FindControlCallback callback, void* data, UINT flags)
{
    // The filters apply in order: visible, enabled, then the hit test, where data must point to a
    // POINT. The callback decides the result only when all of them pass.
    if ((flags & kFindVisible) && !IsVisible())
        return NULL;
    if ((flags & kFindEnabled) && !IsEnabled())
        return NULL;
    if ((flags & kFindHitTest) && (!m_mouseEnabled || !PtInRect(&m_itemRect, *static_cast<POINT*>(data))))
        return NULL;
    return callback(this, data);
}

void CControlUI::Init()
{
    // OnInitHook, empty here, runs before the OnInit listeners, so they see the control after its
    // own setup.
    OnInitHook();
    OnInit(this);
}

void CControlUI::OnInitHook() {}

void CControlUI::DispatchEvent(UIEvent& event)
{
    // An OnEvent listener returning false swallows the event; the control's own handling runs only
    // on true.
    if (OnEvent(&event))
        HandleEvent(event);
}

void CControlUI::HandleEvent(UIEvent& event)
{
    switch (event.type) {
    case UIEventType::SetCursor:
        ::SetCursor(::LoadCursorW(NULL, MAKEINTRESOURCEW(GetCursor() != 0 ? GetCursor() : 32512)));
        return;
    case UIEventType::SetFocus:
        m_focused = true;
        InvalidateSelf();
        return;
    case UIEventType::KillFocus:
        m_focused = false;
        InvalidateSelf();
        return;
    case UIEventType::Timer:
        if (m_manager != NULL)
            m_manager->RaiseNotify(this, L"timer", event.wParam, event.lParam);
        return;
    case UIEventType::ContextMenu:
        // A context menu becomes a "menu" notification only when that is enabled; otherwise it
        // falls through and goes to the parent like any unhandled type.
        if (IsMenuNotifyEnabled()) {
            if (m_manager != NULL)
                m_manager->RaiseNotify(this, L"menu", event.wParam, event.lParam);
            return;
        }
        break;
    default:
        break;
    }
    // Events not consumed above go to the parent, whose own HandleEvent may pass them further up
    // to the root.
    if (m_parent != NULL)
        m_parent->HandleEvent(event);
}

SIZE CControlUI::MeasureSize(SIZE)
{
    // The base control asks only for its fixed size, scaled, and ignores the available size passed
    // in.
    CUISize size(GetFixedWidth(), GetFixedHeight());
    return size;
}

CUIString CControlUI::GetVirtualWnd() const
{
    // The control's own virtual window wins; otherwise the nearest ancestor's is used, or an empty
    // one at the root.
    if (!m_virtualWnd.IsEmpty())
        return m_virtualWnd;
    if (m_parent != NULL)
        return m_parent->GetVirtualWnd();
    return CUIString();
}

void CControlUI::SetVirtualWnd(const wchar_t* name)
{
    m_virtualWnd = name;
    // Setting a name turns on the manager's virtual-window notifications; clearing the name does
    // not turn them off.
    if (m_manager != NULL)
        m_manager->EnableVirtualWindowNotify(true);
}

void CControlUI::InvalidateSelf()
{
    // Unlike SetPos, the ancestors' visibility is not checked here, only their rectangles.
    if (!IsVisible() || m_manager == NULL)
        return;
    CUIRect invalidRect = m_itemRect;
    for (CControlUI* ancestor = m_parent; ancestor != NULL; ancestor = ancestor->GetParent()) {
        const CUIRect& ancestorRect = ancestor->GetPos();
        // The area is cut to each ancestor's rectangle in turn; a control wholly outside any
        // ancestor invalidates nothing.
        if (!IntersectRect(&invalidRect, &invalidRect, &ancestorRect))
            return;
    }
    m_manager->InvalidateArea(invalidRect);
}

void CControlUI::SetImageField(CUIString& field, const wchar_t* image)
{
    field = image;
    InvalidateSelf();
}

void CControlUI::RefreshFocusedDisabledBits(UINT& state, UINT focusedBit, UINT disabledBit) const
{
    // Each bit is set or cleared, never left as it was, so a stale state value is overwritten
    // either way.
    if (IsFocused())
        state |= focusedBit;
    else
        state &= ~focusedBit;
    if (!IsEnabled())
        state |= disabledBit;
    else
        state &= ~disabledBit;
}

void CControlUI::RequestLayout()
{
    // A hidden control marks nothing; SetVisible requests a layout again when it is shown.
    if (!IsVisible())
        return;
    m_updateNeeded = true;
    InvalidateSelf();
    if (m_manager != NULL)
        m_manager->MarkLayoutDirty();
}

void CControlUI::RequestParentLayout()
{
    // The request goes to the parent, which lays out its children, and the parent is also
    // repainted. A root asks for its own layout.
    if (m_parent != NULL) {
        m_parent->RequestLayout();
        m_parent->InvalidateSelf();
    } else {
        RequestLayout();
    }
    // The manager is marked again even when a hidden parent's RequestLayout returned early, so a
    // layout still runs.
    if (m_manager != NULL)
        m_manager->MarkLayoutDirty();
}

// Setters of decoration share one rule: store, and repaint when the value changed.
template <class T, class V>
static bool StoreIfChanged(T& field, const V& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

void CControlUI::SetGradient(const wchar_t* direction)
{
    // A null direction is stored as empty, which PaintBkColor treats as vertical.
    if (StoreIfChanged(m_gradient, direction != NULL ? direction : L""))
        InvalidateSelf();
}

void CControlUI::SetBkColor(DWORD color)
{
    if (StoreIfChanged(m_bkColor, color))
        InvalidateSelf();
}

void CControlUI::SetBkColor2(DWORD color)
{
    if (StoreIfChanged(m_bkColor2, color))
        InvalidateSelf();
}

void CControlUI::SetBkColor3(DWORD color)
{
    if (StoreIfChanged(m_bkColor3, color))
        InvalidateSelf();
}

void CControlUI::SetForeColor(DWORD color)
{
    if (StoreIfChanged(m_foreColor, color))
        InvalidateSelf();
}

void CControlUI::SetBkImage(const wchar_t* image)
{
    // A non-empty new image name is dropped from the manager first, even when it equals the
    // current name.
    if (m_manager != NULL && image != NULL && image[0] != L'\0')
        m_manager->DropImage(image);
    if (StoreIfChanged(m_bkImage, image != NULL ? image : L""))
        InvalidateSelf();
}

void CControlUI::SetForeImage(const wchar_t* image)
{
    if (StoreIfChanged(m_foreImage, image != NULL ? image : L""))
        InvalidateSelf();
}

void CControlUI::SetBorderColor(DWORD color)
{
    if (StoreIfChanged(m_borderColor, color))
        InvalidateSelf();
}

void CControlUI::SetFocusBorderColor(DWORD color)
{
    if (StoreIfChanged(m_focusBorderColor, color))
        InvalidateSelf();
}

void CControlUI::SetColorHsl(bool follow)
{
    if (StoreIfChanged(m_colorHsl, follow))
        InvalidateSelf();
}

int CControlUI::GetBorderSize() const
{
    return ScaleValue(m_borderSize);
}

void CControlUI::SetBorderSize(int size)
{
    // Stored unscaled; GetBorderSize scales it on read.
    if (StoreIfChanged(m_borderSize, size))
        InvalidateSelf();
}

CUIRect CControlUI::GetBorderSizes() const
{
    return CUIRect(ScaleValue(m_borderSizes.left), ScaleValue(m_borderSizes.top), ScaleValue(m_borderSizes.right),
                   ScaleValue(m_borderSizes.bottom));
}

void CControlUI::SetBorderSizes(RECT sizes)
{
    // The per-side size setters repaint on every call, changed or not, unlike the setters built on
    // StoreIfChanged.
    m_borderSizes = sizes;
    InvalidateSelf();
}

void CControlUI::SetLeftBorderSize(int size)
{
    m_borderSizes.left = size;
    InvalidateSelf();
}

void CControlUI::SetTopBorderSize(int size)
{
    m_borderSizes.top = size;
    InvalidateSelf();
}

void CControlUI::SetRightBorderSize(int size)
{
    m_borderSizes.right = size;
    InvalidateSelf();
}

void CControlUI::SetBottomBorderSize(int size)
{
    m_borderSizes.bottom = size;
    InvalidateSelf();
}

void CControlUI::SetBorderStyle(int penStyle)
{
    m_borderStyle = penStyle;
    InvalidateSelf();
}

CUISize CControlUI::GetBorderRound() const
{
    return CUISize(ScaleValue(m_borderRound.cx), ScaleValue(m_borderRound.cy));
}

void CControlUI::SetBorderRound(SIZE round)
{
    m_borderRound = round;
    InvalidateSelf();
}

bool CControlUI::DrawImage(HDC dc, const wchar_t* image, const wchar_t* modifier)
{
    // Draws into the item rectangle, limited to the paint rectangle left by the current
    // PaintControl call.
    return CUIRender::DrawImageSpec(dc, m_manager, m_itemRect, m_paintRect, image, modifier);
}

DWORD CControlUI::AdjustColor(DWORD color) const
{
    if (!m_colorHsl)
        return color;
    // The shared image HSL adjustment is applied only to controls that opted in through
    // m_colorHsl.
    short hue = 180, saturation = 100, lightness = 100;
    bool on = false;
    CPaintManagerUI::GetImageHslAdjustment(&hue, &saturation, &lightness, &on);
    return CUIRender::ShiftColorHsl(color, hue, saturation, lightness);
}

void CControlUI::AddCustomAttribute(const wchar_t* name, const wchar_t* value)
{
    if (name == NULL || name[0] == L'\0' || value == NULL || value[0] == L'\0')
        return;
    // An existing name keeps its first value; adding it again replaces nothing.
    if (m_customAttributes.Find(name, false) != NULL)
        return;
    // Values are heap strings held by the map, and both remove methods delete them.
    m_customAttributes.Insert(name, new CUIString(value));
}

const wchar_t* CControlUI::GetCustomAttribute(const wchar_t* name) const
{
    if (name == NULL)
        return NULL;
    const CUIString* value = static_cast<const CUIString*>(m_customAttributes.Find(name));
    return value != NULL ? value->GetData() : NULL;
}

bool CControlUI::RemoveCustomAttribute(const wchar_t* name)
{
    if (name == NULL)
        return false;
    CUIString* value = static_cast<CUIString*>(m_customAttributes.Find(name, false));
    if (value == NULL)
        return false;
    // The string is deleted before its key is removed, while Find can still reach it.
    delete value;
    return m_customAttributes.Remove(name);
}

void CControlUI::RemoveAllCustomAttributes()
{
    for (int i = 0; i < m_customAttributes.GetSize(); ++i) {
        const wchar_t* key = m_customAttributes.GetAt(i);
        if (key != NULL)
            delete static_cast<CUIString*>(m_customAttributes.Find(key, false));
    }
    // The map is emptied, then sized back to 83, the same size the constructor gave it.
    m_customAttributes.RemoveAll();
    m_customAttributes.Resize(83);
}

}  // namespace SkinUI
