#pragma once

// The base of every element of a skinned window: geometry requests (fixed, minimum and
// maximum sizes, padding, float placement), state flags, texts, background, foreground and
// border decoration, event sources, and the default event, paint and layout behaviour.
// Sizes from the skin are kept in skin units and scaled by the window's DPI when read.

#include <windows.h>

#include "ControlWatch.h"
#include "EventSource.h"
#include "UIEvent.h"
#include "UIGeometry.h"
#include "UIRect.h"
#include "UIString.h"
#include "UIStringMap.h"

namespace SkinUI {

class CPaintManagerUI;
class CControlUI;

// Tree-search callback: returns the control when it matches, else null.
typedef CControlUI* (*FindControlCallback)(CControlUI* control, void* data);

// Flags of FindControl.
enum FindControlFlags : UINT {
    kFindAll = 0,
    kFindVisible = 0x01,
    kFindEnabled = 0x02,
    kFindHitTest = 0x04,  // data starts with a POINT in client coordinates
    kFindUpdateTest = 0x08,
    kFindLastChildFirst = 0x10,  // children from the last (the top of the paint order)
    // A box that does not own its children goes only into those its manager knows it holds:
    // the others may be deleted already, or belong to another box.
    kFindHeldOnly = 0x20,
    kFindMeFirst = 0x80000000,
};

// Bits of GetControlFlags.
enum ControlFlags : UINT {
    kControlFlagTabStop = 0x01,
    kControlFlagWantsCursor = 0x02,
};

// Bits of the float alignment.
enum FloatAlignFlags : UINT {
    kFloatAlignCenter = 0x01,
    kFloatAlignRight = 0x02,
    kFloatAlignVCenter = 0x04,
    kFloatAlignBottom = 0x08,
};

// Fractions of the parent's rectangle that a float control's edges follow.
struct FloatPercent
{
    double left;
    double top;
    double right;
    double bottom;
};

class CControlUI
{
public:
    CControlUI();
    virtual ~CControlUI();

    // Used by the control factory.
    static CControlUI* CreateControl();

    virtual const CUIString& GetName() const;
    virtual void SetName(const wchar_t* name);
    virtual const wchar_t* GetClass() const;
    virtual void* GetInterface(const wchar_t* name);
    virtual UINT GetControlFlags() const;
    virtual bool Activate();
    virtual CPaintManagerUI* GetManager() const;
    virtual void SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init = true);
    virtual CControlUI* GetParent() const;
    virtual CUIString GetText() const;
    virtual void SetText(const wchar_t* text);
    virtual bool IsResourceText() const;
    virtual void SetResourceText(bool resourceText);
    virtual bool IsDragEnabled() const;
    virtual void SetDragEnabled(bool enable);
    virtual bool IsDropEnabled() const;
    virtual void SetDropEnabled(bool enable);

    virtual CUIRect GetPosInParent() const;
    virtual CUIRect GetContentRect() const;
    virtual const CUIRect& GetPos() const;
    virtual void SetPos(RECT rect, bool needInvalidate = true);
    virtual void Move(SIZE offset, bool needInvalidate = true);
    virtual int GetWidth() const;
    virtual int GetHeight() const;
    virtual int GetX() const;
    virtual int GetY() const;
    virtual CUIRect GetPadding() const;
    virtual void SetPadding(RECT padding);
    virtual CUISize GetFloatPosition() const;
    virtual void SetFloatPosition(SIZE position);
    virtual int GetFixedWidth() const;
    virtual void SetFixedWidth(int width);
    virtual int GetFixedHeight() const;
    virtual void SetFixedHeight(int height);
    virtual int GetMinWidth() const;
    virtual void SetMinWidth(int width);
    virtual int GetMaxWidth() const;
    virtual void SetMaxWidth(int width);
    virtual int GetMinHeight() const;
    virtual void SetMinHeight(int height);
    virtual int GetMaxHeight() const;
    virtual void SetMaxHeight(int height);
    virtual FloatPercent GetFloatPercent() const;
    virtual void SetFloatPercent(FloatPercent percent);
    virtual void SetFloatAlign(UINT align);
    virtual UINT GetFloatAlign() const;

