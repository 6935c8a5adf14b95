/*
 * Interprets a compiled music script in short slices. After script_RegisterBuiltins(),
 * script_Load() parses the file and links its imports, script_Start() picks a module and its first
 * entry, and each script_RunSlice() fetches opcodes and hands them to execute(). Code, operands
 * and variables are all reached through load() and store(), which check addresses. Errors end in
 * fault(), whose flag stops the loop and is reported by script_RunSlice(). The state of a run is
 * held in `context`, which script_Stop() clears.
 */
#include "audio/music_script.h"

#include "audio/music.h"
#include "audio/music_script_file.h"
#include "core/base/byte_reader.h"
#include "core/base/error_log.h"
#include "core/base/format.h"
#include "core/files/file.h"

#include <algorithm>
#include <array>

namespace {

// The address space: the file from 0, read-only, and the variables from here, the globals before the frame.
constexpr std::uint32_t kVariablesAddress = 0x40000000;

// Scripts can ask for this address, but there is nothing at it for them to read.
constexpr std::uint32_t kContextAddress = 0x7FFF0000;

constexpr std::uint32_t kWordSize = 4;
constexpr std::int32_t kTrue = -1;
// A slice ends at the first gap between statements once this many instructions have run.
constexpr int kSliceInstructions = 32;

// A statement that is still going after this many instructions never ends.
constexpr int kRunawayInstructions = 100000;

// The top word is words[depth - 1]. Words above depth are leftovers and are not read.
struct Stack {
    std::array<std::int32_t, 1024> words;
    std::size_t depth = 0;
};

struct ScriptContext {
    // Points into machine.file.modules, so the file must not be replaced while it is set.
    const MusicModule* module = nullptr;
    Bytes variables;
    // Address of the next byte of code to fetch, in the same address space that scripts use.
    std::uint32_t next = 0;
    Stack data;
    Stack returns;
    bool sliceEnded = false;
    bool faulted = false;
};

struct ScriptMachine {
    std::span<const ScriptBuiltin> builtins;
    MusicScriptFile file;
    std::vector<const ScriptBuiltin*> imports; // Null where the name is unknown.
    ScriptContext context;
} machine;

ScriptContext& context = machine.context;

// The faulting instruction runs to its end on zeros, without effect outside the machine; nothing runs after it.
std::int32_t fault()
{
    context.faulted = true;
    return 0;
}

void push(Stack& stack, std::int32_t word)
{
    // A word that does not fit is dropped, and the fault ends the run.
    if (stack.depth == stack.words.size())
        fault();
    else
        stack.words[stack.depth++] = word;
}

std::int32_t pop(Stack& stack)
{
    return stack.depth == 0 ? fault() : stack.words[--stack.depth];
}

void push(std::int32_t word)
{
    push(context.data, word);
}

std::int32_t pop()
{
    return pop(context.data);
}

std::int32_t peek(std::size_t below)
{
    // Unlike pop(), a missing word reads as 0 without a fault, so a built-in may be called with
    // fewer than two arguments on the stack.
    return below < context.data.depth ? context.data.words[context.data.depth - 1 - below] : 0;
}

std::uint32_t load(std::uint32_t address, std::size_t width)
{
    const bool isVariable = address >= kVariablesAddress;
    ByteReader in(isVariable ? context.variables : machine.file.image);
    in.seek(isVariable ? address - kVariablesAddress : address);
    const std::uint32_t value = width == 1 ? in.u8() : width == 2 ? in.u16() : in.u32();
    return in.ok() ? value : fault();
}

void store(std::uint32_t address, std::size_t width, std::uint32_t value)
{
    // An address below the variables wraps round to a huge offset: 0x10 becomes 0xC0000010 and
    // fails the size test. That is what keeps the file read-only.
    const std::size_t offset = address - kVariablesAddress;
    if (offset + width > context.variables.size()) {
        fault();
        return;
    }
    for (std::size_t i = 0; i < width; ++i)
        context.variables[offset + i] = std::byte(value >> (8 * i));
}

std::uint32_t operand(std::uint32_t width = 1)
{
    // Steps past the operand before loading it. Operands therefore have to be fetched in the order
    // they stand in the code.
    context.next += width;
    return load(context.next - width, width);
}

std::uint32_t frameAddress()
{
    return kVariablesAddress + context.module->globalSize;
}

std::uint32_t globalOperand()
{
    // The operand is a single byte, so instructions reach the first 256 bytes of the globals
    // directly. Anything further needs a computed address.
    return kVariablesAddress + operand();
}

std::uint32_t localOperand()
{
    return frameAddress() + operand();
}

std::int32_t truth(bool condition)
{
    return condition ? kTrue : 0;
}

std::optional<std::int32_t> binaryResult(MusicOp op, std::int64_t a, std::int64_t b)
{
    // The operands are widened to 64 bits so that the arithmetic cannot overflow, and the result
    // is cut back to 32 bits. The lowest integer divided by -1 thus comes out as itself instead of
    // trapping.
    switch (op) {
    case MusicOp::Add: return a + b;
    case MusicOp::Subtract: return a - b;
    case MusicOp::Multiply: return a * b;
    case MusicOp::Divide: return b == 0 ? fault() : a / b;
    case MusicOp::Remainder: return b == 0 ? fault() : a % b;
    case MusicOp::And: return truth(a && b);
    case MusicOp::Or: return truth(a || b);
    case MusicOp::BitAnd: return a & b;
    case MusicOp::BitOr: return a | b;
    case MusicOp::BitXor: return a ^ b;
    // Only the low five bits of the shift count: shifting by 33 shifts by 1.
    case MusicOp::ShiftLeft: return a << (b & 31);
    case MusicOp::ShiftRight: return a >> (b & 31);
    case MusicOp::Equal: return truth(a == b);
    case MusicOp::NotEqual: return truth(a != b);
    case MusicOp::GreaterOrEqual: return truth(a >= b);
    case MusicOp::LessOrEqual: return truth(a <= b);
    case MusicOp::Greater: return truth(a > b);
    case MusicOp::Less: return truth(a < b);
    default: return std::nullopt;
    }
}

// Binary operators. The other gaps among the opcodes do nothing.
void executeOperator(MusicOp op)
{
    if (op > MusicOp::CallImport) {
        // The deeper word is the left operand: pushing 7 and then 2 makes Subtract give 5. Peeking
        // first leaves the stack untouched when the opcode turns out to be no operator; for a real
        // one, the pops fault if words are missing.
        fault();
    } else if (const std::optional<std::int32_t> result = binaryResult(op, peek(1), peek(0))) {
        pop();
        pop();
        push(*result);
    }
}

void pushAddress(std::uint32_t address)
{
    operand(); // The variable's size.
    push(std::int32_t(address));
}

void pushConstant(std::uint32_t index)
{
    const std::vector<std::uint32_t>& constants = context.module->constants;
    // script_Parse() has already turned the constants into file addresses, which the script can
    // read through.
    push(index < constants.size() ? std::int32_t(constants[index]) : fault());
}

void copyWords(std::uint32_t destination)
{
    // The size is in bytes and a remainder is dropped: 10 bytes copy two words. Copying from the
    // last word down keeps the source intact when the destination overlaps it from above.
    const std::uint32_t words = operand() / kWordSize;
    const auto source = std::uint32_t(pop());
    for (std::uint32_t i = words; i-- > 0;)
        script_WriteWord(destination + i * kWordSize, script_ReadWord(source + i * kWordSize));
}

void addToLowByte(std::uint32_t address, int change)
{
    // There is no carry: a word holding 0x01FF becomes 0x0100 when incremented.
    store(address, 1, load(address, 1) + change);
}

void jumpIf(bool condition)
{
    // The target is fetched even when the jump is not taken, since that moves next past its four
    // bytes.
    const std::uint32_t target = context.module->code + operand(kWordSize);
    if (condition)
        context.next = target;
}

void callSubroutine()
{
    // Counts from the module's start, whereas jumps count from its code. The return address is
    // saved after the operand is read, so it names the instruction that follows.
    const std::uint32_t target = context.module->start + operand(kWordSize);
    push(context.returns, std::int32_t(context.next));
    context.next = target;
}

void returnFromSubroutine()
{
    // At the outermost level a return only ends the slice, and the next slice goes on with the
    // instruction after it.
    if (context.returns.depth == 0)
        context.sliceEnded = true;
    else
        context.next = std::uint32_t(pop(context.returns));
}

void popArguments()
{
    // The top word goes to the lowest address: with three arguments the last one pushed lands at
    // offset 0, the others at 4 and 8.
    for (std::uint32_t i = operand(); i-- > 0;)
        script_WriteWord(frameAddress() + context.module->argumentOffset + i * kWordSize, pop());
}

// An entry starts afresh: no subroutine waits for it to come back.
void goToEntry(std::uint32_t index)
{
    const std::vector<std::uint32_t>& entries = context.module->entries;
    context.returns.depth = 0;
    // An offset of 0 marks an entry that does not exist. Only the position and the return stack
    // change here; the variables keep their values.
    context.next = index < entries.size() && entries[index] != 0 ? entries[index] : fault();
    context.sliceEnded = true;
}

void playTrack(std::uint32_t track)
{
    // If the operand could not be read, track is a made-up 0 and must not be played. Ending the
    // slice gives music_Stream() its chance to play the choice.
    if (!context.faulted)
        music_PlayTrack(track);
    context.sliceEnded = true;
}

void callImport(std::uint32_t index)
{
    // The fault check comes first for the same reason: an unreadable index would otherwise call
    // import 0. An import with an unknown name acts as a function that returns 0.
    if (index >= machine.imports.size() || context.faulted)
        fault();
    else
        push(machine.imports[index] ? machine.imports[index]->function({peek(1), peek(0)}) : 0);
}

void execute(MusicOp op);

// A case may hold another switch. Each level takes at least a header's bytes, so the code bounds the depth already;
// this keeps a long chain of them from running deep into the timer thread's stack.
constexpr int kMostNestedSwitches = 8;
int switchDepth = 0;

// After the opcode: u8 case count, u8 spare, u8 size of a case, u8 size of the whole, then one instruction for each
// case.
void executeSwitch()
{
    // Offsets count from the opcode, one byte back. With the opcode at 100, the cases begin at
    // 105; for cases of 3 bytes, value 2 selects 111 with its end at 114, and a whole size of 20
    // puts the end at 120.
    const std::uint32_t start = context.next - 1;
    const std::uint32_t caseCount = operand();
    operand();
    const std::uint32_t caseSize = operand();
    const std::uint32_t end = start + operand();
    const auto value = std::uint32_t(pop());

    // A negative value is huge as an unsigned number, so it matches no case and skips to the end.
    if (value < caseCount) {
        context.next += value * caseSize;
        const std::uint32_t caseEnd = context.next + caseSize;
        const auto op = MusicOp(operand());
        if (op == MusicOp::Switch && switchDepth == kMostNestedSwitches) {
            fault();
        } else if (op != MusicOp::Nothing) {
            ++switchDepth;
            execute(op);
            --switchDepth;
            // An instruction that fills its case leaves next at caseEnd and falls through to the
            // end of the switch. One that jumped elsewhere keeps its own target.
            if (context.next != caseEnd)
                return;
        }
    }
    context.next = end;
}

// Each opcode has to consume exactly its own operands, because the next fetch starts wherever next
// is left.
void execute(MusicOp op)
{
    switch (op) {
    case MusicOp::PushByte: push(std::int32_t(operand())); break;
    case MusicOp::PushWord: push(std::int32_t(operand(kWordSize))); break;
    case MusicOp::PushGlobal: push(script_ReadWord(globalOperand())); break;
    case MusicOp::PushLocal: push(script_ReadWord(localOperand())); break;
    case MusicOp::GlobalAddress: pushAddress(globalOperand()); break;
    case MusicOp::LocalAddress: pushAddress(localOperand()); break;
    case MusicOp::PushConstant: pushConstant(operand()); break;
    // The two arguments may be evaluated in either order: one reads the code and the other the
    // stack, so neither disturbs the other.
    case MusicOp::PopGlobal: script_WriteWord(globalOperand(), pop()); break;
    case MusicOp::PopLocal: script_WriteWord(localOperand(), pop()); break;
    case MusicOp::CopyToGlobal: copyWords(globalOperand()); break;
    case MusicOp::CopyToLocal: copyWords(localOperand()); break;
    case MusicOp::PushContext: push(kContextAddress); break;
    // An empty stack is also what script_RunSlice() takes as the gap between two statements.
    case MusicOp::ClearStack: context.data.depth = 0; break;
    case MusicOp::Negate: push(-pop()); break;
    case MusicOp::BitNot: push(~pop()); break;
    case MusicOp::Not: push(truth(pop() == 0)); break;
    case MusicOp::IncrementGlobal: addToLowByte(globalOperand(), 1); break;
    case MusicOp::DecrementGlobal: addToLowByte(globalOperand(), -1); break;
    case MusicOp::IncrementLocal: addToLowByte(localOperand(), 1); break;
    case MusicOp::DecrementLocal: addToLowByte(localOperand(), -1); break;
    case MusicOp::Jump: jumpIf(true); break;
    case MusicOp::JumpIfFalse: jumpIf(pop() == 0); break;
    case MusicOp::JumpIfTrue: jumpIf(pop() != 0); break;
    case MusicOp::CallNative:
        operand(); // The game offers no native functions.
        push(0);
        break;
    case MusicOp::Call: callSubroutine(); break;
    case MusicOp::Switch: executeSwitch(); break;
    case MusicOp::PopArguments: popArguments(); break;
    case MusicOp::Return: returnFromSubroutine(); break;
    case MusicOp::Yield: context.sliceEnded = true; break;
    case MusicOp::GoToEntry: goToEntry(operand()); break;
    case MusicOp::PlayTrackWide: playTrack(operand(2)); break;
    case MusicOp::PlayTrack: playTrack(operand()); break;
    case MusicOp::Restart: goToEntry(context.module->startEntry); break;
    case MusicOp::CallImport: callImport(operand()); break;
    default: executeOperator(op); break;
    }
}

const ScriptBuiltin* findBuiltin(std::string_view name)
{
    const auto row = std::ranges::find(machine.builtins, name, &ScriptBuiltin::name);
    return row != machine.builtins.end() ? &*row : nullptr;
}

} // namespace

