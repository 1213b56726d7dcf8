#pragma once

#include <stddef.h>
#include <string.h>

namespace SkinUI {

// A target object bound to a function taking one untyped argument and returning a
// boolean. Two delegates are equal when both the object and the function are: the
// function is kept as its raw bytes, since a member-function pointer is wider than a
// data pointer (8 bytes on i686 GCC: address and this-adjustment) and equality must
// compare all of it.
class CDelegateBase
{
public:
    enum {
        kMaxFunctionSize = 16
    };

    CDelegateBase(void* object, const void* function, size_t functionSize);
    virtual ~CDelegateBase() {}
    // A new heap copy of the same concrete delegate.
    virtual CDelegateBase* Copy() const = 0;
    virtual bool Invoke(void* param) = 0;

    bool Equals(const CDelegateBase& other) const;
    bool operator()(void* param) { return Invoke(param); }

protected:
    void* GetTarget() const { return m_object; }

private:
    void* m_object;
    unsigned char m_function[kMaxFunctionSize];
    size_t m_functionSize;
};

// A plain function.
class CDelegateStatic : public CDelegateBase
{
public:
    typedef bool (*Function)(void* param);

    explicit CDelegateStatic(Function function) : CDelegateBase(NULL, &function, sizeof(function)), m_function(function)
    {
    }
    CDelegateBase* Copy() const override { return new CDelegateStatic(*this); }
    bool Invoke(void* param) override { return m_function(param); }

private:
    Function m_function;
};

// A member function of T called on an object of O (O derives from T or is T).
template <class O, class T>
class CDelegate : public CDelegateBase
{
public:
    typedef bool (T::*Function)(void* param);

    CDelegate(O* object, Function function) : CDelegateBase(object, &function, sizeof(function)), m_function(function)
    {
    }
    CDelegateBase* Copy() const override { return new CDelegate(*this); }
    bool Invoke(void* param) override
    {
        O* object = static_cast<O*>(GetTarget());
        return (object->*m_function)(param);
    }

private:
    Function m_function;
};

template <class O, class T>
CDelegate<O, T> MakeDelegate(O* object, bool (T::*function)(void*))
{
    return CDelegate<O, T>(object, function);
}

inline CDelegateStatic MakeDelegate(bool (*function)(void*))
{
    return CDelegateStatic(function);
}

}  // namespace SkinUI
