/*
 * Keeps pairs of key and value in a vector whose reserved capacity is the limit, and sorts them in
 * place by Shell sort.
 */
#include "net/server/sort_list.h"

#include <functional>

namespace {

// An entry moves forward past each neighbour for which `passes` holds of the two keys.
template <typename Passes>
void shellSort(std::vector<SortList::Entry>& entries, Passes passes)
{
    std::size_t gap = 1;
    // With 100 entries the limit is 11, so the gap grows from 1 to 4 and stops before 13. Below 36
    // entries it stays 1, a plain insertion sort.
    while (3 * gap + 1 <= entries.size() / 9)
        gap = 3 * gap + 1;
    for (; gap > 0; gap /= 3) {
        for (std::size_t next = gap; next < entries.size(); ++next) {
            const SortList::Entry entry = entries[next];
            std::size_t place = next;
            for (; place >= gap && passes(entry.key, entries[place - gap].key); place -= gap)
                entries[place] = entries[place - gap];
            entries[place] = entry;
        }
    }
}

} // namespace

SortList sortlist_Create(int capacity)
{
    SortList list;
    list.entries.reserve(capacity);
    return list;
}

void sortlist_Free(SortList& list)
{
    list = {};
}

bool sortlist_Add(SortList& list, int key, int value)
{
    if (list.entries.size() == list.entries.capacity())
        return false;
    list.entries.push_back({key, value});
    return true;
}

void sortlist_Clear(SortList& list)
{
    list.entries.clear();
}

void sortlist_Sort(SortList& list)
{
    // Entries also move past equal keys: values 1 and 2 added under the same key come out as 2, 1.
    shellSort(list.entries, std::less_equal());
}

void sortlist_SortDescending(SortList& list)
{
    shellSort(list.entries, std::greater());
}
