#pragma once

// The character classes.

void charattr_Load();

// The id of the item that a class's players are, which is its attribute 14; 0 when it has none.
int charattr_GetItemId(int characterClass);

void player_EnableClassSkins();
