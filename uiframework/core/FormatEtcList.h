#pragma once

#include <windows.h>
#include <ole2.h>

#include "UIPtrArray.h"

namespace SkinUI {

// An owned list of FORMATETC records. A record's target device is a CoTaskMem block that
// whoever holds the record frees, so every copy in or out duplicates it.
class CFormatEtcList
{
public:
    CFormatEtcList() {}
    ~CFormatEtcList() { Empty(); }

    bool Add(const FORMATETC& format);
    bool CopyFrom(const CFormatEtcList& other);
    void Empty();
    int GetSize() const { return m_formats.GetSize(); }
    FORMATETC* GetAt(int index) const { return static_cast<FORMATETC*>(m_formats.GetAt(index)); }

    // Copies a record for a caller who will free its target device with CoTaskMemFree.
    static bool CopyFormat(FORMATETC& to, const FORMATETC& from);

private:
    CFormatEtcList(const CFormatEtcList&);
    CFormatEtcList& operator=(const CFormatEtcList&);

    CUIPtrArray m_formats;
};

}  // namespace SkinUI
