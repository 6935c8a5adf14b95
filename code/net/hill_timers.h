#pragma once

// King of the hill. The server calls these once a period, and the hold times count those calls.

void mpgame_UpdateHillTimers();

// A team's time runs while one of its players is in the hill, and is lost when none is.
void mpgame_SumHillTeamTimes();

void mpgame_CheckHillPlayerWin();
void mpgame_CheckHillTeamWin();
