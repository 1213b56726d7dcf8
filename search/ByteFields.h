// Fixed-width fields at byte offsets of packed little-endian data (journal controls, cache
// files). memcpy, because the offsets need not be aligned for the field's type.
#pragma once

#include <cstddef>
#include <cstring>

template <typename Value>
Value ReadField(const unsigned char* bytes, size_t offset)
{
    Value value;
    memcpy(&value, bytes + offset, sizeof(value));
    return value;
}

template <typename Value>
void WriteField(unsigned char* bytes, size_t offset, Value value)
{
    memcpy(bytes + offset, &value, sizeof(value));
}
