// The few compiler-specific forms the search code needs, spelled once for GCC and Clang
// (what this project builds with) and once for Microsoft's compiler.
#pragma once

#if defined(_MSC_VER) && !defined(__clang__)

#include <intrin.h>
#include <xmmintrin.h>

// Microsoft's compiler emits SSE2 intrinsics for any target; whether the processor runs
// them is asked at run time.
#define SEARCH_TARGET_SSE2
// Its printf checks need no attribute.
#define SEARCH_PRINTF_FORMAT(formatIndex, firstArgument)

// The index of the lowest set bit; the value must not be 0.
inline unsigned LowestSetBit(unsigned value)
{
    unsigned long index;
    _BitScanForward(&index, value);
    return static_cast<unsigned>(index);
}

// The index of the highest set bit; the value must not be 0.
inline unsigned HighestSetBit(unsigned value)
{
    unsigned long index;
    _BitScanReverse(&index, value);
    return static_cast<unsigned>(index);
}

// A hint that the memory is read soon; never faults.
inline void PrefetchForRead(const void* address)
{
    _mm_prefetch(static_cast<const char*>(address), _MM_HINT_T0);
}

inline bool CpuHasSse2()
{
#if defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
    return true;
#else
    int registers[4];
    __cpuid(registers, 1);
    return (registers[3] & (1 << 26)) != 0;
#endif
}

#else

// The function alone is compiled for SSE2, so the program still starts on a processor
// without it and takes the plain path there.
#define SEARCH_TARGET_SSE2 __attribute__((target("sse2")))
// Formats follow the msvcrt rules with mingw-w64 (DebugTrace formats through msvcrt).
#if defined(__MINGW32__)
#define SEARCH_PRINTF_FORMAT(formatIndex, firstArgument) \
    __attribute__((format(ms_printf, formatIndex, firstArgument)))
#else
#define SEARCH_PRINTF_FORMAT(formatIndex, firstArgument) \
    __attribute__((format(printf, formatIndex, firstArgument)))
#endif

inline unsigned LowestSetBit(unsigned value)
{
    return static_cast<unsigned>(__builtin_ctz(value));
}

inline unsigned HighestSetBit(unsigned value)
{
    return 31u - static_cast<unsigned>(__builtin_clz(value));
}

inline void PrefetchForRead(const void* address)
{
    __builtin_prefetch(address);
}

inline bool CpuHasSse2()
{
    return __builtin_cpu_supports("sse2");
}

#endif