    virtual CUIString GetToolTip() const;
    virtual void SetToolTip(const wchar_t* text);
    virtual void SetToolTipWidth(int width);
    virtual int GetToolTipWidth() const;
    virtual WORD GetCursor() const;
    virtual void SetCursor(WORD cursor);
    virtual wchar_t GetShortcut() const;
    virtual void SetShortcut(wchar_t ch);
    virtual bool IsMenuNotifyEnabled() const;
    virtual void SetMenuNotifyEnabled(bool enable);
    virtual const CUIString& GetUserData() const;
    virtual void SetUserData(const wchar_t* text);
    virtual UINT_PTR GetTag() const;
    virtual void SetTag(UINT_PTR tag);

    virtual bool IsVisible() const;
    virtual void SetVisible(bool visible = true);
    // Set by containers for their children when the container is hidden or shown.
    virtual void SetInternalVisible(bool visible = true);
    virtual bool IsEnabled() const;
    virtual void SetEnabled(bool enable = true);
    virtual bool IsMouseEnabled() const;
    virtual void SetMouseEnabled(bool enable = true);
    virtual bool IsKeyboardEnabled() const;
    virtual void SetKeyboardEnabled(bool enable = true);
    virtual bool IsFocused() const;
    virtual void SetFocus();
    virtual bool IsFloat() const;
    virtual void SetFloat(bool isFloat = true);

    virtual CControlUI* FindControl(FindControlCallback callback, void* data, UINT flags);

    virtual void Init();
    virtual void OnInitHook();
    virtual void DispatchEvent(UIEvent& event);
    virtual void HandleEvent(UIEvent& event);
    virtual void SetAttribute(const wchar_t* name, const wchar_t* value);
    virtual SIZE MeasureSize(SIZE available);

    virtual void PaintControl(HDC dc, const RECT& dirty);
    virtual void PaintBkColor(HDC dc);
    virtual void PaintBkImage(HDC dc);
    virtual void PaintStateImage(HDC dc);
    virtual void PaintForeColor(HDC dc);
    virtual void PaintForeImage(HDC dc);
    virtual void PaintText(HDC dc);
    virtual void PaintBorder(HDC dc);
    // Drawn after the whole tree, for controls registered with AttachPostPaintControl.
    virtual void PaintOverlay(HDC dc, const RECT& paint);

    // Not virtual.
    // Taken out of `parent`, a container that does not own it: the control no longer points
    // at it, as the container may be deleted while the control lives on.
    void LeaveParent(const CControlUI* parent);
    CUIString GetVirtualWnd() const;
    void SetVirtualWnd(const wchar_t* name);

    void InvalidateSelf();
    void RequestLayout();
    void RequestParentLayout();
    bool IsUpdateNeeded() const { return m_updateNeeded; }

    const CUIString& GetGradient() const { return m_gradient; }
    void SetGradient(const wchar_t* direction);
    DWORD GetBkColor() const { return m_bkColor; }
    void SetBkColor(DWORD color);
    DWORD GetBkColor2() const { return m_bkColor2; }
    void SetBkColor2(DWORD color);
    DWORD GetBkColor3() const { return m_bkColor3; }
    void SetBkColor3(DWORD color);
    DWORD GetForeColor() const { return m_foreColor; }
    void SetForeColor(DWORD color);
    const CUIString& GetBkImage() const { return m_bkImage; }
    void SetBkImage(const wchar_t* image);
    const CUIString& GetForeImage() const { return m_foreImage; }
    void SetForeImage(const wchar_t* image);
    DWORD GetBorderColor() const { return m_borderColor; }
    void SetBorderColor(DWORD color);
    DWORD GetFocusBorderColor() const { return m_focusBorderColor; }
    void SetFocusBorderColor(DWORD color);
    bool IsColorHsl() const { return m_colorHsl; }
    void SetColorHsl(bool follow);
    int GetBorderSize() const;
    void SetBorderSize(int size);
    // Per-side widths as left, top, right, bottom.
    CUIRect GetBorderSizes() const;
    void SetBorderSizes(RECT sizes);
    void SetLeftBorderSize(int size);
    void SetTopBorderSize(int size);
    void SetRightBorderSize(int size);
    void SetBottomBorderSize(int size);
    int GetBorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(int penStyle);
    CUISize GetBorderRound() const;
    void SetBorderRound(SIZE round);
    const CUIRect& GetPaintRect() const { return m_paintRect; }

