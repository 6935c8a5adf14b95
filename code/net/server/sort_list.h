#pragma once

// A list of numbers to be put in the order of their keys. It allocates only when it is created.

#include <vector>

struct SortList {
    struct Entry {
        int key = 0;
        int value = 0;
    };
    std::vector<Entry> entries;
};

SortList sortlist_Create(int capacity);
void sortlist_Free(SortList& list);

// False when the list is full.
bool sortlist_Add(SortList& list, int key, int value);
void sortlist_Clear(SortList& list);

void sortlist_Sort(SortList& list);
void sortlist_SortDescending(SortList& list);
