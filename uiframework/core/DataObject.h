#pragma once

#include "UnknownImpl.h"
#include "FormatEtcList.h"
#include "UIPtrArray.h"

namespace SkinUI {

class CIDropSource;

// The data of an OLE drag started by the paint manager: formats and the media that hold
// them, stored side by side. Readers get copies; the stored media are released with the
// object.
class CIDataObject : public CUnknownImpl<IDataObject, &IID_IDataObject>
{
public:
    explicit CIDataObject(CIDropSource* source);
    ~CIDataObject() override;

    STDMETHODIMP GetData(FORMATETC* format, STGMEDIUM* medium) override;
    STDMETHODIMP GetDataHere(FORMATETC* format, STGMEDIUM* medium) override;
    STDMETHODIMP QueryGetData(FORMATETC* format) override;
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC* formatIn, FORMATETC* formatOut) override;
    STDMETHODIMP SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
    STDMETHODIMP EnumFormatEtc(DWORD direction, IEnumFORMATETC** enumerator) override;
    STDMETHODIMP DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection) override;
    STDMETHODIMP DUnadvise(DWORD connection) override;
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA** enumerator) override;

    // Fills `to` with a copy of `from` that the receiver releases with ReleaseStgMedium; the
    // copy owns its data and has no release owner.
    static bool DuplicateMedium(STGMEDIUM& to, const STGMEDIUM& from, const FORMATETC& format);

private:
    STGMEDIUM* MediumAt(int index) const { return static_cast<STGMEDIUM*>(m_media.GetAt(index)); }

    CIDropSource* m_source;  // the drag this data belongs to; kept for the owner
    CFormatEtcList m_formats;
    CUIPtrArray m_media;  // STGMEDIUM*, owned, parallel to m_formats
};

}  // namespace SkinUI
