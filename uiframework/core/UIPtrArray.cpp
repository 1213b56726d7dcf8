/*
 * Keeps a malloc'd block of pointers whose count and capacity only GrowForOneMore raises, for Add
 * and InsertAt, doubling the block when the count reaches capacity. Remove and SetAt work in place
 * and never shrink the block; Empty and Resize free it and start over. The items themselves are
 * never freed, and a copy is rebuilt by appending each pointer in turn.
 */
#include "UIPtrArray.h"

#include <stdlib.h>
#include <string.h>

namespace SkinUI {

CUIPtrArray::CUIPtrArray(int preallocSize) : m_items(NULL), m_count(0), m_capacity(0)
{
    // A failed preallocation still yields a usable array, just with capacity 0.
    if (preallocSize > 0) {
        m_items = (void**)malloc((size_t)preallocSize * sizeof(void*));
        if (m_items != NULL)
            m_capacity = preallocSize;
    }
}

CUIPtrArray::CUIPtrArray(const CUIPtrArray& other) : m_items(NULL), m_count(0), m_capacity(0)
{
    *this = other;
}

CUIPtrArray& CUIPtrArray::operator=(const CUIPtrArray& other)
{
    if (this != &other) {
        Empty();
        for (int i = 0; i < other.m_count; ++i)
            Add(other.m_items[i]);
    }
    return *this;
}

CUIPtrArray::~CUIPtrArray()
{
    free(m_items);
}

// Raises the count by one; the caller fills the new last slot. On failure the
// array is left exactly as it was.
bool CUIPtrArray::GrowForOneMore()
{
    ++m_count;
    // Growth happens when the raised count reaches capacity, so a slot stays spare: at capacity 11
    // the eleventh Add doubles it to 22.
    if (m_count >= m_capacity) {
        const int capacity = m_capacity == 0 ? 11 : m_capacity * 2;
        void** items = (void**)realloc(m_items, (size_t)capacity * sizeof(void*));
        if (items == NULL) {
            // realloc left the old block intact, so undoing the count restores the array.
            --m_count;
            return false;
        }
        m_items = items;
        m_capacity = capacity;
    }
    return true;
}

bool CUIPtrArray::Add(void* item)
{
    if (!GrowForOneMore())
        return false;
    m_items[m_count - 1] = item;
    return true;
}

bool CUIPtrArray::InsertAt(int index, void* item)
{
    if (index == m_count)
        return Add(item);
    if (index < 0 || index > m_count)
        return false;
    if (!GrowForOneMore())
        return false;
    // m_count is already the new count, so m_count - 1 - index items shift up: count 3, insert at
    // 1 gives count 4 and moves 2.
    memmove(&m_items[index + 1], &m_items[index], (size_t)(m_count - 1 - index) * sizeof(void*));
    m_items[index] = item;
    return true;
}

bool CUIPtrArray::Remove(int index)
{
    if (index < 0 || index >= m_count)
        return false;
    --m_count;
    memmove(&m_items[index], &m_items[index + 1], (size_t)(m_count - index) * sizeof(void*));
    return true;
}

bool CUIPtrArray::SetAt(int index, void* item)
{
    if (index < 0 || index >= m_count)
        return false;
    m_items[index] = item;
    return true;
}

void* CUIPtrArray::GetAt(int index) const
{
    if (index < 0 || index >= m_count)
        return NULL;
    return m_items[index];
}

int CUIPtrArray::Find(void* item) const
{
    for (int i = 0; i < m_count; ++i) {
        if (m_items[i] == item)
            return i;
    }
    return -1;
}

void CUIPtrArray::Empty()
{
    free(m_items);
    m_items = NULL;
    m_count = 0;
    m_capacity = 0;
}

void CUIPtrArray::Resize(int size)
{
    Empty();
    if (size <= 0)
        return;
    m_items = (void**)calloc((size_t)size, sizeof(void*));
    if (m_items != NULL) {
        m_count = size;
        m_capacity = size;
    }
}

}  // namespace SkinUI
