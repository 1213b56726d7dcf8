/*
 * A chained hash table from text keys to untyped values it does not own. Each bucket holds a
 * doubly linked list of nodes; new nodes go to the head, and a Find asked to optimize moves the
 * hit to the head. Lookups, inserts and removals all locate entries through FindNode and BucketOf,
 * so they share one hash and bucket choice. Resize deletes every entry before remaking the
 * buckets, so entries do not survive it.
 */
#include "UIStringMap.h"

#include <stdlib.h>
#include <wchar.h>

namespace SkinUI {

unsigned int HashKey(const wchar_t* key)
{
    unsigned int hash = 0;
    // Characters are folded from last to first and wrap mod 2^32: for "ab", 0*33 + 98 = 98, then
    // 98*33 + 97 = 3331.
    for (size_t i = wcslen(key); i > 0; --i)
        hash = hash * 33u + (unsigned int)key[i - 1];
    return hash;
}

CUIStringMap::CUIStringMap(int bucketCount) : m_buckets(NULL), m_bucketCount(0), m_count(0)
{
    Resize(bucketCount < 16 ? 16 : bucketCount);
}

CUIStringMap::~CUIStringMap()
{
    RemoveAll();
    free(m_buckets);
}

void CUIStringMap::RemoveAll()
{
    for (int i = 0; i < m_bucketCount; ++i) {
        Node* node = m_buckets[i];
        while (node != NULL) {
            Node* next = node->next;
            delete node;
            node = next;
        }
        m_buckets[i] = NULL;
    }
    m_count = 0;
}

void CUIStringMap::Resize(int bucketCount)
{
    RemoveAll();
    free(m_buckets);
    m_buckets = NULL;
    m_bucketCount = 0;
    if (bucketCount > 0) {
        m_buckets = (Node**)calloc((size_t)bucketCount, sizeof(Node*));
        if (m_buckets != NULL)
            m_bucketCount = bucketCount;
    }
}

CUIStringMap::Node** CUIStringMap::BucketOf(const wchar_t* key) const
{
    return &m_buckets[HashKey(key) % (unsigned int)m_bucketCount];
}

CUIStringMap::Node* CUIStringMap::FindNode(const wchar_t* key, Node*** bucket) const
{
    // On this early return the bucket out-parameter is left unset, so callers must not read it
    // after a null result.
    if (m_bucketCount == 0 || m_count == 0 || key == NULL)
        return NULL;
    *bucket = BucketOf(key);
    for (Node* node = **bucket; node != NULL; node = node->next) {
        if (node->key == key)
            return node;
    }
    return NULL;
}

void* CUIStringMap::Find(const wchar_t* key, bool optimize) const
{
    Node** bucket = NULL;
    Node* node = FindNode(key, &bucket);
    if (node == NULL)
        return NULL;
    // Only a node that is not at the head has a prev, so the unlink below can use node->prev
    // without a check.
    if (optimize && node != *bucket) {
        node->prev->next = node->next;
        if (node->next != NULL)
            node->next->prev = node->prev;
        node->prev = NULL;
        node->next = *bucket;
        (*bucket)->prev = node;
        *bucket = node;
    }
    return node->value;
}

bool CUIStringMap::Insert(const wchar_t* key, void* value)
{
    if (m_bucketCount == 0 || key == NULL)
        return false;
    if (Find(key, true) != NULL)
        return false;
    Node** bucket = BucketOf(key);
    Node* node = new Node;
    node->key = key;
    node->value = value;
    node->prev = NULL;
    node->next = *bucket;
    if (*bucket != NULL)
        (*bucket)->prev = node;
    *bucket = node;
    ++m_count;
    return true;
}

void* CUIStringMap::Set(const wchar_t* key, void* value)
{
    if (m_bucketCount == 0 || key == NULL)
        return value;
    Node** bucket = NULL;
    Node* node = FindNode(key, &bucket);
    if (node != NULL) {
        void* old = node->value;
        node->value = value;
        return old;
    }
    // A new key answers NULL, the same answer as replacing a NULL value.
    Insert(key, value);
    return NULL;
}

bool CUIStringMap::Remove(const wchar_t* key)
{
    Node** bucket = NULL;
    Node* node = FindNode(key, &bucket);
    if (node == NULL)
        return false;
    if (node->prev != NULL)
        node->prev->next = node->next;
    else
        *bucket = node->next;
    if (node->next != NULL)
        node->next->prev = node->prev;
    delete node;
    --m_count;
    return true;
}

const wchar_t* CUIStringMap::GetAt(int position) const
{
    if (position < 0)
        return NULL;
    int seen = 0;
    // Each call rescans from the last bucket, so visiting every position costs quadratic time, and
    // the order shifts after inserts and optimized finds.
    for (int i = m_bucketCount - 1; i >= 0; --i) {
        for (Node* node = m_buckets[i]; node != NULL; node = node->next) {
            if (seen == position)
                return node->key.GetData();
            ++seen;
        }
    }
    return NULL;
}

}  // namespace SkinUI
