/*
 * Walks a private copy of a format list. Create copies the list and sets the start position, and
 * Next hands out deep copies of the records from m_index onward. Skip and Reset move m_index, and
 * Clone builds a new enumerator at the same position.
 */
#include "EnumFormatEtc.h"

#include <new>

namespace SkinUI {

CEnumFormatEtc* CEnumFormatEtc::Create(const CFormatEtcList& formats, ULONG index)
{
    CEnumFormatEtc* enumerator = new (std::nothrow) CEnumFormatEtc;
    if (enumerator == NULL)
        return NULL;
    if (!enumerator->m_formats.CopyFrom(formats)) {
        delete enumerator;
        return NULL;
    }
    enumerator->m_index = index;
    return enumerator;
}

STDMETHODIMP CEnumFormatEtc::Next(ULONG count, FORMATETC* formats, ULONG* fetched)
{
    if (fetched != NULL)
        *fetched = 0;
    const ULONG size = static_cast<ULONG>(m_formats.GetSize());
    // Without a fetched pointer only one record may be asked for, as IEnumFORMATETC requires.
    if (count == 0 || formats == NULL || m_index >= size || (fetched == NULL && count != 1))
        return S_FALSE;
    ULONG copied = 0;
    while (copied < count && m_index < size) {
        if (!CFormatEtcList::CopyFormat(formats[copied], *m_formats.GetAt(static_cast<int>(m_index))))
            break;
        ++copied;
        ++m_index;
    }
    if (fetched != NULL)
        *fetched = copied;
    // A short batch answers S_FALSE: asking for 3 with 2 left copies 2, sets *fetched to 2 and
    // returns S_FALSE.
    return copied == count ? S_OK : S_FALSE;
}

STDMETHODIMP CEnumFormatEtc::Skip(ULONG count)
{
    const ULONG size = static_cast<ULONG>(m_formats.GetSize());
    if (count > size - m_index)
        return S_FALSE;
    m_index += count;
    return S_OK;
}

STDMETHODIMP CEnumFormatEtc::Reset()
{
    m_index = 0;
    return S_OK;
}

STDMETHODIMP CEnumFormatEtc::Clone(IEnumFORMATETC** copy)
{
    if (copy == NULL)
        return E_POINTER;
    CEnumFormatEtc* clone = Create(m_formats, m_index);
    *copy = clone;
    if (clone == NULL)
        return E_OUTOFMEMORY;
    clone->AddRef();
    return S_OK;
}

}  // namespace SkinUI
