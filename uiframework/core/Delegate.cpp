/*
 * Stores a target object with the raw bytes of its function pointer, zero-padded to a fixed size,
 * so that Equals can compare two delegates byte for byte.
 */
#include "Delegate.h"

namespace SkinUI {

CDelegateBase::CDelegateBase(void* object, const void* function, size_t functionSize)
    : m_object(object), m_functionSize(functionSize)
{
    // Whatever does not fit would make different functions look equal.
    static_assert(sizeof(bool(CDelegateBase::*)(void*)) <= kMaxFunctionSize,
                  "member-function pointers must fit the stored bytes");
    // Zeroing first gives a 4-byte plain function pointer identical trailing bytes, so memcmp over
    // all 16 bytes compares only what was copied.
    memset(m_function, 0, sizeof(m_function));
    memcpy(m_function, function, functionSize < sizeof(m_function) ? functionSize : sizeof(m_function));
}

bool CDelegateBase::Equals(const CDelegateBase& other) const
{
    return m_object == other.m_object && m_functionSize == other.m_functionSize &&
           memcmp(m_function, other.m_function, sizeof(m_function)) == 0;
}

}  // namespace SkinUI
