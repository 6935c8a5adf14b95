#pragma once

// The command map's tabs about people: who plays, whom to hear from, what each plans, and the request for weapons.

struct Screen2D;

void cmap_DrawPlayersTab(const Screen2D& screen);
void cmap_DrawTeamTab(const Screen2D& screen);
void cmap_DrawPlansTab(const Screen2D& screen);

void cmap_TakeWeaponChoices();
void cmap_DrawMissionTab(const Screen2D& screen);
