// Images named by attribute strings, drawn through the manager's caches: the parsed
// string, then the decoded image, then the nine-grid blit.

#include "UIRender.h"

#include "RenderPlatform.h"

#include "ControlUI.h"
#include "PaintManagerUI.h"

namespace SkinUI {

namespace {

// An all-zero rect means "not given", for both the source and the destination offsets.
bool IsZero(const RECT& rect)
{
    return rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0;
}

// An image by name into `dest`, its source cut by `sourceCorner` and the destination by
// `corner`.
bool DrawNamedImage(HDC dc, CPaintManagerUI* manager, const RECT& dest, const RECT& item, const RECT& paint,
                    const wchar_t* name, const wchar_t* resourceType, RECT source, const RECT& corner,
                    const RECT& sourceCorner, DWORD mask, BYTE fade, bool hole, bool xtiled, bool ytiled)
{
    // An empty resource type is passed on as null, the same as no type.
    if (name == NULL || name[0] == L'\0' || manager == NULL)
        return false;
    const wchar_t* type = resourceType != NULL && resourceType[0] != L'\0' ? resourceType : NULL;
    const ImageInfo* image = manager->GetOrLoadImage(name, type, mask);
    if (image == NULL)
        return false;
    // An unset source means the whole image.
    if (IsZero(source)) {
        source.right = image->width;
        source.bottom = image->height;
    }
    // Right and bottom are clamped to the image. For example, {0,0,200,50} on a 120×40 image
    // becomes {0,0,120,40}; left and top are not clamped.
    if (source.right > image->width)
        source.right = image->width;
    if (source.bottom > image->height)
        source.bottom = image->height;
    // The image is looked up even when nothing is drawn. A null DC, or a destination outside the
    // item or the paint area, still returns true once the image exists.
    if (dc == NULL || !RectsMeet(dest, item) || !RectsMeet(dest, paint))
        return true;
    CUIRender::BlitNineGrid(dc, image->bitmap, dest, paint, source, corner, sourceCorner,
                            image->alpha || manager->IsLayered(), fade, hole, xtiled, ytiled);
    return true;
}

}  // namespace

void ImageDrawInfo::ParseImageSpec(const wchar_t* imageString, const wchar_t* modifier, CPaintManagerUI* manager)
{
    // The manager's scaler, created on demand by GetDPIScaler, is passed on; a null manager parses
    // without one.
    ParseImageSpec(imageString, modifier,
                   manager != NULL ? static_cast<const CDPIScaler*>(manager->GetDPIScaler())
                                   : static_cast<const CDPIScaler*>(NULL));
}

bool CUIRender::DrawImageSpec(HDC dc, CPaintManagerUI* manager, const RECT& item, const RECT& paint,
                              const wchar_t* imageString, const wchar_t* modifier)
{
    if (dc == NULL || manager == NULL)
        return false;
    // The parsed form comes from the manager, so the string is not parsed again on every draw.
    const ImageDrawInfo* info = manager->GetImageDrawInfo(imageString, modifier);
    return DrawParsedImage(dc, manager, item, paint, info);
}

bool CUIRender::DrawParsedImage(HDC dc, CPaintManagerUI* manager, const RECT& item, const RECT& paint,
                                const ImageDrawInfo* info)
{
    if (dc == NULL || manager == NULL || info == NULL)
        return false;
    RECT dest = item;
    // Destination offsets are relative to the item, and only right and bottom are clamped to it.
    // For example, item {100,50,300,90} with dest {10,5,250,30} gives {110,55,300,80}.
    if (!IsZero(info->dest)) {
        dest.left = item.left + info->dest.left;
        dest.top = item.top + info->dest.top;
        dest.right = item.left + info->dest.right < item.right ? item.left + info->dest.right : item.right;
        dest.bottom = item.top + info->dest.bottom < item.bottom ? item.top + info->dest.bottom : item.bottom;
    }
    return DrawNamedImage(dc, manager, dest, item, paint, info->imageName, info->resourceType, info->source,
                          info->corner, info->sourceCorner, info->mask, info->fade, info->hole, info->xtiled,
                          info->ytiled);
}

bool CUIRender::DrawImageByName(HDC dc, CPaintManagerUI* manager, const RECT& dest, const RECT& item, const RECT& paint,
                                const wchar_t* name, const wchar_t* resourceType, RECT source, const RECT& corner,
                                DWORD mask, BYTE fade, bool hole, bool xtiled, bool ytiled)
{
    // The same corner is used for both the source and the destination cuts. This path does not
    // reject a null DC, so it can also report whether the image loads.
    return DrawNamedImage(dc, manager, dest, item, paint, name, resourceType, source, corner, corner, mask, fade, hole,
                          xtiled, ytiled);
}

// The caller owns the returned DIB; the result is null on empty input or when any GDI object could
// not be created.
HBITMAP CUIRender::RenderControlToDib(CPaintManagerUI* manager, CControlUI* control, RECT rect)
{
    if (manager == NULL || control == NULL || rect.right <= rect.left || rect.bottom <= rect.top)
        return NULL;
    HDC paintDC = manager->GetPaintDC();
    HDC memory = CreateCompatibleDC(paintDC);
    // The canvas reaches rect.right × rect.bottom so the control paints at its own coordinates.
    // Only the rect's part is copied into the smaller DIB.
    HBITMAP canvas = CreateCompatibleBitmap(paintDC, rect.right, rect.bottom);
    HDC copyDC = CreateCompatibleDC(paintDC);
    BYTE* pixels = NULL;
    HBITMAP dib = CreateDib32(paintDC, rect.right - rect.left, rect.bottom - rect.top, &pixels);
    if (memory != NULL && canvas != NULL && copyDC != NULL && dib != NULL) {
        HGDIOBJ oldCanvas = SelectObject(memory, canvas);
        control->PaintControl(memory, rect);
        HGDIOBJ oldDib = SelectObject(copyDC, dib);
        BitBlt(copyDC, 0, 0, rect.right - rect.left, rect.bottom - rect.top, memory, rect.left, rect.top, SRCCOPY);
        // Flushed so the pixels are in the DIB before it is deselected.
        GdiFlush();
        SelectObject(copyDC, oldDib);
        SelectObject(memory, oldCanvas);
    } else if (dib != NULL) {
        DeleteObject(dib);
        dib = NULL;
    }
    if (copyDC != NULL)
        DeleteDC(copyDC);
    if (canvas != NULL)
        DeleteObject(canvas);
    if (memory != NULL)
        DeleteDC(memory);
    return dib;
}

}  // namespace SkinUI
