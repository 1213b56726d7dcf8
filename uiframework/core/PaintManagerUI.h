#pragma once

// The paint manager: one per framework window. Its code is split by concern over the
// PaintManager*.cpp files (window and painting, input, message loop, timers,
// notifications, focus, resources, skin source).

#include <windows.h>
#include <commctrl.h>

#include <unordered_map>
#include <unordered_set>

#include "ControlDepartures.h"
#include "DPIScaler.h"
#include "DropTarget.h"
#include "FontInfo.h"
#include "ImageInfo.h"
#include "NotifyMessage.h"
#include "ShadowUI.h"
#include "UIEvent.h"
#include "UIGeometry.h"
#include "UIPtrArray.h"
#include "UIRect.h"
#include "UIString.h"
#include "UIStringMap.h"
#include "ZipReader.h"

namespace SkinUI {

class CControlUI;

// The character upper-cased as the system does for one character.
wchar_t UpperChar(wchar_t ch);

// Where every loader takes skin files from.
enum SkinSourceKind {
    SKIN_SOURCE_FOLDER = 1,
    SKIN_SOURCE_ZIP_FILE = 2,
    SKIN_SOURCE_RESOURCE = 3,
    SKIN_SOURCE_ZIP_RESOURCE = 4,
};

// The per-window heart of the framework: bound to one window, it holds the control tree,
// turns window messages into control events, paints the tree (through an off-screen DIB,
// and for layered windows through UpdateLayeredWindow), keeps hover, capture, focus, caret
// and tooltip state, runs control timers and named notifications, and keeps the fonts,
// images, default attribute lists and styles the skin declared (its own, and the
// process-wide ones every window shares). The skin source settings the loaders read are
// process-wide too. UI thread only.
class CPaintManagerUI : public CIDropTarget
{
public:
    CPaintManagerUI();
    ~CPaintManagerUI() override;

    // ---- window, tree and painting ----
    void BindWindow(HWND window, const wchar_t* name = NULL);
    const CUIString& GetName() const { return m_name; }
    HWND GetPaintWindow() const { return m_paintWindow; }
    HDC GetPaintDC() const { return m_paintDC; }
    CControlUI* GetRoot() const { return m_root; }
    bool AttachRootControl(CControlUI* control);
    // True when the message is fully handled; the window procedure then returns `result`.
    bool HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    void InvalidateArea(const RECT& rect);
    void InvalidateWholeWindow();
    // Layout is redone, once, at the next paint.
    void MarkLayoutDirty();
    bool IsLayoutDirty() const { return m_updateNeeded; }
    bool IsPainting() const { return m_painting; }
    // The off-screen picture of the last paint (bottom-up 32-bit rows); null before the
    // first paint and for windows painted directly.
    HBITMAP GetOffscreenBitmap() const { return m_offscreenBitmap; }

    void BeginMouseCapture();
    void EndMouseCapture();
    bool IsMouseCaptured() const { return m_mouseCaptured; }

    void SetLayered(bool layered);
    bool IsLayered() const { return m_layered; }
    // Constant alpha of a layered window's UpdateLayeredWindow.
    void SetLayeredAlpha(BYTE opacity);
    // Alpha of the whole window through SetLayeredWindowAttributes.
    void SetWindowAlpha(BYTE opacity);
    BYTE GetOpacity() const { return m_opacity; }

    void SetInitialSize(int cx, int cy);
    CUISize GetInitialSize() const { return m_initSize; }
    // Window sizes from the skin are kept in skin units; the getters scale them.
    void SetMinTrackSize(int cx, int cy);
    CUISize GetMinTrackSize() const;
    void SetMaxTrackSize(int cx, int cy);
    CUISize GetMaxTrackSize() const;
    void SetSizeBox(const RECT& sizeBox);
    CUIRect GetSizeBox() const;
    void SetRoundCorner(int cx, int cy);
    CUISize GetRoundCorner() const;
    // A caption bottom of -1 means the client bottom and stays -1.
    void SetCaptionRect(const RECT& caption);
    CUIRect GetCaptionRect() const;

