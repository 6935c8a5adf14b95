/*
 * Holds one line of typed input at a time, either a text that goes to a handler or the name for a
 * saved game. Keys come in through prompt_HandleKey, which edits the text until Enter or Escape
 * passes it to finish. Accepted lines go into a history that outlives each prompt and can be
 * recalled into a later one.
 */
#include "mission/commands/prompt.h"

#include "core/base/strings.h"
#include "mission/commands/command_executor.h"
#include "mission/save/saved_game.h"
#include "world/player_options.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

constexpr int kMaxPromptLength = 100;
constexpr int kMaxSaveNameLength = 23;
constexpr int kHistoryLines = 5;

struct Prompt {
    PromptMode mode = PromptMode::None;
    std::string title;
    std::string text;
    std::size_t limit = kMaxPromptLength;
    PromptHandler handler = nullptr;
    // Starts before the first entry, so the first Down recalls index 0, the newest line.
    int historyCursor = -1;
    int saveSlot = 0;
};

struct History {
    std::array<std::string, kHistoryLines> lines; // Distinct, newest first.
    std::string lastLine;
};

Prompt prompt;
History history;

void setText(std::string_view text)
{
    prompt.text = text.substr(0, prompt.limit);
}

// A line that is already known, in whatever case, keeps its place in the list, but still becomes
// the one that Up recalls.
void remember(const std::string& line)
{
    history.lastLine = line;
    if (std::ranges::any_of(history.lines, [&line](const std::string& known) { return str_EqualNoCase(known, line); }))
        return;
    // Frees the front and drops the oldest of the five lines.
    std::shift_right(history.lines.begin(), history.lines.end(), 1);
    history.lines.front() = line;
}

void recallText(int key)
{
    if (key == VirtualKey::Up) {
        setText(history.lastLine);
    } else if (key == VirtualKey::Down) {
        prompt.historyCursor = (prompt.historyCursor + 1) % kHistoryLines;
        setText(history.lines[prompt.historyCursor]);
    } else if (key >= VirtualKey::F1 && key < VirtualKey::F1 + kRadioMacros) {
        setText(profile_Options.radioMacros[key - VirtualKey::F1]);
    }
}

// The prompt is gone before its handler runs, so the handler may open another.
void finish(bool accepted)
{
    const Prompt finished = std::exchange(prompt, {});
    if (accepted)
        remember(finished.text);
    if (finished.mode == PromptMode::Text) {
        // The view points into the local copy, so a handler that needs the text later has to copy
        // it.
        finished.handler(accepted ? finished.text : "");
        return;
    }
    if (accepted)
        save_SaveCommand(finished.saveSlot, finished.text);
    // A cancelled save ends the pause too.
    cmd_EndPause();
}

} // namespace

void prompt_Open(std::string_view title, std::string_view text, PromptHandler handler, int maxLength)
{
    if (!handler || maxLength <= 0)
        return;
    prompt = {.mode = PromptMode::Text,
              .title = std::string(title.substr(0, kMaxPromptLength)),
              .limit = std::size_t(std::min(maxLength, kMaxPromptLength)),
              .handler = handler};
    // Comes after the limit is set, because setText cuts the text to it.
    setText(text);
}

void prompt_OpenSaveName(int slot)
{
    prompt = {.mode = PromptMode::SaveName, .limit = kMaxSaveNameLength, .saveSlot = slot};
}

void prompt_Clear()
{
    prompt = {};
}

int prompt_GetSaveSlot()
{
    return prompt.saveSlot;
}

PromptMode prompt_GetMode()
{
    return prompt.mode;
}

const char* prompt_GetTitle()
{
    return prompt.mode != PromptMode::None ? prompt.title.c_str() : nullptr;
}

const char* prompt_GetText()
{
    return prompt.mode != PromptMode::None ? prompt.text.c_str() : nullptr;
}

std::string_view prompt_GetLastLine()
{
    return history.lastLine;
}

void prompt_HandleKey(const KeyEvent& event)
{
    if (prompt.mode == PromptMode::None)
        return;
    switch (event.character) {
    // Keys without a character, such as the arrows. A saved game's name cannot be recalled.
    case 0:
        if (prompt.mode == PromptMode::Text)
            recallText(event.key);
        break;
    case VirtualKey::Backspace:
        if (!prompt.text.empty())
            prompt.text.pop_back();
        break;
    case VirtualKey::Enter: finish(true); break;
    case VirtualKey::Escape: finish(false); break;
    default:
        if (prompt.text.size() < prompt.limit)
            prompt.text += char(event.character);
    }
}
