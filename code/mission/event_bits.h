#pragma once

// What has happened in the mission so far, for its triggers to test.

#include <cstdint>

void trig_MarkGroupSawGroup(int group, int otherGroup);
void trig_MarkGroupSawObject(int group, int otherId);
void trig_MarkObjectSawGroup(int id, int otherGroup);
void trig_MarkObjectSawObject(int id, int otherId);
void trig_MarkGroupTargetedGroup(int group, int otherGroup);
void trig_MarkGroupTargetedObject(int group, int otherId);
void trig_MarkObjectTargetedGroup(int id, int otherGroup);
void trig_MarkObjectTargetedObject(int id, int otherId);
void trig_MarkGroupWaypoint(int group, int route, int node);
void trig_MarkObjectWaypoint(int id, int route, int node);

// Bit n stands for condition n, counted from 1.
void trig_GetWinLoseMasks(std::uint32_t& won, std::uint32_t& lost);
