#pragma once

#include <windows.h>
#include <ole2.h>

namespace SkinUI {

// IUnknown for the framework's own COM objects: they answer for IUnknown and their one
// interface, count references from 0 (the creator takes the first), and free themselves
// through their virtual destructor at the last Release, unless they live inside another
// object (the paint manager is a drop target), whose lifetime that object decides.
// Instantiated in UnknownImpl.cpp for the drag-and-drop interfaces.
template <class Interface, const IID* InterfaceId>
class CUnknownImpl : public Interface
{
public:
    enum Lifetime {
        kFreedByLastRelease,
        kMemberOfOwner
    };

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    virtual ~CUnknownImpl() {}

protected:
    explicit CUnknownImpl(Lifetime lifetime = kFreedByLastRelease) : m_refCount(0), m_lifetime(lifetime) {}

private:
    CUnknownImpl(const CUnknownImpl&);
    CUnknownImpl& operator=(const CUnknownImpl&);

    LONG m_refCount;
    Lifetime m_lifetime;
};

}  // namespace SkinUI
