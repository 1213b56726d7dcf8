/*
 * Receives OLE drags for the owner's window. DragEnter picks the first accepted format the data
 * offers, which decides whether a drop is allowed. DragOver and Drop recompute the effect from the
 * keys each time through ChooseDropEffect, and Drop hands the matched format's data to the owner's
 * OnDropData. When the shell's drop helper could be created, it is told of each step so it draws
 * the drag image. DragLeave and Drop both reset the matched format and the allowed flag.
 */
#include "DropTarget.h"

#include <shlguid.h>

namespace SkinUI {

CIDropTarget::CIDropTarget(Lifetime lifetime)
    : CUnknownImpl(lifetime), m_allowDrop(false), m_dropHelper(NULL), m_matchedFormat(NULL), m_targetWindow(NULL)
{
    // Failure leaves the helper null. Every method tests for it, so drops still work without the
    // drag image.
    if (FAILED(CoCreateInstance(CLSID_DragDropHelper, NULL, CLSCTX_INPROC_SERVER, IID_IDropTargetHelper,
                                reinterpret_cast<void**>(&m_dropHelper))))
        m_dropHelper = NULL;
}

CIDropTarget::~CIDropTarget()
{
    if (m_dropHelper != NULL)
        m_dropHelper->Release();
}

// Ctrl+Shift links, Ctrl copies, Shift moves; with no key the first of copy, move and link
// that the source allows. A chosen effect the source does not allow means no drop.
bool CIDropTarget::ChooseDropEffect(DWORD keyState, DWORD* effect) const
{
    if (!m_allowDrop) {
        *effect = DROPEFFECT_NONE;
        return false;
    }
    // On entry *effect holds what the source allows; on exit it holds the single chosen effect.
    // For example, with COPY|MOVE allowed, Shift chooses MOVE, while Ctrl+Shift asks for LINK,
    // which is not allowed, so the result is NONE.
    const DWORD allowed = *effect;
    DWORD chosen = DROPEFFECT_NONE;
    if ((keyState & MK_CONTROL) && (keyState & MK_SHIFT))
        chosen = DROPEFFECT_LINK;
    else if (keyState & MK_CONTROL)
        chosen = DROPEFFECT_COPY;
    else if (keyState & MK_SHIFT)
        chosen = DROPEFFECT_MOVE;

    if (chosen == DROPEFFECT_NONE) {
        const DWORD preference[] = {DROPEFFECT_COPY, DROPEFFECT_MOVE, DROPEFFECT_LINK};
        for (DWORD candidate : preference) {
            if (allowed & candidate) {
                chosen = candidate;
                break;
            }
        }
    } else if (!(allowed & chosen)) {
        chosen = DROPEFFECT_NONE;
    }
    *effect = chosen;
    return chosen != DROPEFFECT_NONE;
}

STDMETHODIMP CIDropTarget::DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect)
{
    if (data == NULL)
        return E_INVALIDARG;
    if (m_dropHelper != NULL) {
        POINT at = {point.x, point.y};
        // The helper gets the effects the source allows, before ChooseDropEffect narrows *effect.
        m_dropHelper->DragEnter(m_targetWindow, data, &at, *effect);
    }
    m_matchedFormat = NULL;
    // When the data offers several accepted formats, the order in which they were added decides
    // which one wins.
    for (int i = 0; i < m_acceptedFormats.GetSize() && m_matchedFormat == NULL; ++i) {
        if (data->QueryGetData(m_acceptedFormats.GetAt(i)) == S_OK)
            m_matchedFormat = m_acceptedFormats.GetAt(i);
    }
    m_allowDrop = m_matchedFormat != NULL;
    ChooseDropEffect(keyState, effect);
    return S_OK;
}

STDMETHODIMP CIDropTarget::DragOver(DWORD keyState, POINTL point, DWORD* effect)
{
    if (m_dropHelper != NULL) {
        POINT at = {point.x, point.y};
        m_dropHelper->DragOver(&at, *effect);
    }
    ChooseDropEffect(keyState, effect);
    return S_OK;
}

STDMETHODIMP CIDropTarget::DragLeave()
{
    if (m_dropHelper != NULL)
        m_dropHelper->DragLeave();
    m_matchedFormat = NULL;
    m_allowDrop = false;
    return S_OK;
}

STDMETHODIMP CIDropTarget::Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect)
{
    if (data == NULL)
        return E_INVALIDARG;
    if (m_dropHelper != NULL) {
        POINT at = {point.x, point.y};
        m_dropHelper->Drop(data, &at, *effect);
    }
    STGMEDIUM medium;
    if (ChooseDropEffect(keyState, effect) && m_matchedFormat != NULL &&
        data->GetData(m_matchedFormat, &medium) == S_OK) {
        if (OnDropData(*m_matchedFormat, medium, effect))
            ReleaseStgMedium(&medium);
    }
    m_allowDrop = false;
    m_matchedFormat = NULL;
    // The data has been taken as it is; the source must not delete or move anything.
    *effect = DROPEFFECT_NONE;
    return S_OK;
}

}  // namespace SkinUI