    bool DrawImage(HDC dc, const wchar_t* image, const wchar_t* modifier = NULL);
    DWORD AdjustColor(DWORD color) const;

    void AddCustomAttribute(const wchar_t* name, const wchar_t* value);
    const wchar_t* GetCustomAttribute(const wchar_t* name) const;
    bool RemoveCustomAttribute(const wchar_t* name);
    void RemoveAllCustomAttributes();

    // name="value" pairs separated by one space or comma, or the name of a style.
    void ApplyAttributeList(const wchar_t* list);

    CEventSource OnInit;
    CEventSource OnDestroy;
    CEventSource OnSize;
    CEventSource OnEvent;
    CEventSource OnNotify;

protected:
    // A size from the skin scaled by the manager's DPI (unchanged without a manager).
    int ScaleValue(int value) const;
    // The image modifier "dest='...'" that draws at `place`, device pixels relative to the
    // item rectangle. Image rectangles are skin units that drawing scales, so the place is
    // written back in skin units: scaled twice, a picture would land off its place.
    CUIString DestModifier(const RECT& place) const;
    // The pairs of an attribute list, each set with SetAttribute; with `lookUpStyles`
    // false no value is taken as a style name (the values of a style, "innerstyle").
    void ApplyAttributePairs(const wchar_t* list, bool lookUpStyles);
    // A float control placed by its container's float rule, now, repainting its old and
    // new places.
    void PlaceAsFloat();
    // Moves the focus off this control when it holds it, as it stops being shown; false when
    // the focus listeners removed the control, which is then not to be touched again.
    bool GiveUpFocus();
    // Runs `call`, which may wake handlers and listeners that remove and delete controls,
    // and tells whether this control is still there afterwards. Hiding gives up the focus:
    // an override of SetVisible or SetInternalVisible runs its base through this and stops
    // when the control went.
    template <class Call>
    bool SurvivesCall(Call call)
    {
        const CControlWatch watch(m_manager);
        call();
        return watch.IsAlive(this);
    }
    // The tooltip is hidden when this control is the hovered one and no longer visible.
    void HideToolTipIfHovered();
    // Stores a skin image name (NULL as none) and repaints with it.
    void SetImageField(CUIString& field, const wchar_t* image);
    // Sets or clears the given focused and disabled bits of a control's own state word
    // from its focus and enabled state as they are now.
    void RefreshFocusedDisabledBits(UINT& state, UINT focusedBit, UINT disabledBit) const;

    CPaintManagerUI* m_manager;
    CControlUI* m_parent;
    CUIString m_virtualWnd;
    CUIString m_name;
    bool m_updateNeeded;
    bool m_menuNotify;
    CUIRect m_itemRect;
    CUIRect m_padding;
    CUISize m_fixedXY;
    int m_fixedWidth;
    int m_fixedHeight;
    int m_minWidth;
    int m_minHeight;
    int m_maxWidth;
    int m_maxHeight;
    bool m_visible;
    bool m_internalVisible;
    bool m_enabled;
    bool m_mouseEnabled;
    bool m_keyboardEnabled;
    bool m_focused;
    bool m_float;
    FloatPercent m_floatPercent;
    UINT m_floatAlign;
    bool m_insideSizeNotify;
    bool m_dragEnabled;
    bool m_dropEnabled;
    bool m_resourceText;
    CUIString m_text;
    CUIString m_toolTip;
    wchar_t m_shortcut;
    CUIString m_userData;
    UINT_PTR m_tag;
    CUIString m_gradient;
    DWORD m_bkColor;
    DWORD m_bkColor2;
    DWORD m_bkColor3;
    DWORD m_foreColor;
    CUIString m_bkImage;
    CUIString m_foreImage;
    DWORD m_borderColor;
    DWORD m_focusBorderColor;
    bool m_colorHsl;
    int m_borderSize;
    int m_borderStyle;
    int m_toolTipWidth;
    WORD m_cursor;
    CUISize m_borderRound;
    CUIRect m_paintRect;
    CUIRect m_borderSizes;
    CUIStringMap m_customAttributes;

private:
    CControlUI(const CControlUI&);
    CControlUI& operator=(const CControlUI&);

    // Set while a style's own list is applied, so its values are never styles again.
    int m_styleDepth;
};

}  // namespace SkinUI
