#pragma once

#include "UnknownImpl.h"
#include "FormatEtcList.h"

namespace SkinUI {

// Enumerates a snapshot of a data object's formats (IDataObject::EnumFormatEtc).
class CEnumFormatEtc : public CUnknownImpl<IEnumFORMATETC, &IID_IEnumFORMATETC>
{
public:
    // Null when the copy of the list cannot be made. The result has no reference yet.
    static CEnumFormatEtc* Create(const CFormatEtcList& formats, ULONG index = 0);

    STDMETHODIMP Next(ULONG count, FORMATETC* formats, ULONG* fetched) override;
    STDMETHODIMP Skip(ULONG count) override;
    STDMETHODIMP Reset() override;
    STDMETHODIMP Clone(IEnumFORMATETC** copy) override;

private:
    CEnumFormatEtc() : m_index(0) {}

    CFormatEtcList m_formats;
    ULONG m_index;
};

}  // namespace SkinUI
