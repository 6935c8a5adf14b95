#pragma once

// What the reader of "items.def" needs of the item table and nobody else should.

// Drops every record; no object may still point at one.
void item_ResetTable();
