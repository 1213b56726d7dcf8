// Holding COM interface pointers: released when they go out of scope, so every early return
// of a chain of COM calls gives back what it took.
#pragma once

#include <objbase.h>

template <typename T>
class ComRef
{
public:
    ComRef() : m_pointer(NULL) {}
    ~ComRef()
    {
        if (m_pointer != NULL)
            m_pointer->Release();
    }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;

    T* operator->() const { return m_pointer; }
    T* Get() const { return m_pointer; }
    // For the out parameter of a call that hands over a new reference.
    T** Out() { return &m_pointer; }
    void** OutVoid() { return reinterpret_cast<void**>(&m_pointer); }

private:
    T* m_pointer;
};
