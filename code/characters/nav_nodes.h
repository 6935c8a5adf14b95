#pragma once

// The nodes along which soldiers find their way.

struct WorldObject;

void ainav_ReleaseNodes(WorldObject& character);
