/*
 * Escape is tested first, so it cancels even with the buttons already up. Otherwise the drag drops
 * once neither the left nor the right button is held, and the system draws the cursors.
 */
#include "DropSource.h"

namespace SkinUI {

STDMETHODIMP CIDropSource::QueryContinueDrag(BOOL escapePressed, DWORD keyState)
{
    if (escapePressed)
        return DRAGDROP_S_CANCEL;
    if (!(keyState & (MK_LBUTTON | MK_RBUTTON))) {
        m_dropped = true;
        return DRAGDROP_S_DROP;
    }
    return S_OK;
}

STDMETHODIMP CIDropSource::GiveFeedback(DWORD)
{
    return DRAGDROP_S_USEDEFAULTCURSORS;
}

}  // namespace SkinUI
