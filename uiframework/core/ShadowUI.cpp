// The shadow window: following the frame, and building its picture.
#include "ShadowUI.h"

#include "PaintManagerUI.h"
#include "UIRender.h"

#include <math.h>

#include <map>
#include <vector>

namespace SkinUI {

namespace {

// Update hands every finished picture to this pointer. SetLayeredUpdateFunction swaps it, and the
// default is UpdateLayeredWindow.
CShadowUI::LayeredUpdateFunction g_updateLayered = UpdateLayeredWindow;

// Frame window to the shadow that follows it. UI thread only.
std::map<HWND, CShadowUI*>& FrameMap()
{
    // A function-local static, built on first use. Create adds an entry, and Detach or
    // WM_NCDESTROY removes it.
    static std::map<HWND, CShadowUI*> frames;
    return frames;
}

// Returns NULL when no shadow follows `frame`. FrameWindowProc then falls back to DefWindowProcW.
CShadowUI* ShadowOfFrame(HWND frame)
{
    std::map<HWND, CShadowUI*>& frames = FrameMap();
    std::map<HWND, CShadowUI*>::const_iterator found = frames.find(frame);
    return found != frames.end() ? found->second : NULL;
}

// Both ends are inclusive, so the setters accept exactly -35..35 for size and offsets.
bool InRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

// One row of a shape: its first and last pixel, or nothing.
struct Span
{
    int left;
    int right;
    // Any span with left greater than right is empty, so kEmptySpan {0, -1} and a span shrunk past
    // its width both count.
    bool IsEmpty() const { return left > right; }
};

const Span kEmptySpan = {0, -1};

// A bottom-up 32-bit picture addressed from the top, every write clipped to it.
class Picture
{
public:
    // Wraps pixels it does not own; the caller keeps the buffer alive.
    Picture(DWORD* pixels, int width, int height) : m_pixels(pixels), m_width(width), m_height(height) {}

    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
    // Row y from the top is stored row height - 1 - y. For height 10, y = 0 reads offset 9 *
    // width. There is no bounds check here; KeepLarger and FillRow do the clipping.
    DWORD& At(int x, int y) const { return m_pixels[(m_height - 1 - y) * m_width + x]; }
    void KeepLarger(int x, int y, DWORD value) const
    {
        // Compares whole DWORDs with alpha in the top byte. Every kernel value shares one colour,
        // so the darker value wins and overlapping stamps never add up.
        if (Contains(x, y) && value > At(x, y))
            At(x, y) = value;
    }
    void FillRow(int y, int left, int right, DWORD value) const
    {
        // A row or span wholly outside the picture ends up with left greater than right after
        // clipping, and the loop writes nothing.
        if (y < 0 || y >= m_height)
            return;
        if (left < 0)
            left = 0;
        if (right >= m_width)
            right = m_width - 1;
        for (int x = left; x <= right; ++x)
            At(x, y) = value;
    }

private:
    DWORD* m_pixels;
    int m_width;
    int m_height;
};

// The frame's shape, one span per row of the frame, from its window region (the whole
// rectangle when it has none).
std::vector<Span> FrameSpans(HWND frame, int width, int height)
{
    std::vector<Span> spans(static_cast<size_t>(height), kEmptySpan);
    // An empty region for GetWindowRgn to copy into. When it cannot be made, kind is ERROR and
    // every row spans the whole width.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    const int kind = region != NULL ? GetWindowRgn(frame, region) : ERROR;
    for (int y = 0; y < height; ++y) {
        // A frame without a region (ERROR) or with an empty one counts as the full rectangle.
        if (kind == ERROR || kind == NULLREGION) {
            spans[y].left = 0;
            spans[y].right = width - 1;
            continue;
        }
        // Only the outermost inside pixels of each row are kept, so holes within a row are filled
        // in. A row with no inside pixel stays empty. For a rounded frame 100 wide, a top row
        // inside from 3 to 96 becomes {3, 96}.
        int left = 0;
        while (left < width && !PtInRegion(region, left, y))
            ++left;
        if (left == width)
            continue;
        int right = width - 1;
        while (right > left && !PtInRegion(region, right, y))
            --right;
        spans[y].left = left;
        spans[y].right = right;
    }
    if (region != NULL)
        DeleteObject(region);
    return spans;
}

// One step of erosion by a 3 x 3 square: a row keeps what it and both neighbours cover.
std::vector<Span> Shrink(const std::vector<Span>& spans)
{
    const int rows = static_cast<int>(spans.size());
    std::vector<Span> shrunk(spans.size(), kEmptySpan);
    for (int y = 0; y < rows; ++y) {
        // The first and last rows, and any row next to an empty row, become empty.
        if (y == 0 || y == rows - 1 || spans[y - 1].IsEmpty() || spans[y].IsEmpty() || spans[y + 1].IsEmpty())
            continue;
        int left = spans[y].left;
        int right = spans[y].right;
        // Visits only y - 1 and y + 1, taking the largest left and smallest right of the three
        // rows.
        for (int n = y - 1; n <= y + 1; n += 2) {
            if (spans[n].left > left)
                left = spans[n].left;
            if (spans[n].right < right)
                right = spans[n].right;
        }
        // Trims one more pixel on each side. Rows {0,9}, {2,9}, {0,7} give {3,6}, and a row too
        // narrow to trim turns empty.
        shrunk[y].left = left + 1;
        shrunk[y].right = right - 1;
    }
    return shrunk;
}

}  // namespace

CShadowUI::LayeredUpdateFunction CShadowUI::SetLayeredUpdateFunction(LayeredUpdateFunction function)
{
    LayeredUpdateFunction previous = g_updateLayered;
    // NULL restores UpdateLayeredWindow. The previous function is returned so a caller can put it
    // back.
    g_updateLayered = function != NULL ? function : UpdateLayeredWindow;
    return previous;
}

// The class uses DefWindowProcW, so the shadow window handles no messages of its own. Registering
// twice fails, and Create ignores that result.
bool CShadowUI::Initialize(HINSTANCE instance)
{
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.style = CS_VREDRAW | CS_HREDRAW;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(NULL, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = GetWindowClassName();
    return RegisterClassExW(&wc) != 0;
}

// The shadow starts off and with size 0, so Update draws nothing in generated mode until SetSize
// and SetShowShadow are called.
CShadowUI::CShadowUI()
    : m_manager(NULL), m_shadowWindow(NULL), m_state(0), m_imageMode(false), m_showShadow(false), m_darkness(150),
      m_sharpness(5), m_size(0), m_offsetX(0), m_offsetY(0), m_lastFrameSize(0), m_updatePending(false), m_color(0),
      m_frame(NULL), m_keptProc(NULL)
{
    SetRectEmpty(&m_corner);
}

CShadowUI::~CShadowUI()
{
    Detach();
}

// Gives the frame its procedure back and drops the shadow window, for a shadow that goes
// before its frame does.
void CShadowUI::Detach()
{
    if (m_frame != NULL) {
        // Removes the map entry only when it still points at this shadow.
        if (ShadowOfFrame(m_frame) == this)
            FrameMap().erase(m_frame);
        // Puts the kept procedure back only while the frame still runs FrameWindowProc, so a
        // procedure installed after it is left in place.
        if (IsWindow(m_frame) && m_keptProc != NULL &&
            GetWindowLongPtrW(m_frame, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(FrameWindowProc))
            SetWindowLongPtrW(m_frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_keptProc));
    }
    if (m_shadowWindow != NULL && IsWindow(m_shadowWindow))
        DestroyWindow(m_shadowWindow);
    m_shadowWindow = NULL;
    m_frame = NULL;
    m_keptProc = NULL;
    m_state = 0;
}

bool CShadowUI::SetSize(int size)
{
    if (!InRange(size, -kMaxSize, kMaxSize))
        return false;
    // The range check keeps the value within signed char. A negative size makes the picture
    // smaller than the frame.
    m_size = static_cast<signed char>(size);
    Refresh();
    return true;
}

bool CShadowUI::SetSharpness(int sharpness)
{
    if (!InRange(sharpness, 0, kMaxSharpness))
        return false;
    m_sharpness = static_cast<BYTE>(sharpness);
    Refresh();
    return true;
}

bool CShadowUI::SetDarkness(int darkness)
{
    if (!InRange(darkness, 0, kMaxDarkness))
        return false;
    m_darkness = static_cast<BYTE>(darkness);
    Refresh();
    return true;
}

bool CShadowUI::SetPosition(int x, int y)
{
    if (!InRange(x, -kMaxOffset, kMaxOffset) || !InRange(y, -kMaxOffset, kMaxOffset))
        return false;
    m_offsetX = static_cast<signed char>(x);
    m_offsetY = static_cast<signed char>(y);
    Refresh();
    return true;
}

POINT CShadowUI::GetPosition() const
{
    POINT position = {m_offsetX, m_offsetY};
    return position;
}

bool CShadowUI::SetColor(DWORD color)
{
    // PreMultiply reads the colour as 0x00RRGGBB, with blue in the low byte; the top byte is
    // ignored.
    m_color = color;
    Refresh();
    return true;
}

bool CShadowUI::SetImage(const wchar_t* image)
{
    if (image == NULL)
        return false;
    // Nothing in this class turns image mode off again, so later generated settings are stored but
    // not drawn.
    m_imageMode = true;
    m_image = image;
    Refresh();
    return true;
}

bool CShadowUI::SetShadowCorner(int left, int top, int right, int bottom)
{
    if (left < 0 || top < 0 || right < 0 || bottom < 0)
        return false;
    SetRect(&m_corner, left, top, right, bottom);
    Refresh();
    return true;
}

bool CShadowUI::SetShowShadow(bool show)
{
    // Neither rebuilds nor hides the shadow window; only Create and Update read the flag.
    m_showShadow = show;
    return true;
}

bool CShadowUI::CopyShadow(CShadowUI* target) const
{
    if (target == NULL)
        return false;
    // Offsets are not copied in image mode, because ShadowOrigin ignores them there. The target's
    // setters refuse out-of-range values, and their results are not checked.
    if (m_imageMode) {
        target->SetImage(m_image);
        target->SetShadowCorner(m_corner.left, m_corner.top, m_corner.right, m_corner.bottom);
        target->SetSize(m_size);
    } else {
        target->SetSize(m_size);
        target->SetSharpness(m_sharpness);
        target->SetDarkness(m_darkness);
        target->SetColor(m_color);
        target->SetPosition(m_offsetX, m_offsetY);
    }
    target->SetShowShadow(m_showShadow);
    return true;
}

void CShadowUI::Refresh()
{
    if (m_shadowWindow != NULL && (m_state & kStateShadowShown) != 0 && m_frame != NULL)
        Update(m_frame);
}

bool CShadowUI::Create(CPaintManagerUI* manager)
{
    if (!m_showShadow || m_shadowWindow != NULL || m_frame != NULL || manager == NULL)
        return false;
    const HWND frame = manager->GetPaintWindow();
    // A frame that is gone, or that another shadow already follows (taking it over twice
    // would make its procedure call itself).
    if (frame == NULL || !IsWindow(frame) || ShadowOfFrame(frame) != NULL ||
        GetWindowLongPtrW(frame, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(FrameWindowProc))
        return false;

    const HINSTANCE instance = CPaintManagerUI::GetModuleInstance();
    // The result is ignored, because the second call fails on a class that is already registered.
    Initialize(instance);
    const DWORD frameStyle = static_cast<DWORD>(GetWindowLongPtrW(frame, GWL_STYLE));
    // A plain tool popup: a border or a system menu draws nothing on a layered window, but
    // makes Wine's X11 driver manage it as a decorated top-level window.
    m_shadowWindow =
        CreateWindowExW(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW, GetWindowClassName(), NULL,
                        WS_POPUP | (frameStyle & WS_DLGFRAME), CW_USEDEFAULT, 0, 0, 0, frame, NULL, instance, NULL);
    if (m_shadowWindow == NULL)
        return false;
    m_manager = manager;
    m_frame = frame;
    // The map entry must exist before the procedure is swapped at the end, since FrameWindowProc
    // finds its shadow only through the map.
    FrameMap()[frame] = this;

    // A hidden frame only enables the shadow. A maximized or minimized frame is marked shown but
    // gets no shadow. Any other frame shows and draws the shadow at once.
    if (!IsWindowVisible(frame)) {
        m_state = kStateEnabled;
    } else if (IsZoomed(frame) || IsIconic(frame)) {
        m_state = kStateEnabled | kStateFrameShown;
    } else {
        m_state = kStateEnabled | kStateFrameShown | kStateShadowShown;
        ShowShadowWindow(true);
        Update(frame);
    }
    m_keptProc =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FrameWindowProc)));
    return true;
}