void script_RegisterBuiltins(std::span<const ScriptBuiltin> builtins)
{
    machine.builtins = builtins;
}

bool script_Load(std::string_view fileName)
{
    // Frees the old script first, so a failed load leaves none.
    script_Free();
    const HeapBytes file = file_LoadFileEx(fileName);
    std::optional<MusicScriptFile> script = file ? script_Parse(file.bytes()) : std::nullopt;
    if (!script) {
        errlog_Write(str_Format("script_Load(): '%s' is missing or damaged", fileName));
        return false;
    }
    machine.file = std::move(*script);
    // Kept in file order, with a null for an unknown name, because CallImport refers to imports by
    // position.
    for (const std::string& name : machine.file.imports)
        machine.imports.push_back(findBuiltin(name));
    return true;
}

void script_Free()
{
    // Stopping comes first, as the context still points into the modules about to be freed.
    script_Stop();
    machine.file = {};
    machine.imports.clear();
}

bool script_Start(std::string_view moduleName)
{
    script_Stop();
    const std::vector<MusicModule>& modules = machine.file.modules;
    if (modules.empty())
        return false;
    const auto named = std::ranges::find(modules, moduleName, &MusicModule::name);
    context.module = named != modules.end() ? &*named : &modules.front();
    // The globals come first and the frame right after them, as frameAddress() expects.
    context.variables.resize(context.module->globalSize + context.module->frameSize);
    // Only sets the position; no instruction runs before the first slice.
    goToEntry(context.module->startEntry);
    return !context.faulted;
}

