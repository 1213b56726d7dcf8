// Shadow window: value limits, creation refused where it would recurse or has nothing to
// follow, hiding while the frame is maximised, and the generated picture read back from
// the bitmap handed to the layered window.
#include <doctest/doctest.h>

#include "PaintManagerUI.h"
#include "ShadowUI.h"
#include "TestWindow.h"
#include "WindowSkinSupport.h"

#include <memory>
#include <string>
#include <vector>

using namespace SkinUI;

namespace {

struct LayeredPicture
{
    SkinTest::Pixels pixels;
    POINT position;
};

// The list is a function-local static so that RecordLayeredUpdate, a plain function pointer with
// no context, can reach it. It lives across all tests, so PictureRecorder clears it first.
std::vector<LayeredPicture>& Pictures()
{
    static std::vector<LayeredPicture> pictures;
    return pictures;
}

// This function replaces the shadow's layered-update function. It copies the bitmap selected into
// the source DC and the target position, then forwards to the real UpdateLayeredWindow so the
// shadow window still appears and the visibility checks hold.
BOOL WINAPI RecordLayeredUpdate(HWND window, HDC screen, POINT* position, SIZE* size, HDC source, POINT* sourcePosition,
                                COLORREF key, BLENDFUNCTION* blend, DWORD flags)
{
    LayeredPicture picture;
    picture.pixels = SkinTest::TestWindow::PixelsOfBitmap(static_cast<HBITMAP>(GetCurrentObject(source, OBJ_BITMAP)));
    picture.position = *position;
    Pictures().push_back(picture);
    return UpdateLayeredWindow(window, screen, position, size, source, sourcePosition, key, blend, flags);
}

// Reads what the shadow hands to its layered window for the test's length.
struct PictureRecorder
{
    // Clearing first makes every test's picture count start at zero.
    PictureRecorder()
    {
        Pictures().clear();
        previous = CShadowUI::SetLayeredUpdateFunction(RecordLayeredUpdate);
    }
    // Putting back the previously installed function leaves later shadows with their earlier
    // behaviour.
    ~PictureRecorder() { CShadowUI::SetLayeredUpdateFunction(previous); }
    CShadowUI::LayeredUpdateFunction previous;
};

// Options other than width and height keep TestWindow's defaults.
SkinTest::TestWindow::Options FrameOptions(int width, int height)
{
    SkinTest::TestWindow::Options options;
    options.width = width;
    options.height = height;
    return options;
}

void ShowFrame(HWND frame)
{
    // SW_SHOWNOACTIVATE shows the frame without taking focus. UpdateWindow paints it at once, so
    // shadow work tied to painting is done before the test goes on.
    ShowWindow(frame, SW_SHOWNOACTIVATE);
    UpdateWindow(frame);
}

}  // namespace

TEST_CASE("values out of their ranges are refused and change nothing")
{
    CShadowUI shadow;
    CHECK(shadow.GetDarkness() == 150);
    CHECK(shadow.GetSharpness() == 5);
    CHECK(shadow.GetSize() == 0);
    // The limits checked here are: size and each offset from -35 to 35, sharpness from 0 to 35,
    // darkness from 0 to 255, corner values not negative, and an image that is not NULL. A refused
    // call returns false and keeps the old value.
    CHECK_FALSE(shadow.SetSize(36));
    CHECK_FALSE(shadow.SetSize(-36));
    CHECK_FALSE(shadow.SetSharpness(36));
    CHECK_FALSE(shadow.SetSharpness(-1));
    CHECK_FALSE(shadow.SetDarkness(256));
    CHECK_FALSE(shadow.SetDarkness(-1));
    CHECK_FALSE(shadow.SetPosition(0, -36));
    CHECK_FALSE(shadow.SetPosition(36, 0));
    CHECK_FALSE(shadow.SetShadowCorner(1, 1, -1, 1));
    CHECK_FALSE(shadow.SetImage(NULL));
    CHECK(shadow.GetSize() == 0);
    CHECK(shadow.GetSharpness() == 5);
    CHECK(shadow.GetDarkness() == 150);
    CHECK(shadow.GetPosition().y == 0);
    CHECK_FALSE(shadow.IsImageMode());

    // Both ends of every range are accepted, so the limits are inclusive.
    CHECK(shadow.SetSize(-35));
    CHECK(shadow.SetSize(35));
    CHECK(shadow.SetSharpness(35));
    CHECK(shadow.SetDarkness(255));
    CHECK(shadow.SetPosition(-35, 35));
    CHECK(shadow.SetShadowCorner(0, 0, 0, 0));
    CHECK(shadow.GetSize() == 35);
    CHECK(shadow.GetPosition().x == -35);
}

