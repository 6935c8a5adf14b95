#pragma once

// The help screen, which lists the bound commands a category at a time.

#include <string>
#include <vector>

struct HelpEntry {
    std::string name;
    std::string binding;
    std::string text;
};

struct HelpPageText {
    std::string title;
    std::string pageNumber;
    std::vector<HelpEntry> entries;
};

void help_BuildPages();

// Lays out the texts of the current page.
void help_DrawPage();
const HelpPageText& help_GetPageText();

// Wraps at both ends.
void help_ChangePage(bool down);

// Draws the screen while it is switched on.
void help_DrawFrame();

// Call after changing bindings: rebuilds the sorted table and the help pages.
void cmd_InitTable();