void CShadowUI::ShowShadowWindow(bool show)
{
    if (m_shadowWindow != NULL)
        ::ShowWindow(m_shadowWindow, show ? SW_SHOWNOACTIVATE : SW_HIDE);
}

void CShadowUI::PlaceBehindFrame(HWND frame, UINT flags)
{
    // Inserting after `frame` puts the shadow directly below the frame in z-order without changing
    // its size or activating it.
    SetWindowPos(m_shadowWindow, frame, 0, 0, 0, 0, flags | SWP_NOSIZE | SWP_NOACTIVATE);
}

POINT CShadowUI::ShadowOrigin(const RECT& frameRect) const
{
    // For a frame at left 100 with size 10 and offset 3, x is 100 - 10 + 3 = 93.
    POINT origin = {frameRect.left - m_size, frameRect.top - m_size};
    if (!m_imageMode) {
        origin.x += m_offsetX;
        origin.y += m_offsetY;
    }
    return origin;
}

LRESULT CALLBACK CShadowUI::FrameWindowProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam)
{
    CShadowUI* shadow = ShadowOfFrame(frame);
    if (shadow == NULL || shadow->m_keptProc == NULL)
        return DefWindowProcW(frame, message, wParam, lParam);
    // The kept procedure may end the frame's window object, and with it this shadow
    // (WM_NCDESTROY): nothing of the shadow is read after that call.
    const WNDPROC kept = shadow->m_keptProc;

    switch (message) {
    // The kept procedure and map entry survive until WM_NCDESTROY, so later messages still reach
    // the frame's own procedure.
    case WM_DESTROY:
        if (shadow->m_shadowWindow != NULL)
            DestroyWindow(shadow->m_shadowWindow);
        shadow->m_shadowWindow = NULL;
        shadow->m_state = 0;
        break;
    case WM_MOVE:
    case WM_WINDOWPOSCHANGED:
        // Only the shadow's position is changed; SWP_NOSIZE keeps the picture, and inserting after
        // the frame keeps the shadow below it.
        if ((shadow->m_state & kStateShadowShown) != 0) {
            RECT frameRect;
            GetWindowRect(frame, &frameRect);
            const POINT origin = shadow->ShadowOrigin(frameRect);
            SetWindowPos(shadow->m_shadowWindow, frame, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
        }
        break;
    case WM_SIZE:
        if ((shadow->m_state & kStateEnabled) != 0) {
            // In WM_SIZE, wParam gives the kind of change and lParam holds the new client width
            // (low word) and height (high word).
            if (wParam == SIZE_MAXIMIZED || wParam == SIZE_MINIMIZED) {
                shadow->ShowShadowWindow(false);
                shadow->m_state &= ~kStateShadowShown;
            } else if ((shadow->m_state & kStateFrameShown) != 0) {
                if ((shadow->m_state & kStateShadowShown) == 0) {
                    shadow->m_state |= kStateShadowShown;
                    shadow->ShowShadowWindow(true);
                }
                // Growing waits for the frame's paint, so a drag-resize rebuilds once per
                // frame paint rather than on every step.
                if (LOWORD(lParam) > LOWORD(shadow->m_lastFrameSize) ||
                    HIWORD(lParam) > HIWORD(shadow->m_lastFrameSize))
                    shadow->m_updatePending = true;
                else
                    shadow->Update(frame);
            }
            // Saved even while maximized. A restore is then compared to the maximized size and,
            // being smaller, rebuilds at once.
            shadow->m_lastFrameSize = lParam;
        }
        break;
    case WM_PAINT:
        // Runs before the kept procedure paints the frame.
        if (shadow->m_updatePending) {
            shadow->Update(frame);
            shadow->m_updatePending = false;
        }
        break;
    case WM_SHOWWINDOW:
        if ((shadow->m_state & kStateEnabled) != 0) {
            // Showing defers the picture to the frame's next WM_PAINT. A second show while already
            // marked shown does nothing.
            if (wParam != 0 && (shadow->m_state & kStateFrameShown) == 0) {
                shadow->m_updatePending = true;
                shadow->ShowShadowWindow(true);
                shadow->m_state |= kStateShadowShown | kStateFrameShown;
            } else if (wParam == 0) {
                shadow->ShowShadowWindow(false);
                shadow->m_state &= ~(kStateShadowShown | kStateFrameShown);
            }
        }
        break;
    case WM_ACTIVATEAPP:
    // Activation can raise the frame, so the shadow is restacked directly below it without moving
    // or redrawing.
    case WM_NCACTIVATE:
        if (shadow->m_shadowWindow != NULL)
            shadow->PlaceBehindFrame(frame, SWP_NOMOVE | SWP_NOREDRAW);
        break;
    case WM_NCDESTROY:
        // After this the map has no entry and m_frame is NULL, so a later Detach leaves the frame
        // alone. The call below still uses the procedure saved in `kept`.
        FrameMap().erase(frame);
        shadow->m_frame = NULL;
        shadow->m_keptProc = NULL;
        break;
    case WM_EXITSIZEMOVE:
        // Rebuilds once when a move or resize drag ends.
        if ((shadow->m_state & kStateShadowShown) != 0)
            shadow->Update(frame);
        break;
    default:
        break;
    }
    // Every message reaches the frame's own procedure, after the shadow's handling.
    return CallWindowProcW(kept, frame, message, wParam, lParam);
}

void CShadowUI::Update(HWND frame)
{
    if (!m_showShadow || (m_state & kStateShadowShown) == 0 || m_shadowWindow == NULL || frame == NULL ||
        !IsWindow(frame))
        return;
    RECT frameRect;
    GetWindowRect(frame, &frameRect);
    // Nothing is drawn for an empty image in image mode, or for size 0 in generated mode.
    if (m_imageMode ? m_image.IsEmpty() : m_size == 0)
        return;
    // For a 300 x 200 frame, size 10 gives a 320 x 220 picture and size -10 gives 280 x 180.
    const int width = frameRect.right - frameRect.left + 2 * m_size;
    const int height = frameRect.bottom - frameRect.top + 2 * m_size;
    // A negative size larger than half the frame leaves nothing to draw.
    if (width <= 0 || height <= 0)
        return;

    HDC dc = CreateCompatibleDC(NULL);
    if (dc == NULL)
        return;
    BYTE* bits = NULL;
    HBITMAP bitmap = CUIRender::CreateDib32(dc, width, height, &bits);
    if (bitmap == NULL || bits == NULL) {
        if (bitmap != NULL)
            DeleteObject(bitmap);
        DeleteDC(dc);
        return;
    }
    HGDIOBJ previous = SelectObject(dc, bitmap);
    // Every pixel not drawn stays at alpha 0, fully transparent.
    ZeroMemory(bits, static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    if (m_imageMode)
        DrawImagePicture(dc, width, height);
    else
        MakeShadow(reinterpret_cast<DWORD*>(bits), width, height, frame, frameRect);
    // Finishes any batched GDI drawing into the DIB before the bits are handed on.
    GdiFlush();

    POINT origin = ShadowOrigin(frameRect);
    SIZE size = {width, height};
    POINT sourceOrigin = {0, 0};
    // Constant alpha 255 with AC_SRC_ALPHA uses the per-pixel alpha, which expects the
    // premultiplied pixels PreMultiply makes.
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // FALSE skips a repaint; the layered update below supplies the picture at the same origin and
    // size.
    MoveWindow(m_shadowWindow, origin.x, origin.y, width, height, FALSE);
    g_updateLayered(m_shadowWindow, NULL, &origin, &size, dc, &sourceOrigin, 0, &blend, ULW_ALPHA);

    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

void CShadowUI::DrawImagePicture(HDC dc, int width, int height)
{
    if (m_manager == NULL)
        return;
    const ImageDrawInfo* info = m_manager->GetImageDrawInfo(m_image);
    // Without draw info for the image the picture stays transparent but is still pushed to the
    // window.
    if (info == NULL)
        return;
    const RECT whole = {0, 0, width, height};
    CUIRender::DrawImageByName(dc, m_manager, whole, whole, whole, info->imageName, info->resourceType, info->source,
                               m_corner, info->mask, 255);
}

DWORD CShadowUI::PreMultiply(DWORD color, BYTE alpha)
{
    // Integer division truncates. 0x00FF8000 at alpha 150 gives red 150, green 75, blue 0, that is
    // 0x96964B00.
    const DWORD blue = (color & 0xFF) * alpha / 255;
    const DWORD green = ((color >> 8) & 0xFF) * alpha / 255;
    const DWORD red = ((color >> 16) & 0xFF) * alpha / 255;
    return (static_cast<DWORD>(alpha) << 24) | (red << 16) | (green << 8) | blue;
}

void CShadowUI::MakeShadow(DWORD* pixels, int width, int height, HWND frame, const RECT& frameRect) const
{
    const int frameWidth = frameRect.right - frameRect.left;
    const int frameHeight = frameRect.bottom - frameRect.top;
    if (pixels == NULL || width <= 0 || height <= 0 || frameWidth <= 0 || frameHeight <= 0)
        return;
    const Picture picture(pixels, width, height);
    const int size = m_size;
    const int sharpness = m_sharpness;

    // The frame's shape; in the picture it starts `size` pixels in.
    const std::vector<Span> frameSpans = FrameSpans(frame, frameWidth, frameHeight);
    std::vector<Span> shape = frameSpans;
    // When sharpness exceeds size, the shape first shrinks by the difference, so the fade starts
    // inside the frame edge. Size 3 and sharpness 5 give 2 shrinks.
    for (int shrinks = sharpness - size; shrinks > 0; --shrinks)
        shape = Shrink(shape);

    // Size 10 and sharpness 5 give radius 10 and inner 5: solid within distance 5, fading out to
    // distance 10.
    const int radius = sharpness > size ? sharpness : size;
    const int inner = size - sharpness > 0 ? size - sharpness : 0;
    const int side = 2 * radius + 1;
    const DWORD solid = PreMultiply(m_color, m_darkness);
    // Indexed by (dy + radius) * side + dx + radius. Radius 10 gives a 21 x 21 kernel of 441
    // values.
    std::vector<DWORD> kernel(static_cast<size_t>(side) * static_cast<size_t>(side), 0);
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const double distance = sqrt(static_cast<double>(dx * dx + dy * dy));
            DWORD value = 0;
            if (distance < inner) {
                value = solid;
            } else if (distance <= radius) {
                // Weight is 1 at inner and falls by 1 / (sharpness + 1) per pixel. At distance 10
                // in the example above it is 1/6, so darkness 150 gives alpha 25. Cells past the
                // radius stay 0.
                const double weight = 1.0 - (distance - inner) / (sharpness + 1);
                const int alpha = static_cast<int>(weight * m_darkness);
                if (alpha > 0)
                    value = PreMultiply(m_color, static_cast<BYTE>(alpha > 255 ? 255 : alpha));
            }
            kernel[static_cast<size_t>((dy + radius) * side + dx + radius)] = value;
        }
    }
    auto stamp = [&](int cx, int cy) {
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx)
                picture.KeepLarger(cx + dx, cy + dy, kernel[static_cast<size_t>((dy + radius) * side + dx + radius)]);
    };
    // A straight run of edge pixels needs the whole kernel only at its ends; in between
    // each column of the kernel through the centre covers what the rest would add.
    auto stampRun = [&](int from, int to, int cy) {
        stamp(from, cy);
        if (to != from)
            stamp(to, cy);
        for (int x = from + 1; x < to; ++x)
            for (int dy = -radius; dy <= radius; ++dy)
                picture.KeepLarger(x, cy + dy, kernel[static_cast<size_t>((dy + radius) * side + radius)]);
    };
    // The parts of row `span` that the neighbouring row does not cover face outwards.
    auto stampUncovered = [&](const Span& span, const Span& neighbour, int cy) {
        if (neighbour.IsEmpty()) {
            stampRun(span.left, span.right, cy);
            return;
        }
        // Run ends are clamped to the span. Span 10..50 under neighbour 20..40 gives runs 10..19
        // and 41..50, while under neighbour 60..70 it gives 10..50.
        if (span.left < neighbour.left)
            stampRun(span.left, neighbour.left - 1 < span.right ? neighbour.left - 1 : span.right, cy);
        if (span.right > neighbour.right)
            stampRun(neighbour.right + 1 > span.left ? neighbour.right + 1 : span.left, span.right, cy);
    };

    const int rows = static_cast<int>(shape.size());
    for (int y = 0; y < rows; ++y) {
        const Span& span = shape[y];
        if (span.IsEmpty())
            continue;
        // Shape coordinates are frame coordinates, moved `size` pixels into the picture.
        const int cy = y + size;
        const Span moved = {span.left + size, span.right + size};
        stamp(moved.left, cy);
        stamp(moved.right, cy);
        // Rows with an empty neighbour stamp their whole width, which draws the top and bottom
        // edges.
        const Span above =
            y > 0 && !shape[y - 1].IsEmpty() ? Span{shape[y - 1].left + size, shape[y - 1].right + size} : kEmptySpan;
        const Span below = y + 1 < rows && !shape[y + 1].IsEmpty()
                               ? Span{shape[y + 1].left + size, shape[y + 1].right + size}
                               : kEmptySpan;
        stampUncovered(moved, above, cy);
        stampUncovered(moved, below, cy);
    }
    // Stamps cover only the edges, so the inside of the shrunk shape is filled solid here.
    for (int y = 0; y < rows; ++y) {
        if (!shape[y].IsEmpty())
            picture.FillRow(y + size, shape[y].left + size, shape[y].right + size, solid);
    }
    // Nothing shows through the frame itself.
    for (int y = 0; y < frameHeight; ++y) {
        const Span& span = frameSpans[y];
        if (!span.IsEmpty())
            picture.FillRow(y + size - m_offsetY, span.left + size - m_offsetX, span.right + size - m_offsetX, 0);
    }
}

}  // namespace SkinUI
