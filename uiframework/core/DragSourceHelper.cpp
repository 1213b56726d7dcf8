// The shell's drag image helper, created per drag and released with it.

#include "DragSourceHelper.h"

#include <shlguid.h>

namespace SkinUI {

// Any failure leaves m_helper null. InitFromBitmap and the destructor both test for that, so the
// drag still runs, only without a shell image.
CDragSourceHelper::CDragSourceHelper() : m_helper(NULL)
{
    if (FAILED(CoCreateInstance(CLSID_DragDropHelper, NULL, CLSCTX_INPROC_SERVER, IID_IDragSourceHelper,
                                reinterpret_cast<void**>(&m_helper))))
        m_helper = NULL;
}

CDragSourceHelper::~CDragSourceHelper()
{
    if (m_helper != NULL)
        m_helper->Release();
}

HRESULT CDragSourceHelper::InitFromBitmap(HBITMAP bitmap, POINT cursor, const RECT& rect, IDataObject* data,
                                          COLORREF colorKey)
{
    if (m_helper == NULL || bitmap == NULL)
        return E_FAIL;
    BITMAP info = {};
    // Only the width and height of the bitmap are read, to size the drag image.
    GetObjectW(bitmap, sizeof(info), &info);
    SHDRAGIMAGE image = {};
    image.sizeDragImage.cx = info.bmWidth;
    image.sizeDragImage.cy = info.bmHeight;
    // The offset places the pointer inside the image. With cursor (30, 12) and rect.left/top (10,
    // 4), the pointer sits 20 pixels right of and 8 below the image's top-left.
    image.ptOffset.x = cursor.x - rect.left;
    image.ptOffset.y = cursor.y - rect.top;
    image.hbmpDragImage = bitmap;
    image.crColorKey = colorKey;
    return m_helper->InitializeFromBitmap(&image, data);
}

}  // namespace SkinUI
