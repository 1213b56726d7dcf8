// OLE drag and drop on a framework window: starting a drag from a drag-enabled control
// (its picture as a bitmap and a metafile), and turning data dropped on the window into
// a bitmap for the window.

#include "PaintManagerUI.h"

#include <shellapi.h>

#include "ControlUI.h"
#include "DataObject.h"
#include "DragSourceHelper.h"
#include "DropSource.h"

namespace SkinUI {

namespace {

// The metafile copy of the drag picture, for targets that take pictures rather than
// bitmaps.
HENHMETAFILE BitmapToMetafile(HDC reference, HBITMAP bitmap)
{
    BITMAP info = {};
    if (GetObjectW(bitmap, sizeof(info), &info) == 0)
        return NULL;
    HDC meta = CreateEnhMetaFileW(reference, NULL, NULL, NULL);
    if (meta == NULL)
        return NULL;
    HDC source = CreateCompatibleDC(reference);
    HGDIOBJ old = SelectObject(source, bitmap);
    BitBlt(meta, 0, 0, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
    return CloseEnhMetaFile(meta);
}

// Hands a medium to the data object; a refused one stays ours and is freed here.
void StoreMedium(CIDataObject* data, CLIPFORMAT format, DWORD tymed, STGMEDIUM& medium)
{
    FORMATETC formatEtc = {format, NULL, DVASPECT_CONTENT, -1, tymed};
    if (data->SetData(&formatEtc, &medium, TRUE) != S_OK)
        ReleaseStgMedium(&medium);
}

// The bits of a packed DIB, or null when the header and colour table do not fit in the
// block: the block comes from another program and is not trusted.
const BYTE* PackedDibBits(const BITMAPINFOHEADER* header, SIZE_T blockSize)
{
    if (blockSize < sizeof(BITMAPCOREHEADER) || header->biSize < sizeof(BITMAPCOREHEADER) || header->biSize > blockSize)
        return NULL;
    SIZE_T tableSize = 0;
    if (header->biSize == sizeof(BITMAPCOREHEADER)) {
        const BITMAPCOREHEADER* core = reinterpret_cast<const BITMAPCOREHEADER*>(header);
        const SIZE_T entries = core->bcBitCount <= 8 ? (SIZE_T(1) << core->bcBitCount) : 0;
        tableSize = entries * sizeof(RGBTRIPLE);
    } else {
        if (blockSize < sizeof(BITMAPINFOHEADER))
            return NULL;
        SIZE_T entries = header->biClrUsed;
        if (entries == 0) {
            if (header->biBitCount == 1)
                entries = 2;
            else if (header->biBitCount == 4)
                entries = 16;
            else if (header->biBitCount == 8)
                entries = 256;
        }
        if (entries > blockSize / sizeof(RGBQUAD))
            return NULL;
        tableSize = entries * sizeof(RGBQUAD);
        if (header->biCompression == BI_BITFIELDS)
            tableSize += 3 * sizeof(DWORD);
    }
    const SIZE_T offset = header->biSize + tableSize;
    if (offset >= blockSize)
        return NULL;
    // The pixel rows must fit in what is left, too.
    if (header->biSize != sizeof(BITMAPCOREHEADER) &&
        (header->biCompression == BI_RGB || header->biCompression == BI_BITFIELDS)) {
        const LONGLONG height = header->biHeight < 0 ? -static_cast<LONGLONG>(header->biHeight) : header->biHeight;
        const LONGLONG stride = ((static_cast<LONGLONG>(header->biWidth) * header->biBitCount + 31) / 32) * 4;
        if (header->biWidth <= 0 || stride <= 0 || height * stride > static_cast<LONGLONG>(blockSize - offset))
            return NULL;
    }
    return reinterpret_cast<const BYTE*>(header) + offset;
}

HBITMAP BitmapFromPackedDib(HGLOBAL block)
{
    const SIZE_T blockSize = GlobalSize(block);
    const BITMAPINFOHEADER* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(block));
    if (header == NULL)
        return NULL;
    HBITMAP bitmap = NULL;
    const BYTE* bits = PackedDibBits(header, blockSize);
    if (bits != NULL) {
        HDC screen = GetDC(NULL);
        bitmap =
            CreateDIBitmap(screen, header, CBM_INIT, bits, reinterpret_cast<const BITMAPINFO*>(header), DIB_RGB_COLORS);
        ReleaseDC(NULL, screen);
    }
    GlobalUnlock(block);
    return bitmap;
}

HBITMAP BitmapFromMetafile(HENHMETAFILE metafile)
{
    ENHMETAHEADER header = {};
    if (GetEnhMetaFileHeader(metafile, sizeof(header), &header) == 0)
        return NULL;
    HDC screen = GetDC(NULL);
    // The frame is in 0.01 mm: to pixels through the screen's resolution per millimetre.
    const int width = MulDiv(header.rclFrame.right - header.rclFrame.left, GetDeviceCaps(screen, HORZRES),
                             GetDeviceCaps(screen, HORZSIZE) * 100);
    const int height = MulDiv(header.rclFrame.bottom - header.rclFrame.top, GetDeviceCaps(screen, VERTRES),
                              GetDeviceCaps(screen, VERTSIZE) * 100);
    HBITMAP bitmap = NULL;
    if (width > 0 && height > 0)
        bitmap = CreateCompatibleBitmap(screen, width, height);
    if (bitmap != NULL) {
        HDC dc = CreateCompatibleDC(screen);
        HGDIOBJ old = SelectObject(dc, bitmap);
        RECT frame = {0, 0, width, height};
        PlayEnhMetaFile(dc, metafile, &frame);
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    ReleaseDC(NULL, screen);
    return bitmap;
}

HBITMAP BitmapFromDroppedFile(HGLOBAL block)
{
    HDROP drop = static_cast<HDROP>(block);
    wchar_t path[MAX_PATH + 1] = {0};
    if (DragQueryFileW(drop, 0, path, MAX_PATH) == 0)
        return NULL;
    return static_cast<HBITMAP>(LoadImageW(NULL, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE));
}

}  // namespace

void CPaintManagerUI::StartDrag()
{
    EndMouseCapture();
    CControlUI* dragged = m_click;
    CIDropSource* source = new CIDropSource;
    source->AddRef();
    CIDataObject* data = new CIDataObject(source);
    data->AddRef();

    if (m_dragBitmap != NULL) {
        STGMEDIUM bitmapMedium = {};
        bitmapMedium.tymed = TYMED_GDI;
        bitmapMedium.hBitmap = static_cast<HBITMAP>(OleDuplicateData(m_dragBitmap, CF_BITMAP, 0));
        if (bitmapMedium.hBitmap != NULL)
            StoreMedium(data, CF_BITMAP, TYMED_GDI, bitmapMedium);

        STGMEDIUM metafileMedium = {};
        metafileMedium.tymed = TYMED_ENHMF;
        metafileMedium.hEnhMetaFile = BitmapToMetafile(m_paintDC, m_dragBitmap);
        if (metafileMedium.hEnhMetaFile != NULL)
            StoreMedium(data, CF_ENHMETAFILE, TYMED_ENHMF, metafileMedium);

        // The shell keeps the image it is given, so it gets a copy of its own.
        HBITMAP image = static_cast<HBITMAP>(OleDuplicateData(m_dragBitmap, CF_BITMAP, 0));
        BITMAP info = {};
        GetObjectW(m_dragBitmap, sizeof(info), &info);
        const RECT rect = {0, 0, info.bmWidth, info.bmHeight};
        const POINT centre = {info.bmWidth / 2, info.bmHeight / 2};
        CDragSourceHelper helper;
        if (image != NULL && FAILED(helper.InitFromBitmap(image, centre, rect, data, GetSysColor(COLOR_WINDOW))))
            DeleteObject(image);
    }

    DWORD effect = DROPEFFECT_NONE;
    DoDragDrop(data, source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect);
    data->Release();
    source->Release();
    m_dragPending = false;
    if (m_click == dragged)
        m_click = NULL;
}

bool CPaintManagerUI::OnDropData(const FORMATETC& format, STGMEDIUM& medium, DWORD*)
{
    HWND target = GetTargetWindow();
    POINT cursor;
    GetCursorPos(&cursor);
    ScreenToClient(target, &cursor);
    SendMessageW(target, WM_LBUTTONUP, 0, MAKELPARAM(cursor.x, cursor.y));

    HBITMAP bitmap = NULL;
    if (format.cfFormat == CF_DIB && medium.tymed == TYMED_HGLOBAL)
        bitmap = BitmapFromPackedDib(medium.hGlobal);
    else if (format.cfFormat == CF_BITMAP && medium.tymed == TYMED_GDI)
        bitmap = static_cast<HBITMAP>(OleDuplicateData(medium.hBitmap, CF_BITMAP, 0));
    else if (format.cfFormat == CF_ENHMETAFILE && medium.tymed == TYMED_ENHMF)
        bitmap = BitmapFromMetafile(medium.hEnhMetaFile);
    else if (format.cfFormat == CF_HDROP && medium.tymed == TYMED_HGLOBAL)
        bitmap = BitmapFromDroppedFile(medium.hGlobal);

    if (bitmap != NULL) {
        const HANDLE previous = reinterpret_cast<HANDLE>(
            SendMessageW(target, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
        // A window that keeps images shows ours now and hands back the one it had; one
        // that ignores the message (a framework window) leaves ours to us.
        const bool kept = reinterpret_cast<HBITMAP>(SendMessageW(target, STM_GETIMAGE, IMAGE_BITMAP, 0)) == bitmap;
        if (!kept)
            DeleteObject(bitmap);
        else if (previous != NULL && previous != bitmap)
            DeleteObject(previous);
    }
    // Every medium went into a bitmap of our own: the drop target releases it.
    return true;
}

}  // namespace SkinUI
