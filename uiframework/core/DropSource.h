#pragma once

#include "UnknownImpl.h"

namespace SkinUI {

// The source side of an OLE drag started by the paint manager: the drag ends with a drop
// when both mouse buttons are up, or is cancelled by Escape.
class CIDropSource : public CUnknownImpl<IDropSource, &IID_IDropSource>
{
public:
    CIDropSource() : m_dropped(false) {}

    STDMETHODIMP QueryContinueDrag(BOOL escapePressed, DWORD keyState) override;
    STDMETHODIMP GiveFeedback(DWORD effect) override;

    bool IsDropped() const { return m_dropped; }

private:
    bool m_dropped;
};

}  // namespace SkinUI
