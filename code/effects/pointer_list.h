#pragma once

// The list in which the particle manager keeps all its collections. It owns its values, which never move, and it may
// grow while it is being walked.

#include <algorithm>
#include <list>
#include <memory>

template <typename T>
using PtclList = std::list<std::unique_ptr<T>>;

// A place in a list; end() stands for none.
template <typename T>
using PtclListNode = typename PtclList<T>::iterator;

template <typename T>
T& ptcllist_InsertBefore(PtclList<T>& list, std::unique_ptr<T> value, PtclListNode<T> node)
{
    return **list.insert(node, std::move(value));
}

template <typename T>
T& ptcllist_Append(PtclList<T>& list, std::unique_ptr<T> value)
{
    return ptcllist_InsertBefore(list, std::move(value), list.end());
}

// Hands the value to the caller.
template <typename T>
std::unique_ptr<T> ptcllist_Remove(PtclList<T>& list, PtclListNode<T> node)
{
    std::unique_ptr<T> value = std::move(*node);
    list.erase(node);
    return value;
}

template <typename T>
void ptcllist_Clear(PtclList<T>& list)
{
    list.clear();
}

template <typename T>
int ptcllist_Count(const PtclList<T>& list)
{
    return int(list.size());
}

// Null beyond the end.
template <typename T>
T* ptcllist_GetAt(const PtclList<T>& list, int index)
{
    return index >= 0 && index < ptcllist_Count(list) ? std::next(list.begin(), index)->get() : nullptr;
}

template <typename T>
PtclListNode<T> ptcllist_Find(PtclList<T>& list, const T* value)
{
    return std::find_if(list.begin(), list.end(), [value](const auto& held) { return held.get() == value; });
}