    CDPIScaler* GetDPIScaler();
    // A DPI change: fonts and images are made again for the new scale and the window
    // takes `suggested` (the rectangle WM_DPICHANGED brings) when given, else keeps its
    // top-left corner and scales its size.
    void ApplyDpi(int dpi, const RECT* suggested = NULL);
    int GetScale();

    CShadowUI* GetShadow() { return &m_shadow; }

    void SetShowDirty(bool show) { m_showDirty = show; }
    bool IsShowDirty() const { return m_showDirty; }
    void SetGdiplusText(bool on) { m_gdiplusText = on; }
    bool IsGdiplusText() const { return m_gdiplusText; }
    void SetTextRenderingHint(int hint) { m_textRenderingHint = hint; }
    int GetTextRenderingHint() const { return m_textRenderingHint; }
    void SetHoverTime(DWORD milliseconds) { m_hoverTime = milliseconds; }
    DWORD GetHoverTime() const { return m_hoverTime; }

    CControlUI* GetHover() const { return m_hover; }
    CControlUI* GetClick() const { return m_click; }
    POINT GetLastMousePos() const { return m_lastMousePos; }
    HWND GetToolTipWindow() const { return m_tooltipWindow; }
    void HideToolTip();

    // ---- caret ----
    bool CreateTextCaret(HBITMAP bitmap, int width, int height);
    bool MoveCaret(CControlUI* owner, int x, int y);
    bool SetCaretShown(bool show);
    bool IsCaretShown() const { return m_caretEnabled; }
    CControlUI* GetCaretOwner() const { return m_caretOwner; }
    const RECT& GetCaretRect() const { return m_caretRect; }
    // The caret owner's text colour; 0 paints the caret in the default text colour.
    void SetCaretColor(DWORD color) { m_caretColor = color; }

    // Window timer id of the caret blink (decimal, out of the control timers' range).
    enum {
        kCaretTimerId = 6553
    };