TEST_CASE("copying a shadow takes the fields of its mode and the show flag")
{
    CShadowUI generated;
    generated.SetSize(7);
    generated.SetSharpness(3);
    generated.SetDarkness(90);
    generated.SetColor(0x123456);
    generated.SetPosition(2, -2);
    generated.SetShowShadow(true);
    CShadowUI copy;
    // In generated mode the copy takes size, sharpness, darkness, colour, offsets and the show
    // flag.
    CHECK(generated.CopyShadow(&copy));
    CHECK(copy.GetSize() == 7);
    CHECK(copy.GetSharpness() == 3);
    CHECK(copy.GetDarkness() == 90);
    CHECK(copy.GetColor() == 0x123456);
    CHECK(copy.GetPosition().y == -2);
    CHECK(copy.IsShowShadow());

    CShadowUI image;
    image.SetImage(L"shadow.png");
    image.SetShadowCorner(4, 5, 6, 7);
    image.SetSize(9);
    CShadowUI imageCopy;
    // In image mode the copy takes the image, the corners and the size, but it keeps its own
    // sharpness of 5. The show flag is false because `image` never set it.
    CHECK(image.CopyShadow(&imageCopy));
    CHECK(imageCopy.IsImageMode());
    CHECK(imageCopy.GetImage() == L"shadow.png");
    CHECK(imageCopy.GetShadowCorner().bottom == 7);
    CHECK(imageCopy.GetSize() == 9);
    CHECK(imageCopy.GetSharpness() == 5);  // not part of an image shadow
    CHECK_FALSE(imageCopy.IsShowShadow());
    CHECK_FALSE(image.CopyShadow(NULL));
}

TEST_CASE("creation is refused when off, twice, for a frame already followed, or without a live frame")
{
    SkinTest::TestWindow frame(FrameOptions(120, 80));
    CShadowUI off;
    // A shadow whose show flag is off creates no window.
    CHECK_FALSE(off.Create(&frame.Manager()));
    CHECK(off.GetShadowWindow() == NULL);

    CShadowUI shadow;
    shadow.SetShowShadow(true);
    shadow.SetSize(6);
    CHECK_FALSE(shadow.Create(NULL));
    REQUIRE(shadow.Create(&frame.Manager()));
    CHECK(shadow.GetShadowWindow() != NULL);
    // Only Enabled is set here: FrameShown and ShadowShown stay clear while the frame window is
    // hidden.
    CHECK(shadow.GetState() == CShadowUI::kStateEnabled);  // the frame is still hidden
    const HWND first = shadow.GetShadowWindow();
    // A second Create on a shadow that already has a window fails and keeps the first window.
    CHECK_FALSE(shadow.Create(&frame.Manager()));
    CHECK(shadow.GetShadowWindow() == first);

    CShadowUI second;
    second.SetShowShadow(true);
    // A frame carries one shadow, so a second shadow on the same manager is refused.
    CHECK_FALSE(second.Create(&frame.Manager()));
    // The frame still answers: its procedure does not call itself.
    CHECK(SendMessageW(frame.Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"still here")));

    CPaintManagerUI unbound;
    CShadowUI lonely;
    lonely.SetShowShadow(true);
    CHECK_FALSE(lonely.Create(&unbound));

    CPaintManagerUI orphan;
    const HWND gone = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, NULL, NULL,
                                      GetModuleHandleW(NULL), NULL);
    // Binding and then destroying leaves the manager holding a handle to a window that no longer
    // exists, so Create has to test whether the handle is live.
    orphan.BindWindow(gone);
    DestroyWindow(gone);
    CShadowUI late;
    late.SetShowShadow(true);
    CHECK_FALSE(late.Create(&orphan));
    CHECK(late.GetShadowWindow() == NULL);
}

