#pragma once

// The shell's drag image for a drag the framework starts: a bitmap that follows the
// pointer. Purely cosmetic; without the shell helper the drag goes on without it.

#include <windows.h>
#include <shlobj.h>

namespace SkinUI {

class CDragSourceHelper
{
public:
    CDragSourceHelper();
    virtual ~CDragSourceHelper();

    // The bitmap with the pointer at `cursor` (client coordinates) inside `rect`.
    HRESULT InitFromBitmap(HBITMAP bitmap, POINT cursor, const RECT& rect, IDataObject* data, COLORREF colorKey);

private:
    CDragSourceHelper(const CDragSourceHelper&);
    CDragSourceHelper& operator=(const CDragSourceHelper&);

    IDragSourceHelper* m_helper;
};

}  // namespace SkinUI
