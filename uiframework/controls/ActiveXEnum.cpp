// Enumeration over the hosted object, as IOleContainer::EnumObjects hands it out.
#include "ActiveXEnum.h"

namespace SkinUI {

// Takes its own reference on the object. A null object makes an enumerator that hands out nothing.
CActiveXEnum::CActiveXEnum(IUnknown* object) : m_position(0), m_refCount(1), m_object(object)
{
    if (m_object != NULL)
        m_object->AddRef();
}

CActiveXEnum::~CActiveXEnum()
{
    if (m_object != NULL)
        m_object->Release();
}

STDMETHODIMP CActiveXEnum::QueryInterface(REFIID iid, void** object)
{
    if (object == NULL)
        return E_POINTER;
    *object = NULL;
    if (iid == IID_IUnknown || iid == IID_IEnumUnknown) {
        *object = static_cast<IEnumUnknown*>(this);
        AddRef();
        return S_OK;
    }
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CActiveXEnum::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&m_refCount));
}

STDMETHODIMP_(ULONG) CActiveXEnum::Release()
{
    const LONG count = InterlockedDecrement(&m_refCount);
    if (count == 0)
        delete this;
    return static_cast<ULONG>(count);
}

STDMETHODIMP CActiveXEnum::Next(ULONG count, IUnknown** objects, ULONG* fetched)
{
    if (fetched != NULL)
        *fetched = 0;
    if (objects == NULL)
        return E_POINTER;
    // Only a request for one element may leave the fetched count out.
    if (fetched == NULL && count != 1)
        return E_INVALIDARG;
    // At most one element exists. For example, count 3 on a fresh enumerator hands out the object
    // with a new reference, sets *fetched to 1 and returns S_FALSE; a second call hands out
    // nothing until Reset.
    const ULONG total = m_object != NULL ? 1 : 0;
    ULONG handed = 0;
    while (handed < count && m_position < total) {
        objects[handed] = m_object;
        m_object->AddRef();
        ++handed;
        ++m_position;
    }
    if (fetched != NULL)
        *fetched = handed;
    return handed == count ? S_OK : S_FALSE;
}

STDMETHODIMP CActiveXEnum::Skip(ULONG count)
{
    // Any position at or past total makes Next hand out nothing until Reset.
    m_position += count;
    return S_OK;
}

STDMETHODIMP CActiveXEnum::Reset()
{
    m_position = 0;
    return S_OK;
}

STDMETHODIMP CActiveXEnum::Clone(IEnumUnknown** copy)
{
    if (copy != NULL)
        *copy = NULL;
    return E_NOTIMPL;
}

}  // namespace SkinUI
