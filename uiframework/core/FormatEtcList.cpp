/*
 * Keeps heap-allocated FORMATETC copies, each with its own CoTaskMem copy of the target device, so
 * Empty can free both for every record.
 */
#include "FormatEtcList.h"

#include <new>

namespace SkinUI {

bool CFormatEtcList::CopyFormat(FORMATETC& to, const FORMATETC& from)
{
    to = from;
    if (from.ptd == NULL)
        return true;
    // tdSize counts the whole DVTARGETDEVICE block, so one allocation and one copy duplicate it
    // entirely.
    to.ptd = static_cast<DVTARGETDEVICE*>(CoTaskMemAlloc(from.ptd->tdSize));
    if (to.ptd == NULL)
        return false;
    CopyMemory(to.ptd, from.ptd, from.ptd->tdSize);
    return true;
}

bool CFormatEtcList::Add(const FORMATETC& format)
{
    FORMATETC* copy = new (std::nothrow) FORMATETC;
    if (copy == NULL)
        return false;
    if (!CopyFormat(*copy, format) || !m_formats.Add(copy)) {
        CoTaskMemFree(copy->ptd);  // our own duplicate, or null
        delete copy;
        return false;
    }
    return true;
}

bool CFormatEtcList::CopyFrom(const CFormatEtcList& other)
{
    // If an Add fails, the list keeps the records copied so far and the call answers false.
    Empty();
    for (int i = 0; i < other.GetSize(); ++i) {
        if (!Add(*other.GetAt(i)))
            return false;
    }
    return true;
}

void CFormatEtcList::Empty()
{
    for (int i = 0; i < m_formats.GetSize(); ++i) {
        FORMATETC* format = GetAt(i);
        CoTaskMemFree(format->ptd);
        delete format;
    }
    m_formats.Empty();
}

}  // namespace SkinUI
