#pragma once

// The command map's last tab: the mission's briefing beside the settings of a multiplayer game.

#include <string>
#include <string_view>

struct Screen2D;

// Built when the tab is entered. Each line ends in a carriage return.
void cmap_BuildSettingsText();
std::string_view cmap_SettingsText();

void cmap_DrawSettingsTab(const Screen2D& screen);

// Puts names in place of "{PLAYER}" and "{TEAMMATE}", and drops any other word in braces.
std::string cmap_ExpandBriefing(std::string_view text);
