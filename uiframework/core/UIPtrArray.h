#pragma once

namespace SkinUI {

// A growable array of untyped pointers that it does not own. It always keeps a
// spare slot after an insertion (capacity doubles, 11 on first growth).
class CUIPtrArray
{
public:
    explicit CUIPtrArray(int preallocSize = 0);
    CUIPtrArray(const CUIPtrArray& other);
    CUIPtrArray& operator=(const CUIPtrArray& other);
    ~CUIPtrArray();

    bool Add(void* item);
    bool InsertAt(int index, void* item);
    bool Remove(int index);
    bool SetAt(int index, void* item);
    void* GetAt(int index) const;
    void* operator[](int index) const { return m_items[index]; }
    int Find(void* item) const;

    bool IsEmpty() const { return m_count == 0; }
    int GetSize() const { return m_count; }
    int GetCapacity() const { return m_capacity; }
    void** GetData() const { return m_items; }

    void Empty();
    void Resize(int size);

private:
    bool GrowForOneMore();

    void** m_items;
    int m_count;
    int m_capacity;
};

}  // namespace SkinUI
