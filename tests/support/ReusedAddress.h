#pragma once

// Controls made in one fixed block of memory, so that a control made after another was
// deleted takes the deleted one's address, as the heap often does without its checks
// (under Wine's heap checks a freed block is not handed out again at once, so a test
// could not see what an address taken again does). One such control lives at a time.

#include <cstddef>
#include <cstring>
#include <new>

namespace SkinTest {

class ReusedAddress
{
public:
    static void* Take(std::size_t size)
    {
        if (taken() || size > kSize)
            throw std::bad_alloc();
        taken() = true;
        return storage();
    }
    static void Give(void* block)
    {
        if (block == storage()) {
            // What a freed block holds under the heap checks, so a read of the old object faults.
            std::memset(storage(), 0xFE, kSize);
            taken() = false;
        }
    }
    static void* Address() { return storage(); }
    static bool IsTaken() { return taken(); }

private:
    static const std::size_t kSize = 16384;
    static unsigned char* storage()
    {
        alignas(16) static unsigned char block[kSize];
        return block;
    }
    static bool& taken()
    {
        static bool flag = false;
        return flag;
    }
};

// A control of class Control made in the reused block.
template <class Control>
class AtReusedAddress : public Control
{
public:
    static void* operator new(std::size_t size) { return ReusedAddress::Take(size); }
    static void operator delete(void* block) { ReusedAddress::Give(block); }
};

}  // namespace SkinTest