void script_Stop()
{
    context = {};
}

bool script_RunSlice()
{
    // Having nothing to run is not a fault, so the caller does not stop the music over it.
    if (!context.module)
        return true;
    // A slice may end inside a subroutine, which then returns in a later slice: the way back is kept.
    context.data.depth = 0;
    context.sliceEnded = false;

    for (int executed = 0; !context.sliceEnded && !context.faulted; ++executed) {
        // The data stack is emptied when a slice begins, so breaking off in the middle of an
        // expression would lose its operands. The instruction limit therefore waits for an empty
        // stack.
        const bool betweenStatements = context.data.depth == 0;
        if (executed >= kSliceInstructions && betweenStatements)
            break;
        if (executed == kRunawayInstructions)
            fault();
        else
            execute(MusicOp(operand()));
    }
    return !context.faulted;
}

void script_SetGlobal(int index, std::int32_t value)
{
    if (const std::optional<std::uint32_t> address = script_GlobalAddress(index))
        script_WriteWord(*address, value);
}

std::optional<std::uint32_t> script_GlobalAddress(int index)
{
    // A negative index turns into a large unsigned one and is refused. Only whole words count: 10
    // bytes of globals allow indexes 0 and 1.
    if (!context.module || std::uint32_t(index) >= context.module->globalSize / kWordSize)
        return std::nullopt;
    return kVariablesAddress + std::uint32_t(index) * kWordSize;
}

std::int32_t script_ReadWord(std::uint32_t address)
{
    return std::int32_t(load(address, kWordSize));
}

void script_WriteWord(std::uint32_t address, std::int32_t value)
{
    store(address, kWordSize, std::uint32_t(value));
}
