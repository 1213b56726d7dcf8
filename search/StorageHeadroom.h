// The size an index vector is given when it is trimmed or grows past its room.
#pragma once

#include <cstddef>

// 1/32 spare absorbs a long run of journal changes before the vector has to grow again,
// where doubling could leave half of it unused.
inline size_t WithHeadroom(size_t size)
{
    return size + size / 32 + 64;
}
