// Byte loops for the search's hot paths, compiled inline. Names are short (about 20 bytes),
// so a call to the C library costs more than the loop itself; and under Wine, msvcrt's
// strlen, memchr and strncmp are plain byte loops behind that call, and its memcpy aligns
// with single string instructions, which cost more than a short copy itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include <emmintrin.h>

#include "CompilerSupport.h"

// Copies `length` bytes, eight at a time (fixed-size copies compile to plain moves).
inline void CopyBytes(char* target, const char* source, size_t length)
{
    for (; length >= 8; length -= 8, target += 8, source += 8) {
        uint64_t chunk;
        std::memcpy(&chunk, source, 8);
        std::memcpy(target, &chunk, 8);
    }
    for (; length != 0; --length)
        *target++ = *source++;
}

// Bytes before the text's NUL, sixteen at a time. The loads are aligned, so none crosses into
// a page the text does not reach; bytes before the text in its first block are masked off.
inline size_t TextLength(const char* text)
{
    const uintptr_t offset = reinterpret_cast<uintptr_t>(text) & 15;
    const char* block = text - offset;
    const __m128i zero = _mm_setzero_si128();
    unsigned nuls = static_cast<unsigned>(_mm_movemask_epi8(
                        _mm_cmpeq_epi8(_mm_load_si128(reinterpret_cast<const __m128i*>(block)), zero))) >>
                    offset;
    if (nuls != 0)
        return static_cast<size_t>(LowestSetBit(nuls));
    for (;;) {
        block += 16;
        nuls = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_load_si128(reinterpret_cast<const __m128i*>(block)), zero)));
        if (nuls != 0)
            return static_cast<size_t>(block + LowestSetBit(nuls) - text);
    }
}

// The first NUL in [text, end), or `end` when there is none.
inline const char* FindNul(const char* text, const char* end)
{
    while (text != end && *text != '\0')
        ++text;
    return text;
}

// True when the first `length` bytes of both texts are equal; stops at the first difference,
// so a NUL in either ends it there (the callers' other text holds none).
inline bool SameBytes(const char* left, const char* right, size_t length)
{
    for (size_t index = 0; index < length; ++index) {
        if (left[index] != right[index])
            return false;
    }
    return true;
}
