/*
 * Tests how the paint manager takes dropped data, both as a packed DIB in a global memory block
 * and as a GDI bitmap. One helper builds DIB blocks with chosen header fields and sizes. Another
 * wraps a medium in a FORMATETC and passes it to OnDropData with a copy effect. The checks cover
 * the cursor's client point being recorded, every malformed DIB still being accepted, and a
 * dropped bitmap staying valid in the caller's medium while a separate copy reaches the target
 * window. Each test releases its medium itself with ReleaseStgMedium.
 */
#include <doctest/doctest.h>

#include "PaintTestTree.h"

#include <string.h>

using namespace SkinUI;
using namespace SkinTest;

namespace {

// A packed DIB in a movable block: header, `tableEntries` colours, then `pixelBytes`.
HGLOBAL MakePackedDib(int width, int height, WORD bitCount, DWORD clrUsed, size_t tableEntries, size_t pixelBytes)
{
    // Block size is the 40-byte header, then 4 bytes per colour entry, then the pixels. For the
    // valid 8-bit case that is 40 + 256 * 4 + 16 = 1080 bytes.
    const size_t size = sizeof(BITMAPINFOHEADER) + tableEntries * sizeof(RGBQUAD) + pixelBytes;
    // The block is zero-filled, so the colour table and pixels are all zero and only the header
    // fields below carry values.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    BITMAPINFOHEADER* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = width;
    header->biHeight = height;
    header->biPlanes = 1;
    header->biBitCount = bitCount;
    header->biCompression = BI_RGB;
    // A zero biClrUsed lets the table size follow from the bit count. A nonzero value overrides
    // it, which is how the cases describe a table larger than the block.
    header->biClrUsed = clrUsed;
    // The block is handed over unlocked, as a medium normally is.
    GlobalUnlock(block);
    return block;
}

bool Drop(CPaintManagerUI& manager, CLIPFORMAT format, STGMEDIUM& medium)
{
    // tymed is taken from the medium so that the format description and the medium always agree;
    // lindex -1 asks for all of the content.
    FORMATETC formatEtc = {format, NULL, DVASPECT_CONTENT, -1, medium.tymed};
    // The effect goes in by pointer, and the tests never read it back.
    DWORD effect = DROPEFFECT_COPY;
    return manager.OnDropData(formatEtc, medium, &effect);
}

}  // namespace

TEST_CASE("dropped data reaches the window at the client point under the cursor")
{
    TestWindow window;
    window.Attach(new CContainerUI);
    // Wherever the pointer is (the display is shared), the window hears it in client
    // coordinates.
    POINT expected;
    // The expected point is taken before the drop and converted from screen to client coordinates.
    GetCursorPos(&expected);
    ScreenToClient(window.Handle(), &expected);
    STGMEDIUM medium = {};
    medium.tymed = TYMED_HGLOBAL;
    // 2 x 2 pixels at 32 bits is 2 * 2 * 4 = 16 bytes, so the pixel data exactly fills the block.
    medium.hGlobal = MakePackedDib(2, 2, 32, 0, 0, 16);
    CHECK(Drop(window.Manager(), CF_DIB, medium));
    ReleaseStgMedium(&medium);
    CHECK(window.Manager().GetLastMousePos().x == expected.x);
    CHECK(window.Manager().GetLastMousePos().y == expected.y);
}

TEST_CASE("packed DIBs from another program are bounded by their block")
{
    struct Case
    {
        const char* name;
        int width;
        int height;
        WORD bitCount;
        DWORD clrUsed;
        size_t tableEntries;
        size_t pixelBytes;
    };
    // Traced sizes: 300 colours need 1200 bytes but only 1040 follow the header. 1000 x 1000 at 32
    // bits needs 4,000,000 bytes against 16. Header only leaves 0 bytes of pixels.
    const Case cases[] = {
        {"valid 8-bit", 4, 4, 8, 0, 256, 16},
        {"colour count far past the block", 4, 4, 8, 0x7FFFFFFF, 4, 16},
        {"colour count a little past the block", 4, 4, 8, 300, 256, 16},
        {"rows past the block", 1000, 1000, 32, 0, 0, 16},
        {"header only", 4, 4, 24, 0, 0, 0},
        {"negative width", -4, 4, 24, 0, 0, 64},
    };
    TestWindow window;
    window.Attach(new CContainerUI);
    for (const Case& c : cases) {
        STGMEDIUM medium = {};
        medium.tymed = TYMED_HGLOBAL;
        medium.hGlobal = MakePackedDib(c.width, c.height, c.bitCount, c.clrUsed, c.tableEntries, c.pixelBytes);
        // Every case, malformed or not, is expected to return true.
        CHECK_MESSAGE(Drop(window.Manager(), CF_DIB, medium), c.name);
        ReleaseStgMedium(&medium);
    }
}

TEST_CASE("a dropped bitmap is copied: the medium stays the caller's to release")
{
    TestWindow window;
    window.Attach(new CContainerUI);
    // The screen DC only serves to create bitmaps compatible with the display.
    HDC screen = GetDC(NULL);
    for (int i = 0; i < 20; ++i) {
        STGMEDIUM medium = {};
        medium.tymed = TYMED_GDI;
        medium.hBitmap = CreateCompatibleBitmap(screen, 8, 8);
        // The framework window ignores STM_SETIMAGE; the copy made for it is freed.
        CHECK(Drop(window.Manager(), CF_BITMAP, medium));
        // After the drop the caller's handle is still a live bitmap, so the manager did not take
        // or delete it.
        CHECK(GetObjectType(medium.hBitmap) == OBJ_BITMAP);
        ReleaseStgMedium(&medium);
    }

    // A window that keeps images takes the copy.
    HWND picture = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | SS_BITMAP, 0, 0, 8, 8, window.Handle(), NULL,
                                   GetModuleHandleW(NULL), NULL);
    // A static with SS_BITMAP keeps the image it is given through STM_SETIMAGE, so the copy can be
    // read back.
    window.Manager().SetTargetWindow(picture);
    STGMEDIUM medium = {};
    medium.tymed = TYMED_GDI;
    medium.hBitmap = CreateCompatibleBitmap(screen, 8, 8);
    CHECK(Drop(window.Manager(), CF_BITMAP, medium));
    HBITMAP shown = reinterpret_cast<HBITMAP>(SendMessageW(picture, STM_GETIMAGE, IMAGE_BITMAP, 0));
    CHECK(shown != NULL);
    // The shown bitmap differs from the dropped one, proving a copy was made.
    CHECK(shown != medium.hBitmap);
    ReleaseStgMedium(&medium);
    // The target is restored before the static is destroyed.
    window.Manager().SetTargetWindow(window.Handle());
    DestroyWindow(picture);
    // A static does not delete a bitmap it was given, so the test frees the copy.
    if (shown != NULL)
        DeleteObject(shown);
    ReleaseDC(NULL, screen);
}
