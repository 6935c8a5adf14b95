/*
 * Turns script text into instructions at the end of wac_Store.program. The Tokenizer yields words
 * and quoted texts; the Compiler takes each token as a parameter while the last call still wants
 * some, then as a keyword, then as the name of a condition or action. Parameters become pointers
 * to cells in the store, which the functions of the words read and write. THEN and ELSE hold jump
 * targets that are filled in once the matching ELSE or ENDIF is reached.
 */
#include "mission/script/compiler.h"

#include "app/shell.h"
#include "core/base/error_log.h"
#include "core/base/errors.h"
#include "core/base/format.h"
#include "core/base/strings.h"
#include "core/files/file.h"
#include "core/settings/switches.h"
#include "effects/effect.h"
#include "mission/script/store.h"
#include "models/anim_id.h"
#include "weapons/ammodef.h"
#include "world/game_sound.h"

#include <algorithm>

namespace {

using Kind = ScriptInstruction::Kind;
using Link = ScriptInstruction::Link;

// The area holds 2048 words; the last three are kept for the end word and for closing a source.
constexpr std::size_t kCodeWords = 2045;
constexpr std::size_t kNumberCells = 512;
constexpr std::size_t kTextBytes = 2048;
constexpr std::size_t kLongestText = 63;
constexpr std::size_t kLongestWord = 64;

struct Token {
    std::string text;
    bool quoted = false;
};

class Tokenizer {
public:
    explicit Tokenizer(std::string_view source) : rest(source) {}

    std::optional<Token> next()
    {
        while (!rest.empty()) {
            if (startsComment(rest[0])) {
                // The '\r' stays unread so that the next turn counts the line. A comment with no
                // '\r' after it takes the rest of the source.
                rest.remove_prefix(std::min(rest.find('\r'), rest.size()));
            } else if (separates(rest[0])) {
                line += take() == '\r';
            } else {
                return rest[0] == '"' ? quotedText() : word();
            }
        }
        return std::nullopt;
    }

    int line = 1;

private:
    static bool startsComment(char c) { return c == ';' || c == '/'; }
    static bool isPrintable(char c) { return std::uint8_t(c) >= ' ' && std::uint8_t(c) < 0x80; }
    // Commas and brackets merely separate, so ge(v1, 5) reads as GE, V1 and 5.
    static bool separates(char c) { return !isPrintable(c) || c == ' ' || c == ',' || c == '(' || c == ')'; }

    char take()
    {
        const char c = rest[0];
        rest.remove_prefix(1);
        return c;
    }

    // Both kinds of token lose the character that makes them too long, and what follows it is read afresh.
    Token quotedText()
    {
        Token token{.quoted = true};
        take();
        // A line end closes an unfinished text and stays unread, so that the line is still
        // counted.
        while (!rest.empty() && isPrintable(rest[0])) {
            const char c = take();
            if (c == '"' || token.text.size() == kLongestText)
                break;
            token.text += c;
        }
        return token;
    }

    Token word()
    {
        Token token;
        while (!rest.empty() && !separates(rest[0]) && !startsComment(rest[0])) {
            const char c = take();
            if (token.text.size() == kLongestWord)
                break;
            // Upper case lets keywords and parameter letters be compared directly. The range goes
            // on past 'z', so '{' becomes '['.
            token.text += c >= 'a' && c <= '~' ? char(c - 'a' + 'A') : c;
        }
        return token;
    }

    std::string_view rest;
};

const ScriptWord* findWord(std::string_view name)
{
    // Conditions come first, so an action of the same name would never be found.
    for (std::span<const ScriptWord> table : {wac_Conditions(), wac_Actions()}) {
        for (const ScriptWord& word : table) {
            if (str_EqualNoCase(word.name, name))
                return &word;
        }
    }
    return nullptr;
}

std::string_view after(std::string_view text, std::size_t prefixLength)
{
    return text.substr(std::min(prefixLength, text.size()));
}

bool startsWithDigit(std::string_view text)
{
    return !text.empty() && text[0] >= '0' && text[0] <= '9';
}

// A decimal with an optional minus, read up to its first other character: "+5" reads as 0.
ScriptCell leadingNumber(std::string_view text)
{
    return text.starts_with('+') ? 0 : str_ToInt(text);
}

class Compiler {
public:
    Compiler(std::string_view name, std::string_view text) : sourceName(name), tokens(text) {}

