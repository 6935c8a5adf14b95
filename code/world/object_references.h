#pragma once

// The ties that other objects, rounds in flight and the local player hold to an object. An object that leaves the
// world takes them with it, or its slot, once filled again, would pass for what it was to whoever still held it.

struct WorldObject;

// Called while the object's record is still whole.
void obj_DropReferencesTo(WorldObject& doomed);