    // ---- message loop ----
    static void RunMessageLoop();
    // True when the framework consumed the message (it must not be dispatched).
    static bool PreTranslateForAllManagers(MSG* message);
    // Keyboard filters, Tab navigation and Alt shortcuts of this manager's window. A focused
    // rich edit keeps Tab for itself when it answers GetInterface(L"WantTab").
    bool PreMessageHandler(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool TranslateAcceleratorFilters(MSG* message);

    // ---- registration ----
    bool AttachNotifyListener(INotifyUI* listener);
    bool DetachNotifyListener(INotifyUI* listener);
    bool AttachMessageFilter(IMessageFilterUI* filter);
    bool DetachMessageFilter(IMessageFilterUI* filter);
    bool AttachPreMessageFilter(IMessageFilterUI* filter);
    bool DetachPreMessageFilter(IMessageFilterUI* filter);
    bool AttachAcceleratorFilter(ITranslateAccelerator* filter);
    bool DetachAcceleratorFilter(ITranslateAccelerator* filter);
    bool AttachPostPaintControl(CControlUI* control);
    bool DetachPostPaintControl(CControlUI* control);
    // Native child windows printed into a layered window.
    bool AttachNativeWindow(HWND window);
    bool DetachNativeWindow(HWND window);

    // ---- control timers ----
    bool StartControlTimer(CControlUI* control, UINT id, UINT elapse);
    bool StopControlTimer(CControlUI* control, UINT id);
    void StopAllControlTimers(CControlUI* control);
    void DropAllTimers();

    // ---- notifications ----
    void RaiseNotify(CControlUI* sender, const wchar_t* type, WPARAM wParam = 0, LPARAM lParam = 0, bool async = false);
    void DispatchNotify(NotifyMessage& message, bool async = false);

    // ---- focus and tab order ----
    CControlUI* GetFocus() const { return m_focus; }
    void FocusControl(CControlUI* control);
    void RequestFocusFrom(CControlUI* control);
    bool StepTabFocus(bool forward);
    void EnableTabNavigation(bool on) { m_tabNavigation = on; }
    bool IsTabNavigationEnabled() const { return m_tabNavigation; }
    void EnableVirtualWindowNotify(bool on) { m_notifyVirtualWindow = on; }
    bool IsVirtualWindowNotifyEnabled() const { return m_notifyVirtualWindow; }

    // ---- control lifetime ----
    // Gives a new child its manager and parent, initialises it and enters its names.
    bool InitControls(CControlUI* control, CControlUI* parent = NULL);
    // Deleted at the next deferred-work message. The control and its subtree are
    // forgotten first, so no hover, focus, timer or queued notification outlives them.
    void DeferControlDeletion(CControlUI* control);
    void ForgetControl(CControlUI* control);
    // The control and every control below it; below a box that does not own its children,
    // only those the box holds (KeepLooseControl): another's may be deleted already.
    void ForgetControlTree(CControlUI* control);
    // Loose controls point at this manager while no container of its trees owns them: a
    // container that does not own its children holds them (a view of another's children, as
    // the combo's drop-down shows the combo's items), or one let go of them. Their owner may
    // delete them whenever it likes, so a holder never reads one as it lets go of it: it asks
    // this record, which a control leaves as it is deleted, goes into a tree of its own or to
    // another manager. If the manager goes first, it hands each control still recorded (with
    // its subtree) to no manager, so that nothing left behind points at a deleted one.
    // `holder` records the control before it gives it this manager and itself as its parent.
    void KeepLooseControl(CControlUI* control, CControlUI* holder);
    // The control is deleted or goes to another manager or none (no `parent`), or goes into
    // `parent` in this manager's tree: it is loose no more unless `parent` recorded it. True
    // when it was loose.
    bool DropLooseControl(CControlUI* control, CControlUI* parent = NULL);
    // `holder` lets go of the control. True when the record says the control is alive and
    // still held by `holder`; it is then kept as let go of, held by none.
    bool LetGoOfLooseControl(CControlUI* control, CControlUI* holder);
    // Whether the record says the control is alive and held by `holder` now.
    bool IsLooseControlHeldBy(const CControlUI* control, const CControlUI* holder) const;
    // The controls that left this manager (forgotten, deleted, or handed to another
    // manager), as the watches held over calls out to handlers (CControlWatch) ask.
    CControlDepartures& GetDepartures() { return m_departures; }

    // ---- option groups ----
    bool JoinOptionGroup(const wchar_t* group, CControlUI* control);
    void LeaveOptionGroup(const wchar_t* group, CControlUI* control);
    CUIPtrArray* GetOptionGroup(const wchar_t* group);
    void ClearOptionGroups();

    // ---- searches ----
    CControlUI* FindControlByName(const wchar_t* name) const;
    CControlUI* FindControlAtPoint(POINT point) const;
    CControlUI* FindNamedControlBelow(CControlUI* parent, const wchar_t* name) const;
    CUIPtrArray* CollectControlsByClass(CControlUI* parent, const wchar_t* className);
    CUIPtrArray* GetFoundControls() { return &m_foundControls; }

    static CControlUI* MatchControlByName(CControlUI* control, void* data);
    static CControlUI* RegisterControlName(CControlUI* control, void* data);
    static CControlUI* MatchControlAtPoint(CControlUI* control, void* data);
    static CControlUI* MatchShortcutControl(CControlUI* control, void* data);
    static CControlUI* MatchNextTabStop(CControlUI* control, void* data);
    static CControlUI* MatchControlByClass(CControlUI* control, void* data);
    static CControlUI* CollectUpdateNeeded(CControlUI* control, void* data);

    // ---- fonts ----
    // Sizes are in skin units (96 DPI): the manager scales them, once, when it makes the
    // font. `shared` puts the record in the table every window shares.
    HFONT AddFont(int id, const wchar_t* faceName, int size, bool bold, bool underline, bool italic,
                  bool shared = false);
    bool AddFontFile(const wchar_t* fileName);
    void ReplaceDefaultFont(const wchar_t* faceName, int size, bool bold, bool underline, bool italic,
                            bool shared = false);
    FontInfo* GetDefaultFontInfo();
    HFONT GetFontHandleById(int id);
    FontInfo* GetFontInfoById(int id);
    HFONT FindFontHandle(const wchar_t* faceName, int size, bool bold, bool underline, bool italic) const;
    FontInfo* GetFontInfoByHandle(HFONT font);
    void DropAllFonts(bool shared = false);
    void RebuildFontsForScale();

    // ---- colours ----
    void SetDisabledTextColor(DWORD color, bool shared = false);
    DWORD GetDisabledTextColor() const { return m_resources.disabledTextColor; }
    void SetDefaultTextColor(DWORD color, bool shared = false);
    DWORD GetDefaultTextColor() const { return m_resources.defaultTextColor; }
    void SetLinkTextColor(DWORD color, bool shared = false);
    DWORD GetLinkTextColor() const { return m_resources.linkTextColor; }
    void SetLinkHoverTextColor(DWORD color, bool shared = false);
    DWORD GetLinkHoverTextColor() const { return m_resources.linkHoverTextColor; }
    void SetSelectedBackColor(DWORD color, bool shared = false);
    DWORD GetSelectedBackColor() const { return m_resources.selectedBackColor; }

    // ---- images ----
    const ImageInfo* AddImage(const wchar_t* name, const wchar_t* resourceType = NULL, DWORD mask = 0,
                              bool shared = false, HINSTANCE resourceModule = NULL);
    const ImageInfo* FindImage(const wchar_t* name) const;
    const ImageInfo* GetOrLoadImage(const wchar_t* name, const wchar_t* resourceType = NULL, DWORD mask = 0,
                                    HINSTANCE resourceModule = NULL);
    bool DropImage(const wchar_t* name, bool shared = false);
    void DropAllImages(bool shared = false);
    const ImageDrawInfo* GetImageDrawInfo(const wchar_t* imageString, const wchar_t* modifier = NULL);
    void ClearImageDrawInfos();

    // ---- default attribute lists and styles ----
    void SetDefaultAttributes(const wchar_t* className, const wchar_t* list, bool shared = false);
    const wchar_t* GetDefaultAttributes(const wchar_t* className) const;
    bool AddStyle(const wchar_t* name, const wchar_t* list, bool shared = false);
    const wchar_t* GetStyle(const wchar_t* name) const;
    void DropAllDefaultAttributes(bool shared = false);
    void DropAllStyles(bool shared = false);
    void SetShareAllResources(bool on) { m_shareAllResources = on; }
    bool IsShareAllResources() const { return m_shareAllResources; }
    static void GetImageHslAdjustment(short* hue, short* saturation, short* lightness, bool* on);
    static void SetImageHslAdjustment(short hue, short saturation, short lightness, bool on);

    // ---- drop target ----
    bool OnDropData(const FORMATETC& format, STGMEDIUM& medium, DWORD* effect) override;

    // ---- skin source settings (process-wide) ----
    static void SetModuleInstance(HINSTANCE instance);
    static HINSTANCE GetModuleInstance();
    // The module searched for resources; the module instance unless one is set here.
    static void SetResourceModule(HINSTANCE module);
    static HINSTANCE GetResourceModule();
    // The module file's folder with its trailing backslash; empty without an instance.
    static CUIString GetModuleFolder();

    static void SetSkinFolder(const wchar_t* path);
    static const CUIString& GetSkinFolder();
    static void SetSkinSourceKind(SkinSourceKind kind);
    static SkinSourceKind GetSkinSourceKind();

    // A zip file in the skin folder. A cached zip is opened now and stays open for every
    // load; an uncached one is opened and closed by each load. An empty name goes back
    // to plain files.
    static void OpenSkinZipFile(const wchar_t* zipName, bool cached, const wchar_t* password);
    // A zip image in memory (the program's zip resource); the block must outlive all loads.
    static void OpenSkinZipFromMemory(const void* data, DWORD size, const wchar_t* password);
    // Closes a held zip and goes back to plain files in the skin folder.
    static void CloseSkinZip();
    // The zip one load reads from: the held handle when the zip is cached, else the zip
    // file in the skin folder opened now with the password, which the caller closes
    // (CloseZip) when openedHere is set. Null when it cannot be opened.
    static HZIP OpenSkinZipForLoad(bool* openedHere);

    // Empty when skins are plain files; "membuffer" for a zip held in memory.
    static const CUIString& GetSkinZipName();
    static const CUIString& GetSkinZipPassword();
    static bool IsSkinZipCached();
    static HZIP GetSkinZipHandle();

private:
    CPaintManagerUI(const CPaintManagerUI&);
    CPaintManagerUI& operator=(const CPaintManagerUI&);

    // A skin's resources: one table per manager, one for the whole process.
    struct ResourceTable
    {
        ResourceTable();

        DWORD disabledTextColor;
        DWORD defaultTextColor;
        DWORD linkTextColor;
        DWORD linkHoverTextColor;
        DWORD selectedBackColor;
        FontInfo defaultFont;
        CUIStringMap fonts;              // decimal id -> FontInfo*
        CUIStringMap images;             // name -> ImageInfo*
        CUIStringMap defaultAttributes;  // class name -> CUIString*
        CUIStringMap styles;             // name -> CUIString*
        CUIStringMap imageDrawInfos;     // image string + modifier -> ImageDrawInfo*
        // Shared fonts made again for windows at another scale than the one the shared
        // record was made at: "scale:id" (or "scale:default") -> FontInfo*.
        CUIStringMap scaledFonts;
    };
    struct ControlTimerRecord;
    struct ShortcutSearch
    {
        wchar_t ch;
        bool found;
    };
    struct TabSearch
    {
        CControlUI* focus;
        CControlUI* last;
        bool forward;
        bool nextIsIt;
    };

    static ResourceTable& SharedResources();
    static CUIPtrArray& AllManagers();

    ResourceTable& TableFor(bool shared);
    void MeasureFont(FontInfo* info) const;
    HFONT MakeFont(const wchar_t* faceName, int size, bool bold, bool underline, bool italic, bool addBoldWeight,
                   BYTE quality, CUIString* usedFace);
    void RemakeFont(FontInfo* info);
    // A shared font as this window draws it: the record itself when it was made at this
    // window's scale, else its form at this scale (made once per scale and kept).
    FontInfo* SharedFontAtOwnScale(FontInfo* shared, const wchar_t* key);
    // Loads every image of the window's own table again, each as it was declared.
    void ReloadOwnImages();
    static void DeleteFontTable(CUIStringMap& fonts);
    static void DeleteStringTable(CUIStringMap& table);
    void SetColor(DWORD ResourceTable::*field, DWORD color, bool shared);
    void EmptyOwnResources();

    // window messages
    // The first filter of the list that sets its handled flag decides the result.
    static bool RunMessageFilters(const CUIPtrArray& filters, UINT message, WPARAM wParam, LPARAM lParam,
                                  LRESULT& result);
    // Takes the focus from the focused control (sending it KillFocus and "killfocus");
    // false when a handler moved the focus meanwhile.
    bool TakeFocusAway(CControlUI* next);
    CControlUI* ControlAtPoint(POINT point) const;
    void SendEvent(CControlUI* control, UIEventType type, POINT point, WORD key, WORD keyState, WPARAM wParam,
                   LPARAM lParam, CControlUI* sender = NULL);
    void HandlePaint();
    void PaintLayeredBeforeShow();
    // Lays out when needed and paints `paint` (more for layered windows), inside
    // BeginPaint and EndPaint when serving WM_PAINT.
    void PaintTree(RECT paint, bool inPaintMessage);
    void LayoutIfNeeded(bool* resized);
    void PaintIntoOffscreen(const RECT& paint);
    void PaintCaret(HDC dc, const RECT& paint);
    void PrintNativeWindows(const RECT& paint);
    void MakeLayeredAlphaOpaque(const RECT& paint);
    void HandleMouseMove(WPARAM wParam, LPARAM lParam);
    void HandleButtonDown(UINT message, WPARAM wParam, LPARAM lParam);
    void HandleButtonUp(UINT message, WPARAM wParam, LPARAM lParam);
    bool HandleMouseHover(WPARAM wParam, LPARAM lParam);
    void HandleMouseLeave();
    void HandleClose();
    void HandleContextMenu(WPARAM wParam, LPARAM lParam);
    void HandleMouseWheel(WPARAM wParam, LPARAM lParam);
    bool HandleSetCursor(WPARAM wParam, LPARAM lParam);
    void HandleTimer(WPARAM wParam, LPARAM lParam);
    bool IsWindowTimerIdHeld(UINT windowTimerId) const;
    void HandlePrintClient(HDC dc, LPARAM flags);
    void DoDeferredWork();
    void StartDrag();
    void ReleaseCaptureState();
    void DeliverNotify(NotifyMessage& message);
    void FreeAsyncNotifications();
    void DeleteDelayedControls();
    void LetGoOfLooseControls();
    void DropOffscreen();
    void AddLayeredDirty(const RECT& rect);
    bool UpdateLayered(HDC source, const SIZE& size);
    CUISize ScaledSize(const SIZE& size) const;
    CUIRect ScaledEdges(const RECT& edges) const;
    // The shadow window follows the tree: made when a root is attached, refreshed after
    // the first layout.
    void AttachShadow();
    void UpdateShadow();

    CUIString m_name;
    HWND m_paintWindow;
    HDC m_paintDC;
    HDC m_offscreenDC;
    HBITMAP m_offscreenBitmap;
    BYTE* m_offscreenBits;
    CDPIScaler* m_dpiScaler;
    bool m_showDirty;
    bool m_gdiplusText;
    int m_textRenderingHint;
    ULONG_PTR m_gdiplusToken;
    void* m_gdiplusStartupInput;
    HWND m_tooltipWindow;
    TOOLINFOW m_toolInfo;
    CUIString m_toolTipText;  // the text m_toolInfo points at
    DWORD m_hoverTime;
    RECT m_caretRect;
    bool m_caretShown;    // in the visible phase of its blink
    bool m_caretEnabled;  // switched on by SetCaretShown
    CControlUI* m_caretOwner;
    DWORD m_caretColor;
    CShadowUI m_shadow;
    CControlUI* m_root;
    CControlUI* m_focus;
    CControlUI* m_hover;
    CControlUI* m_click;
    CControlUI* m_keyPressed;
    POINT m_lastMousePos;
    CUISize m_minTrack;
    CUISize m_maxTrack;
    CUISize m_initSize;
    CUIRect m_sizeBox;
    CUISize m_roundCorner;
    CUIRect m_caption;
    UINT m_timerCounter;
    bool m_firstLayout;
    bool m_updateNeeded;
    bool m_focusNeeded;
    bool m_offscreenPaint;
    BYTE m_opacity;
    bool m_layered;
    CUIRect m_layeredDirty;
    bool m_mouseTracking;
    bool m_mouseCaptured;
    bool m_painting;
    bool m_notifyVirtualWindow;
    bool m_tabNavigation;
    CUIPtrArray m_notifiers;
    CUIPtrArray m_timers;
    CUIPtrArray m_translateAccelerators;
    CUIPtrArray m_preMessageFilters;
    CUIPtrArray m_messageFilters;
    CUIPtrArray m_postPaintControls;
    CUIPtrArray m_nativeWindows;
    // The controls waiting for the deferred-work message to delete them, in the order they
    // came, and the same as a set, which keeps a control from being listed twice.
    CUIPtrArray m_delayedCleanup;
    std::unordered_set<CControlUI*> m_delayedSet;
    // A deferred-work message that will delete them is posted and not handled yet.
    bool m_deletionPosted;
    // The loose controls, each with the container that holds it, or null once let go of
    // (KeepLooseControl).
    std::unordered_map<CControlUI*, CControlUI*> m_looseControls;
    CUIPtrArray m_asyncNotifications;
    CUIPtrArray m_foundControls;
    CUIPtrArray m_fontResources;
    CUIStringMap m_nameMap;
    CUIStringMap m_optionGroups;
    bool m_shareAllResources;
    ResourceTable m_resources;
    bool m_dragPending;
    HBITMAP m_dragBitmap;
    // Last, so that it goes after everything the destructor's body deletes.
    CControlDepartures m_departures;
};

}  // namespace SkinUI