TEST_CASE("the frame's end takes the shadow window with it; a shadow that goes first gives the frame back")
{
    PictureRecorder recorder;
    const HWND frame = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, 50, 50, 100, 60, NULL, NULL,
                                       GetModuleHandleW(NULL), NULL);
    REQUIRE(frame != NULL);
    CPaintManagerUI manager;
    manager.BindWindow(frame);
    const LONG_PTR frameProc = GetWindowLongPtrW(frame, GWLP_WNDPROC);
    {
        std::unique_ptr<CShadowUI> shadow(new CShadowUI);
        shadow->SetShowShadow(true);
        shadow->SetSize(5);
        REQUIRE(shadow->Create(&manager));
        // Create replaces the frame's window procedure so that it can watch the frame's messages.
        CHECK(GetWindowLongPtrW(frame, GWLP_WNDPROC) != frameProc);
    }
    // When the shadow is destroyed while the frame lives, the original procedure is put back and
    // the frame keeps answering messages.
    CHECK(GetWindowLongPtrW(frame, GWLP_WNDPROC) == frameProc);
    CHECK(SendMessageW(frame, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"x")));

    CShadowUI shadow;
    shadow.SetShowShadow(true);
    shadow.SetSize(5);
    REQUIRE(shadow.Create(&manager));
    const HWND shadowWindow = shadow.GetShadowWindow();
    // Destroying the frame also destroys the shadow window, and the shadow clears its handle.
    DestroyWindow(frame);
    CHECK_FALSE(IsWindow(shadowWindow));
    CHECK(shadow.GetShadowWindow() == NULL);
    shadow.Update(frame);  // nothing left to draw for
    // Without a window the setters still enforce their ranges and still accept valid values.
    CHECK_FALSE(shadow.SetSize(40));
    CHECK(shadow.SetSize(8));
}

TEST_CASE("the shadow hides while the frame is maximised and comes back when it is restored")
{
    PictureRecorder recorder;
    SkinTest::TestWindow frame(FrameOptions(160, 100));
    CShadowUI shadow;
    shadow.SetShowShadow(true);
    shadow.SetSize(8);
    ShowFrame(frame.Handle());
    REQUIRE(shadow.Create(&frame.Manager()));
    // Created on a frame that is already shown, the shadow sets all three state bits and has
    // already drawn a first picture.
    CHECK(shadow.GetState() == (CShadowUI::kStateEnabled | CShadowUI::kStateFrameShown | CShadowUI::kStateShadowShown));
    CHECK(IsWindowVisible(shadow.GetShadowWindow()));
    REQUIRE_FALSE(Pictures().empty());

    ShowWindow(frame.Handle(), SW_MAXIMIZE);
    // Maximising hides the shadow window and clears only ShadowShown.
    CHECK_FALSE(IsWindowVisible(shadow.GetShadowWindow()));
    CHECK((shadow.GetState() & CShadowUI::kStateShadowShown) == 0);
    ShowWindow(frame.Handle(), SW_RESTORE);
    // The shadow comes back only after the restore and a paint.
    UpdateWindow(frame.Handle());
    CHECK(IsWindowVisible(shadow.GetShadowWindow()));
    CHECK((shadow.GetState() & CShadowUI::kStateShadowShown) != 0);

    ShowWindow(frame.Handle(), SW_HIDE);
    CHECK_FALSE(IsWindowVisible(shadow.GetShadowWindow()));
    CHECK((shadow.GetState() & CShadowUI::kStateFrameShown) == 0);
}

TEST_CASE("the generated shadow is darker near the frame than far from it, and clear under the frame")
{
    PictureRecorder recorder;
    SkinTest::TestWindow frame(FrameOptions(160, 100));
    ShowFrame(frame.Handle());
    CShadowUI shadow;
    shadow.SetShowShadow(true);
    shadow.SetSize(10);
    shadow.SetColor(0x000000);
    REQUIRE(shadow.Create(&frame.Manager()));
    REQUIRE_FALSE(Pictures().empty());
    const LayeredPicture& picture = Pictures().back();
    RECT frameRect;
    GetWindowRect(frame.Handle(), &frameRect);
    const int width = frameRect.right - frameRect.left;
    const int height = frameRect.bottom - frameRect.top;
    // Size 10 adds 10 pixels on every side, so the picture is width + 20 by height + 20 and starts
    // 10 pixels up and to the left of the frame.
    REQUIRE(picture.pixels.width == width + 20);
    REQUIRE(picture.pixels.height == height + 20);
    CHECK(picture.position.x == frameRect.left - 10);
    CHECK(picture.position.y == frameRect.top - 10);

    const int middle = picture.pixels.height / 2;
    // Left of the frame (which starts at x = 10): 2, 7 and 10 pixels away.
    const BYTE close = picture.pixels.Alpha(8, middle);
    const BYTE mid = picture.pixels.Alpha(3, middle);
    const BYTE distant = picture.pixels.Alpha(0, middle);
    // Two pixels from the frame the alpha equals the default darkness of 150. It falls off with
    // distance and is lowest at x = 0, ten pixels out.
    CHECK(close == 150);
    CHECK(close > mid);
    CHECK(mid > distant);
    CHECK(picture.pixels.Alpha(10 + width / 2, middle) == 0);  // under the frame
    // y = 8 is two pixels above the frame top at y = 10, the same distance as `close`, so it also
    // gets 150.
    CHECK(picture.pixels.Alpha(10 + width / 2, 8) == 150);     // above it
    // Premultiplied black: every channel stays 0.
    CHECK(picture.pixels.Rgb(8, middle) == 0);
}

