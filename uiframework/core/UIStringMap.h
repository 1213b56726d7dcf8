#pragma once

#include "UIString.h"

namespace SkinUI {

// h = h * 33 + c over the characters from the last to the first (unsigned 32-bit,
// wrapping); the bucket is h modulo the bucket count.
unsigned int HashKey(const wchar_t* key);

// A string-keyed hash map of untyped pointers. It owns its nodes and their keys,
// never the values. Each bucket is a doubly linked chain whose head a hit may be
// moved to, so keys looked up again and again stay at the front.
class CUIStringMap
{
public:
    explicit CUIStringMap(int bucketCount = 83);
    ~CUIStringMap();

    void Resize(int bucketCount);
    void* Find(const wchar_t* key, bool optimize = true) const;
    bool Insert(const wchar_t* key, void* value);
    void* Set(const wchar_t* key, void* value);
    bool Remove(const wchar_t* key);
    void RemoveAll();

    int GetSize() const { return m_count; }
    int GetBucketCount() const { return m_bucketCount; }
    // Iteration order: buckets from the last to the first, each from its head.
    const wchar_t* GetAt(int position) const;
    const wchar_t* operator[](int position) const { return GetAt(position); }

private:
    struct Node
    {
        CUIString key;
        void* value;
        Node* prev;
        Node* next;
    };

    CUIStringMap(const CUIStringMap&);
    CUIStringMap& operator=(const CUIStringMap&);

    Node** BucketOf(const wchar_t* key) const;
    // The key's node and its bucket, or null (bucket untouched) when absent.
    Node* FindNode(const wchar_t* key, Node*** bucket) const;

    Node** m_buckets;
    int m_bucketCount;
    int m_count;
};

}  // namespace SkinUI
