/*
 * Defines the IUnknown methods once and instantiates them for the four drag-and-drop interfaces,
 * so each COM object class only derives from CUnknownImpl. QueryInterface hands out a counted
 * pointer. Release deletes the object only under the kFreedByLastRelease lifetime.
 */
#include "UnknownImpl.h"

namespace SkinUI {

template <class Interface, const IID* InterfaceId>
STDMETHODIMP CUnknownImpl<Interface, InterfaceId>::QueryInterface(REFIID iid, void** object)
{
    if (object == NULL)
        return E_POINTER;
    // Both identities return the same Interface pointer, and the AddRef counts the caller's new
    // reference.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, *InterfaceId)) {
        *object = static_cast<Interface*>(this);
        AddRef();
        return S_OK;
    }
    *object = NULL;
    return E_NOINTERFACE;
}

template <class Interface, const IID* InterfaceId>
STDMETHODIMP_(ULONG)
CUnknownImpl<Interface, InterfaceId>::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&m_refCount));
}

template <class Interface, const IID* InterfaceId>
STDMETHODIMP_(ULONG)
CUnknownImpl<Interface, InterfaceId>::Release()
{
    LONG count = InterlockedDecrement(&m_refCount);
    if (count == 0 && m_lifetime == kFreedByLastRelease)
        delete this;
    return static_cast<ULONG>(count);
}

template class CUnknownImpl<IDropTarget, &IID_IDropTarget>;
template class CUnknownImpl<IDataObject, &IID_IDataObject>;
template class CUnknownImpl<IEnumFORMATETC, &IID_IEnumFORMATETC>;
template class CUnknownImpl<IDropSource, &IID_IDropSource>;

}  // namespace SkinUI
