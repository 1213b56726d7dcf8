/*
 * Declares an IEnumUnknown over at most one object, the hosted control, with its own reference
 * count. The destructor is private, so Release reaching zero is the only way an instance ends.
 */
#pragma once

// The container's enumeration of its objects: the one hosted object.

#include <windows.h>
#include <objbase.h>

namespace SkinUI {

class CActiveXEnum final : public IEnumUnknown
{
public:
    explicit CActiveXEnum(IUnknown* object);

    STDMETHOD(QueryInterface)(REFIID iid, void** object) override;
    STDMETHOD_(ULONG, AddRef)() override;
    STDMETHOD_(ULONG, Release)() override;

    STDMETHOD(Next)(ULONG count, IUnknown** objects, ULONG* fetched) override;
    STDMETHOD(Skip)(ULONG count) override;
    STDMETHOD(Reset)() override;
    STDMETHOD(Clone)(IEnumUnknown** copy) override;

private:
    ~CActiveXEnum();

    ULONG m_position;
    LONG m_refCount;
    IUnknown* m_object;
};

}  // namespace SkinUI
