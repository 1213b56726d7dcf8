#pragma once

#include <shlobj.h>

#include "UnknownImpl.h"
#include "FormatEtcList.h"

namespace SkinUI {

// The receiving side of OLE drag and drop, with the shell's drag image as feedback. The
// paint manager derives from it (so it is a member of its owner and never freed by a
// Release); the owner fills the accepted formats and handles the data in OnDropData.
class CIDropTarget : public CUnknownImpl<IDropTarget, &IID_IDropTarget>
{
public:
    explicit CIDropTarget(Lifetime lifetime = kMemberOfOwner);
    ~CIDropTarget() override;

    STDMETHODIMP DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;
    STDMETHODIMP DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
    STDMETHODIMP DragLeave() override;
    STDMETHODIMP Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;

    // Receives the data of a drop in the matched format. Returning true lets the drop
    // target release the medium; returning false means the handler kept it.
    virtual bool OnDropData(const FORMATETC& format, STGMEDIUM& medium, DWORD* effect) = 0;

    bool AddAcceptedFormat(const FORMATETC& format) { return m_acceptedFormats.Add(format); }
    void SetTargetWindow(HWND window) { m_targetWindow = window; }
    HWND GetTargetWindow() const { return m_targetWindow; }

private:
    bool ChooseDropEffect(DWORD keyState, DWORD* effect) const;

    bool m_allowDrop;
    IDropTargetHelper* m_dropHelper;  // the shell's drag image; null when unavailable
    CFormatEtcList m_acceptedFormats;
    FORMATETC* m_matchedFormat;  // the accepted format the current drag offers
    HWND m_targetWindow;
};

}  // namespace SkinUI
