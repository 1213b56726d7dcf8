/*
 * Implements a COM data object over two parallel lists, formats and the owned media at the same
 * indexes, filled by SetData and read by GetData. GetData hands out copies made by
 * DuplicateMedium, so readers never share a stored medium's handle or string. Query and
 * enumeration read only the format list, while advise connections and GetDataHere are not
 * supported. The destructor releases each stored medium and then frees its heap holder.
 */
#include "DataObject.h"

#include <new>
#include <string.h>

#include "EnumFormatEtc.h"

namespace SkinUI {

CIDataObject::CIDataObject(CIDropSource* source) : m_source(source) {}

CIDataObject::~CIDataObject()
{
    // Each medium is released first because the array holds only raw pointers, so deleting the
    // holder alone would leak its handle or reference.
    for (int i = 0; i < m_media.GetSize(); ++i) {
        ReleaseStgMedium(MediumAt(i));
        delete MediumAt(i);
    }
}

bool CIDataObject::DuplicateMedium(STGMEDIUM& to, const STGMEDIUM& from, const FORMATETC& format)
{
    // Zeroed first, so an unknown tymed or a null source leaves an empty medium and no stale
    // pointer.
    ZeroMemory(&to, sizeof(to));
    switch (from.tymed) {
    case TYMED_HGLOBAL:
    case TYMED_GDI:
    case TYMED_MFPICT:
    case TYMED_ENHMF:
        // The handle members share one union; OleDuplicateData knows each format's kind.
        to.hGlobal = static_cast<HGLOBAL>(OleDuplicateData(from.hGlobal, format.cfFormat, 0));
        if (to.hGlobal == NULL && from.hGlobal != NULL)
            return false;
        break;
    case TYMED_FILE:
        // The file name is a CoTaskMem string, which ReleaseStgMedium frees as such; it is
        // not a handle OleDuplicateData could copy.
        if (from.lpszFileName != NULL) {
            const size_t bytes = (wcslen(from.lpszFileName) + 1) * sizeof(wchar_t);
            to.lpszFileName = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
            if (to.lpszFileName == NULL)
                return false;
            memcpy(to.lpszFileName, from.lpszFileName, bytes);
        }
        break;
    // Streams and storages are shared rather than copied: the copy holds its own reference, which
    // ReleaseStgMedium gives back.
    case TYMED_ISTREAM:
        to.pstm = from.pstm;
        if (to.pstm != NULL)
            to.pstm->AddRef();
        break;
    case TYMED_ISTORAGE:
        to.pstg = from.pstg;
        if (to.pstg != NULL)
            to.pstg->AddRef();
        break;
    default:
        break;
    }
    // The copy owns its own handle, string or interface reference, so it carries no release
    // owner: with one, ReleaseStgMedium would release only the owner and leak the copy.
    to.tymed = from.tymed;
    to.pUnkForRelease = NULL;
    return true;
}

STDMETHODIMP CIDataObject::GetData(FORMATETC* format, STGMEDIUM* medium)
{
    if (format == NULL || medium == NULL)
        return E_INVALIDARG;
    for (int i = 0; i < m_formats.GetSize(); ++i) {
        const FORMATETC* stored = m_formats.GetAt(i);
        // A match needs an overlapping tymed bit, the same aspect and the same format; the first
        // matching entry wins, and its medium at the same index is copied.
        if ((stored->tymed & format->tymed) && stored->dwAspect == format->dwAspect &&
            stored->cfFormat == format->cfFormat)
            return DuplicateMedium(*medium, *MediumAt(i), *stored) ? S_OK : E_OUTOFMEMORY;
    }
    return DV_E_FORMATETC;
}

STDMETHODIMP CIDataObject::GetDataHere(FORMATETC*, STGMEDIUM*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CIDataObject::QueryGetData(FORMATETC* format)
{
    if (format == NULL)
        return E_INVALIDARG;
    if (!(format->dwAspect & DVASPECT_CONTENT))
        return DV_E_DVASPECT;
    // The reason from the last stored format decides the result: with text on HGLOBAL and a bitmap
    // on GDI stored, asking for a bitmap on HGLOBAL gives DV_E_CLIPFORMAT from the text and then
    // DV_E_TYMED from the bitmap, which is returned.
    HRESULT verdict = DV_E_TYMED;
    for (int i = 0; i < m_formats.GetSize(); ++i) {
        const FORMATETC* stored = m_formats.GetAt(i);
        if (!(stored->tymed & format->tymed)) {
            verdict = DV_E_TYMED;
            continue;
        }
        if (stored->cfFormat == format->cfFormat)
            return S_OK;
        verdict = DV_E_CLIPFORMAT;
    }
    return verdict;
}

STDMETHODIMP CIDataObject::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* formatOut)
{
    if (formatOut == NULL)
        return E_INVALIDARG;
    return DATA_S_SAMEFORMATETC;
}

STDMETHODIMP CIDataObject::SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release)
{
    if (format == NULL || medium == NULL)
        return E_INVALIDARG;
    STGMEDIUM* stored = new (std::nothrow) STGMEDIUM;
    if (stored == NULL)
        return E_OUTOFMEMORY;
    // With release set, the caller's medium is taken as is, including its pUnkForRelease; without
    // it, a private copy is stored instead.
    if (release)
        *stored = *medium;  // ownership passes to us
    else if (!DuplicateMedium(*stored, *medium, *format)) {
        delete stored;
        return E_OUTOFMEMORY;
    }
    const bool mediumAdded = m_media.Add(stored);
    if (!mediumAdded || !m_formats.Add(*format)) {
        // The two lists stay parallel; on failure the caller keeps what it passed.
        if (mediumAdded)
            m_media.Remove(m_media.GetSize() - 1);
        // Only a copy made here is released, since a medium taken over with release set still
        // belongs to the caller when the call fails.
        if (!release)
            ReleaseStgMedium(stored);
        delete stored;
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

STDMETHODIMP CIDataObject::EnumFormatEtc(DWORD direction, IEnumFORMATETC** enumerator)
{
    if (enumerator == NULL)
        return E_POINTER;
    *enumerator = NULL;
    if (direction != DATADIR_GET)
        return E_NOTIMPL;
    CEnumFormatEtc* formats = CEnumFormatEtc::Create(m_formats);
    if (formats == NULL)
        return E_OUTOFMEMORY;
    // The caller receives the enumerator with this reference and must release it.
    formats->AddRef();
    *enumerator = formats;
    return S_OK;
}

STDMETHODIMP CIDataObject::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*)
{
    return OLE_E_ADVISENOTSUPPORTED;
}

STDMETHODIMP CIDataObject::DUnadvise(DWORD)
{
    return E_NOTIMPL;
}

STDMETHODIMP CIDataObject::EnumDAdvise(IEnumSTATDATA**)
{
    return OLE_E_ADVISENOTSUPPORTED;
}

}  // namespace SkinUI
