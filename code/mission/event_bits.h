#pragma once

// What has happened in the mission so far, for its triggers to test.

void trig_MarkGroupSawGroup(int group, int otherGroup);
void trig_MarkGroupSawObject(int group, int otherId);
void trig_MarkObjectSawGroup(int id, int otherGroup);
void trig_MarkObjectSawObject(int id, int otherId);
void trig_MarkGroupTargetedGroup(int group, int otherGroup);
void trig_MarkGroupTargetedObject(int group, int otherId);
void trig_MarkObjectTargetedGroup(int id, int otherGroup);
void trig_MarkObjectTargetedObject(int id, int otherId);