    bool compile()
    {
        while (const std::optional<Token> token = tokens.next()) {
            // A call may be waiting for parameters when the room runs out; it is dropped so that
            // no instruction stays with empty cells. Open jumps still get a target.
            if (program.words > kCodeWords) {
                report("Over Buffersize");
                if (parametersWanted() > 0)
                    program.code.pop_back();
                closeOpenRules();
                return false;
            }
            // Parameters go first: after a call that lacks one, even THEN is taken as the
            // parameter.
            if (parametersWanted() > 0)
                addParameter(cellFor(*token));
            else if (token->quoted || !takeKeyword(token->text))
                addCall(*token);
        }
        while (parametersWanted() > 0)
            addParameter(complain("Missing Parameter"));
        if (!openJumps.empty())
            report("Missing ENDIF");
        closeOpenRules();
        return true;
    }

private:
    void report(std::string_view message)
    {
        // The first error belongs to the program, so one kept from an earlier source silences this
        // source too.
        if (!program.firstError.empty())
            return;
        program.firstError = str_Format("%s (%d) %s", sourceName, tokens.line, message);
        errlog_Write(program.firstError);
        file_ReportDamaged(sourceName,
                           str_Format("the script stops making sense at line %d (%s)", tokens.line, message));
        if (main_Switches.development && main_MessageBox(program.firstError, "Script Error",
                                                         platform::BoxButtons::OkCancel) == platform::BoxAnswer::Cancel)
            sys_Exit();
    }

    // Gives the cell that stands in for a parameter that could not be made out.
    ScriptCell* complain(std::string_view message)
    {
        report(message);
        // Needs at least one number cell to be in the program beforehand.
        return &program.numbers.front();
    }

    void emit(const ScriptInstruction& instruction)
    {
        program.code.push_back(instruction);
        // An instruction costs one word and each parameter another, so a call with two takes
        // three.
        ++program.words;
    }

    bool takeKeyword(std::string_view text)
    {
        // Four letters decide: IF becomes IF--, ENDIF is cut to ENDI, and ELSEWHERE would pass as
        // ELSE. A condition or action whose name matches one of these keys could not be called.
        const std::string key = (std::string(text) + "----").substr(0, 4);
        if (key == "IF--")
            beginRule();
        else if (key == "THEN")
            beginThen();
        else if (key == "ELSE")
            beginElse();
        else if (key == "ENDI")
            endRule();
        else if (key == "AND-")
            setLink(Link::And, "Unexpected AND");
        else if (key == "OR--")
            setLink(Link::Or, "Unexpected OR");
        else if (key == "XOR-")
            setLink(Link::Xor, "Unexpected XOR");
        else if (key == "NOT-")
            setInverted();
        else
            return false;
        return true;
    }

    void beginRule()
    {
        if (inCondition)
            return report("Unexpected IF");
        // Rules past the limit share the last number, which keeps it below kMostRules. The count
        // runs on over several sources.
        emit({Kind::RuleStart, std::min<std::size_t>(program.ruleCount, kMostRules - 1)});
        inCondition = true;
        if (++program.ruleCount >= kMostRules)
            report("Out of IF space");
    }

    void beginThen()
    {
        if (!inCondition || inverted)
            return report("Unexpected THEN");
        openJumps.push_back(program.code.size());
        emit({Kind::Then});
        inCondition = false;
    }

    void beginElse()
    {
        if (inCondition || openJumps.empty())
            return report(inCondition ? "ELSE before THEN" : "Unexpected ELSE");
        // The ELSE must be in the code before endRule, so that the THEN's target lies behind it.
        // With THEN at 3 and ELSE at 6, the THEN gets 7, and index 6 then waits for ENDIF.
        emit({Kind::Else});
        endRule();
        openJumps.push_back(program.code.size() - 1);
    }

    void endRule()
    {
        if (openJumps.empty())
            return report("Unexpected ENDIF");
        // The target is the next instruction to come; for a rule at the very end, that is one past
        // the last.
        program.code[openJumps.back()].operand = program.code.size();
        openJumps.pop_back();
    }

    void closeOpenRules()
    {
        while (!openJumps.empty())
            endRule();
    }

    void setLink(Link wanted, std::string_view complaint)
    {
        // The link waits for the next call. AND NOT is accepted, while NOT AND and two links in a
        // row are refused.
        if (link != Link::None || inverted)
            return report(complaint);
        link = wanted;
    }

    void setInverted()
    {
        if (inverted)
            report("Unexpected NOT");
        inverted = true;
    }

