#pragma once

// The HUD's weapon group: the count of rounds with the weapon's plate and name, and the three displays that light up
// when they change and then fade, which are the clip, the stance and the icons of the carried weapons.

void hud_DrawWeaponGroup();
void hud_ResetWeaponDisplays();

// From 255 just after a change down to 0. It is also 0 in the pump of the change itself.
int hud_Fade(int pumpsSinceChange, int fadePumps);