TEST_CASE("a shadow follows the frame's rounded corners")
{
    PictureRecorder recorder;
    SkinTest::TestWindow square(FrameOptions(120, 90));
    SkinTest::TestWindow rounded(FrameOptions(120, 90));
    RECT rect;
    GetWindowRect(rounded.Handle(), &rect);
    // Only this second frame gets a rounded region; the first keeps its full rectangle.
    SetWindowRgn(rounded.Handle(),
                 CreateRoundRectRgn(0, 0, rect.right - rect.left + 1, rect.bottom - rect.top + 1, 40, 40), TRUE);
    std::vector<SkinTest::Pixels> pictures;
    // Each pass builds a shadow that ends with the pass, and it clears Pictures() before Create,
    // so back() holds that frame's picture.
    for (SkinTest::TestWindow* frame : {&square, &rounded}) {
        ShowFrame(frame->Handle());
        CShadowUI shadow;
        shadow.SetShowShadow(true);
        shadow.SetSize(6);
        shadow.SetSharpness(3);
        Pictures().clear();
        REQUIRE(shadow.Create(&frame->Manager()));
        REQUIRE_FALSE(Pictures().empty());
        pictures.push_back(Pictures().back().pixels);
    }
    // Diagonally outside the top-left corner the rounded frame is farther away.
    CHECK(pictures[0].Alpha(4, 4) > pictures[1].Alpha(4, 4));
    // Along the middle of an edge both shadows are alike.
    CHECK(pictures[0].Alpha(3, 50) == pictures[1].Alpha(3, 50));
    // Inside the square's corner but outside the rounded region the shadow shows.
    CHECK(pictures[0].Alpha(10, 10) == 0);
    // Point (10, 10) lies inside the frame's rectangle but outside the rounded region. The square
    // leaves it clear, while the rounded frame's shadow fills it.
    CHECK(pictures[1].Alpha(10, 10) > 0);
}

TEST_CASE("size 0, negative sizes and an empty image draw nothing and never fault")
{
    PictureRecorder recorder;
    SkinTest::TestWindow frame(FrameOptions(40, 30));
    ShowFrame(frame.Handle());
    CShadowUI shadow;
    shadow.SetShowShadow(true);
    REQUIRE(shadow.Create(&frame.Manager()));
    CHECK(Pictures().empty());  // size 0: nothing to draw

    // A negative size shrinks the picture by its magnitude on each side. For this 40-wide frame,
    // -20 leaves 40 - 40 = 0 width and nothing is drawn; -10 leaves a width of 20.
    CHECK(shadow.SetSize(-20));  // wider than half the frame: nothing left
    CHECK(Pictures().empty());
    CHECK(shadow.SetSize(-10));
    REQUIRE(Pictures().size() == 1);
    CHECK(Pictures()[0].pixels.width == 40 - 20);
    // Extreme sharpness combined with extreme sizes only has to succeed. The last pass leaves the
    // size at 35.
    for (int sharpness : {0, 1, 35}) {
        CHECK(shadow.SetSharpness(sharpness));
        CHECK(shadow.SetSize(-35));
        CHECK(shadow.SetSize(35));
    }
    Pictures().clear();
    CHECK(shadow.SetImage(L""));
    CHECK(Pictures().empty());
    CHECK(shadow.SetImage(L"nothere.png"));  // an image that cannot be had draws nothing
    REQUIRE(Pictures().size() == 1);
    // Size 35 makes the picture 40 + 70 by 30 + 70 pixels, and every pixel's colour is 0.
    CHECK(Pictures()[0].pixels.CountRgb({0, 0, 40 + 70, 30 + 70}, 0) == (40 + 70) * (30 + 70));
}

