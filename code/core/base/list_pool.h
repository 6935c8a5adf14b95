#pragma once

// Doubly linked lists whose nodes come from the second heap and are kept for reuse once unlinked, so that a list in
// steady use allocates nothing. A node type derives from ListNode:
//
//     struct Marker : ListNode<Marker> { FixedVec3 position; };
//     ListPool<Marker> markers;

#include "core/base/memory.h"

#include <new>

template <typename Node>
struct ListNode {
    Node* previous = nullptr;
    Node* next = nullptr;
};

// Links nodes that live elsewhere.
template <typename Node>
struct ListQueue {
    Node* head = nullptr;
    Node* tail = nullptr;
};

template <typename Node>
struct ListPool : ListQueue<Node> {
    Node* spare = nullptr;
};

template <typename Node>
void list_Init(ListPool<Node>& pool)
{
    pool = {};
}

template <typename Node>
bool list_IsEmpty(const ListQueue<Node>& list)
{
    return !list.head;
}

// Links a node before another, or at the tail when that is null.
template <typename Node>
void list_Link(ListQueue<Node>& list, Node* node, std::type_identity_t<Node>* before)
{
    node->next = before;
    node->previous = before ? before->previous : list.tail;
    (node->previous ? node->previous->next : list.head) = node;
    (before ? before->previous : list.tail) = node;
}

template <typename Node>
void list_Detach(ListQueue<Node>& list, Node* node)
{
    (node->previous ? node->previous->next : list.head) = node->next;
    (node->next ? node->next->previous : list.tail) = node->previous;
}

// A new default-valued node before the given one, or at the tail for null. Null when the heap is full.
template <typename Node>
Node* list_InsertBefore(ListPool<Node>& pool, std::type_identity_t<Node>* before)
{
    static_assert(std::is_trivially_destructible_v<Node>, "nodes are reused without being destroyed");
    void* memory = pool.spare;
    if (memory)
        pool.spare = pool.spare->next;
    else
        memory = mem_GetMemHeap2(sizeof(Node));
    if (!memory)
        return nullptr;
    Node* node = new (memory) Node();
    list_Link(pool, node, before);
    return node;
}

template <typename Node>
Node* list_AllocHead(ListPool<Node>& pool)
{
    return list_InsertBefore(pool, pool.head);
}

template <typename Node>
Node* list_AllocTail(ListPool<Node>& pool)
{
    return list_InsertBefore(pool, nullptr);
}

// Returns the node that followed, so that a walk can go on.
template <typename Node>
Node* list_Unlink(ListPool<Node>& pool, std::type_identity_t<Node>* node)
{
    if (!node)
        return nullptr;
    Node* follower = node->next;
    list_Detach(pool, node);
    node->next = pool.spare;
    pool.spare = node;
    return follower;
}

// Gives every node back to the heap and leaves the pool empty.
template <typename Node>
void list_FreeAll(ListPool<Node>& pool)
{
    for (Node* node : {pool.head, pool.spare}) {
        while (node) {
            Node* follower = node->next;
            mem_FreeMemHeap2(node);
            node = follower;
        }
    }
    pool = {};
}

template <typename Node>
void list_QueuePush(ListQueue<Node>& queue, Node* node)
{
    list_Link(queue, node, nullptr);
}

template <typename Node>
Node* list_QueuePop(ListQueue<Node>& queue)
{
    Node* node = queue.head;
    if (node)
        list_Detach(queue, node);
    return node;
}