    void addCall(const Token& token)
    {
        const ScriptWord* word = token.quoted ? nullptr : findWord(token.text);
        if (!word)
            return report(str_Format("Unexpected '%s'", token.quoted ? '"' + token.text : token.text));
        emit({.word = word, .link = link, .inverted = inverted});
        // A word that is not found returns above and leaves the link and NOT for the next call.
        link = Link::None;
        inverted = false;
        lastCall = word;
        parametersGiven = 0;
    }

    int parametersWanted() const { return lastCall ? lastCall->parameterCount - parametersGiven : 0; }

    void addParameter(ScriptCell* cell)
    {
        // The last instruction is sure to be the call, since no other is emitted while parameters
        // are wanted.
        program.code.back().arguments.cells[parametersGiven++] = cell;
        ++program.words;
    }

    // A parameter's first letters say what it names.
    ScriptCell* cellFor(const Token& token)
    {
        const std::string_view text = token.text;
        if (token.quoted)
            return textCell(text);
        // Named cells win over the letters below, and AN must be tested before A, or animations
        // would be looked up as ammo.
        if (ScriptCell* named = wac_NamedCell(text))
            return named;
        if (text.starts_with("AN"))
            return animationCell(text);

        switch (text[0]) {
        case 'G': return variable(wac_Store.globals, text);
        case 'V': return variable(wac_Store.locals, text);
        case 'M': return &program.musicVariables[variableNumber(text)];
        case 'A': return resolved(ammodef_FindByName(after(text, 5)), "Unknown ammo_???");
        case 'E': return resolved(ptcl_GetEffectIndex(text), "Unknown effect");
        case 'F': return resolved(ptcl_GetEffectIndex(after(text, 3)), "Unknown effect");
        case 'S': return soundSetCell(after(text, text.starts_with("SS_") ? 3 : 1));
        default: break;
        }
        // Only the start is checked: 12AB gives 12 without complaint.
        if (!startsWithDigit(text) && text[0] != '-')
            report("Missing Parameter");
        return numberCell(leadingNumber(text));
    }

    ScriptCell* numberCell(ScriptCell value)
    {
        const auto known = std::ranges::find(program.numbers, value);
        if (known != program.numbers.end())
            return &*known;
        // Equal numbers share a cell. The error comes with the 512th cell, which is still added;
        // after that, new numbers get the first cell. The code keeps pointers to cells, so adding
        // one must not move the others.
        if (program.numbers.size() + 1 >= kNumberCells)
            report("Out of num space");
        return program.numbers.size() < kNumberCells ? &program.numbers.emplace_back(value) : &program.numbers.front();
    }

    ScriptCell* resolved(int value, std::string_view complaint)
    {
        return value > 0 ? numberCell(value) : complain(complaint);
    }

    ScriptCell* animationCell(std::string_view name)
    {
        const AnimId animation = animmap_AnimIdFromName(name);
        return animation != AnimId::None ? numberCell(int(animation)) : complain("Unknown anim_???");
    }

    ScriptCell* textCell(std::string_view text)
    {
        // Counts one more byte per text, so AB takes 3, and counts refused texts as well.
        program.textBytes += text.size() + 1;
        if (program.textBytes >= kTextBytes)
            return complain("Out of string space");
        return &program.textCells.emplace_back(wac_AddText(text));
    }

    ScriptCell* soundSetCell(std::string_view name)
    {
        const SoundSet* set = sound_FindSet(name);
        if (!set)
            set = sndtrig_FindSet(name, sound_Mission.second);
        return resolved(set ? wac_AddSoundSet(set) : 0, "Unknown Soundset");
    }

    int variableNumber(std::string_view text)
    {
        if (!startsWithDigit(after(text, 1)))
            report(str_Format("Bad '%c' Var", text[0]));
        return leadingNumber(after(text, 1));
    }

    ScriptCell* variable(std::span<ScriptCell> variables, std::string_view text)
    {
        // A negative number turns into a huge one here, so the single comparison refuses it too.
        const auto number = std::uint32_t(variableNumber(text));
        return number < variables.size() ? &variables[number] : complain(str_Format("%c# too big", text[0]));
    }

    ScriptProgram& program = wac_Store.program;
    std::string_view sourceName;
    Tokenizer tokens;
    // Indexes of THEN and ELSE instructions without a target yet, innermost last. Indexes stay
    // valid as the code grows.
    std::vector<std::size_t> openJumps;
    bool inCondition = false;
    Link link = Link::None;
    bool inverted = false;
    const ScriptWord* lastCall = nullptr;
    int parametersGiven = 0;
};

} // namespace

bool wac_Compile(std::string_view sourceName, std::string_view text)
{
    return Compiler(sourceName, text).compile();
}