namespace {

// A solid 24-bit bitmap file of the given colour (0xRRGGBB).
std::string SolidBitmapFile(int width, int height, DWORD rgb)
{
    // Rows are padded to a multiple of four bytes. Width 8 gives 24 bytes unchanged; width 5 gives
    // 15, rounded up to 16.
    const int rowBytes = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER info = {};
    // The bitmap file format requires this type marker at the start.
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + rowBytes * height;
    info.biSize = sizeof(info);
    info.biWidth = width;
    // A positive height stores rows bottom-up, but every row here is identical, so the order makes
    // no difference.
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof(file));
    bytes.append(reinterpret_cast<const char*>(&info), sizeof(info));
    std::string row(static_cast<size_t>(rowBytes), '\0');
    for (int x = 0; x < width; ++x) {
        // File pixels are stored as blue, green, red, so the low byte of 0xRRGGBB is written
        // first.
        row[x * 3] = static_cast<char>(rgb & 0xFF);
        row[x * 3 + 1] = static_cast<char>((rgb >> 8) & 0xFF);
        row[x * 3 + 2] = static_cast<char>((rgb >> 16) & 0xFF);
    }
    for (int y = 0; y < height; ++y)
        bytes += row;
    return bytes;
}

}  // namespace

TEST_CASE("an image shadow is the skin's picture laid over the frame's size plus the shadow size")
{
    PictureRecorder recorder;
    WindowTest::SkinFolder folder(L"shadow_image");
    REQUIRE(SkinTest::WriteBytes(folder.Path() + L"shadow.bmp", SolidBitmapFile(8, 8, 0x2040C0)));
    SkinTest::TestWindow frame(FrameOptions(100, 70));
    ShowFrame(frame.Handle());
    CShadowUI shadow;
    shadow.SetShowShadow(true);
    shadow.SetSize(4);
    shadow.SetPosition(9, 9);  // offsets move only a generated shadow
    shadow.SetShadowCorner(2, 2, 2, 2);
    shadow.SetImage(L"file='shadow.bmp'");
    REQUIRE(shadow.Create(&frame.Manager()));
    REQUIRE_FALSE(Pictures().empty());
    const LayeredPicture& picture = Pictures().back();
    RECT frameRect;
    GetWindowRect(frame.Handle(), &frameRect);
    // The picture is moved out only by the size of 4; the (9, 9) offsets have no effect in image
    // mode.
    CHECK(picture.position.x == frameRect.left - 4);
    CHECK(picture.position.y == frameRect.top - 4);
    REQUIRE(picture.pixels.width == frameRect.right - frameRect.left + 8);
    const RECT whole = {0, 0, picture.pixels.width, picture.pixels.height};
    // The solid 8x8 image covers the whole area with its colour and full alpha.
    CHECK(picture.pixels.CountRgb(whole, 0x2040C0) == picture.pixels.width * picture.pixels.height);
    CHECK(picture.pixels.Alpha(0, 0) == 255);
}

TEST_CASE("a growing frame gets its new shadow at its next paint, a shrinking one at once")
{
    PictureRecorder recorder;
    SkinTest::TestWindow frame(FrameOptions(120, 80));
    ShowFrame(frame.Handle());
    CShadowUI shadow;
    shadow.SetShowShadow(true);
    shadow.SetSize(5);
    REQUIRE(shadow.Create(&frame.Manager()));
    UpdateWindow(frame.Handle());
    RECT rect;
    GetWindowRect(frame.Handle(), &rect);

    Pictures().clear();
    // Growing by 40 and 20 draws nothing at once; the new picture comes with the next paint.
    SetWindowPos(frame.Handle(), NULL, 0, 0, rect.right - rect.left + 40, rect.bottom - rect.top + 20,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CHECK(Pictures().empty());
    UpdateWindow(frame.Handle());
    REQUIRE(Pictures().size() == 1);
    // The new width is 40 wider plus 5 on each side, which is width + 50.
    CHECK(Pictures()[0].pixels.width == rect.right - rect.left + 40 + 10);

    Pictures().clear();
    SetWindowPos(frame.Handle(), NULL, 0, 0, rect.right - rect.left - 30, rect.bottom - rect.top - 10,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Shrinking draws at once, before any paint, giving width - 30 + 10.
    REQUIRE(Pictures().size() == 1);
    CHECK(Pictures()[0].pixels.width == rect.right - rect.left - 30 + 10);

    // Moving the frame moves the shadow with it, without a new picture.
    Pictures().clear();
    SetWindowPos(frame.Handle(), NULL, rect.left + 25, rect.top + 15, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    CHECK(Pictures().empty());
    RECT shadowRect;
    GetWindowRect(shadow.GetShadowWindow(), &shadowRect);
    // The shadow window sits 5 pixels, the shadow size, up and to the left of the moved frame.
    CHECK(shadowRect.left == rect.left + 25 - 5);
    CHECK(shadowRect.top == rect.top + 15 - 5);
}
