#pragma once

// Cinematic scripts (".cin"): blocks from BEGIN to END, each of which becomes one event.

#include <string>

struct DefTokens;

// The script that belongs to the current mission.
std::string cine_ScriptName();

// Replaces the events with the script's own and the introduction that every script gets, ready to play.
void cine_LoadScript();

// One line of a script. Returns 1 to stop the reading.
int cine_ParseKeyword(const DefTokens* tokens, int lineNumber);
