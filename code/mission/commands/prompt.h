#pragma once

// The one line into which the player types console commands, chat and names, and the single keys that answer the
// game's small questions.

#include "core/input/keyboard.h"

#include <string_view>

enum class PromptMode { None = 0, Text = 1, SaveName = 3 };

// Gets the finished text, or an empty one when the prompt was cancelled.
using PromptHandler = void (*)(std::string_view text);

void prompt_Open(std::string_view title, std::string_view text, PromptHandler handler, int maxLength);
void prompt_OpenSaveName(int slot);

// Closes the prompt without telling its handler.
void prompt_Clear();

PromptMode prompt_GetMode();
int prompt_GetSaveSlot();

// Both are null while no prompt is open.
const char* prompt_GetTitle();
const char* prompt_GetText();

std::string_view prompt_GetLastLine();
void prompt_HandleKey(const KeyEvent& event);

// Takes the keys for yes and no from the game's texts.
void prompt_LoadAnswerKeys();

// A key pressed while no prompt is open. True when a question or a page took it.
bool cmd_HandleChar(int virtualKey);
