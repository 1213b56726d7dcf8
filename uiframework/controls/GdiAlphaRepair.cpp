// Alpha repair after GDI drawing in a layered window's picture.

#include "GdiAlphaRepair.h"

#include "UIRender.h"

namespace SkinUI {

CGdiAlphaRepair::CGdiAlphaRepair(HDC dc, const RECT& area, bool active)
    : m_dc(dc), m_area(area), m_memoryDC(NULL), m_before(NULL), m_oldBitmap(NULL), m_beforeBits(NULL)
{
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    // When inactive, with a null dc or an empty area, nothing is allocated. Finish then returns at
    // once because m_beforeBits is null.
    if (!active || dc == NULL || width <= 0 || height <= 0)
        return;
    BYTE* bits = NULL;
    m_before = CUIRender::CreateDib32(dc, width, height, &bits);
    m_memoryDC = CreateCompatibleDC(dc);
    // A partial failure frees whatever was made, which leaves the object inactive.
    if (m_before == NULL || m_memoryDC == NULL) {
        Release();
        return;
    }
    m_beforeBits = reinterpret_cast<DWORD*>(bits);
    m_oldBitmap = SelectObject(m_memoryDC, m_before);
    // Copies between 32-bit pictures keep alpha.
    BitBlt(m_memoryDC, 0, 0, width, height, dc, area.left, area.top, SRCCOPY);
    // Flushes GDI so the copied pixels are in the DIB bits before Finish reads them directly.
    GdiFlush();
}

CGdiAlphaRepair::~CGdiAlphaRepair()
{
    Release();
}

void CGdiAlphaRepair::Release()
{
    if (m_memoryDC != NULL) {
        if (m_oldBitmap != NULL)
            SelectObject(m_memoryDC, m_oldBitmap);
        DeleteDC(m_memoryDC);
        m_memoryDC = NULL;
    }
    if (m_before != NULL) {
        DeleteObject(m_before);
        m_before = NULL;
    }
    m_beforeBits = NULL;
    m_oldBitmap = NULL;
}

void CGdiAlphaRepair::Finish()
{
    if (m_beforeBits == NULL)
        return;
    const int width = m_area.right - m_area.left;
    const int height = m_area.bottom - m_area.top;
    BYTE* bits = NULL;
    // A second DIB of the same size captures the area after the drawing.
    HBITMAP after = CUIRender::CreateDib32(m_dc, width, height, &bits);
    if (after == NULL) {
        Release();
        return;
    }
    HDC afterDC = CreateCompatibleDC(m_dc);
    HGDIOBJ old = SelectObject(afterDC, after);
    BitBlt(afterDC, 0, 0, width, height, m_dc, m_area.left, m_area.top, SRCCOPY);
    GdiFlush();
    // Both copies have the same layout, so the pixels pair up whatever the row order.
    DWORD* now = reinterpret_cast<DWORD*>(bits);
    const int count = width * height;
    // Unchanged RGB gets the whole old pixel back. Changed RGB with alpha 0 becomes opaque.
    // Example: before 0x80102030, after 0x00102030 restores 0x80102030; an after of 0x00FF0000
    // becomes 0xFFFF0000.
    for (int i = 0; i < count; ++i) {
        if ((now[i] & 0x00FFFFFF) == (m_beforeBits[i] & 0x00FFFFFF))
            now[i] = m_beforeBits[i];
        else if ((now[i] & 0xFF000000) == 0)
            now[i] |= 0xFF000000;
    }
    // Writes the repaired pixels back over the area.
    BitBlt(m_dc, m_area.left, m_area.top, width, height, afterDC, 0, 0, SRCCOPY);
    SelectObject(afterDC, old);
    DeleteDC(afterDC);
    DeleteObject(after);
    // Freeing the old copy makes a second Finish or the destructor do nothing.
    Release();
}

}  // namespace SkinUI
