#pragma once

// The one list that the screens of saved games, missions and sessions fill in turn, and show a few rows of at a time.

#include "core/base/fixed_text.h"
#include "world/session.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr std::size_t kMaxMenuListRows = 128;
constexpr int kMenuListButtons = 10;
constexpr int kNoMenuListRow = -1;

struct MenuListRow {
    FixedText<260> text; // A file name, or the name of a session's game type
    FixedText<256> name; // Shown when there is no title
    std::string title;

    // Missions.
    int campaign = 0;
    int mission = 0;
    std::string briefing;
    int value = 0;

    // Saved games.
    bool selected = false;
    std::int64_t time = 0;

    // Sessions.
    int sessionIndex = 0;
    GameType gameType = GameType::Deathmatch;
};

struct MenuList {
    std::vector<MenuListRow> rows;
    int top = 0;
    int selection = kNoMenuListRow;
    FixedText<32> scrollbarName;

    int count() const { return int(rows.size()); }

    // Null for a row that does not exist.
    MenuListRow* row(int index) { return index >= 0 && index < count() ? &rows[std::size_t(index)] : nullptr; }
};

extern MenuList frontend_List;

// Gives the buttons named by the base name and 0, 1, 2 ... the titles and the numbers of the rows from the top one on.
void frontend_FillListButtons(std::string_view baseName, int buttons = kMenuListButtons);
