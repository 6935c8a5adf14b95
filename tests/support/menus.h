#pragma once

// Working the menus in a scenario. The button must be on a window that is shown.

#include <string_view>

class Scenario;

void pointAtButton(Scenario& game, std::string_view buttonName);
void clickButton(Scenario& game, std::string_view buttonName);

// As the history spells it: the first screen is "startup".
std::string_view shownScreen();
