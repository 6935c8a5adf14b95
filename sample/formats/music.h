#pragma once

// Music banks (".SBF") and their compiled scripts ("SCR0").

#include "audio/music_script_file.h"
#include "core/base/byte_writer.h"
#include "sample/kit/synth.h"

#include <map>

namespace sample {

// ADPCM keeps more at a quarter of the size; 8-bit reads each carry a gain shift per side, chosen so that quiet
// passages are stored as loud as they can be.
enum class MusicEncoding { Adpcm, Unsigned8 };

Bytes writeMusicBank(const std::vector<StereoSound>& tracks, MusicEncoding encoding = MusicEncoding::Adpcm);

// Assembles a script of one module, "zqlmusic", that starts at its first instruction.
class MusicAssembler {
public:
    static constexpr int kGlobals = 12;

    MusicAssembler& op(MusicOp opcode, std::initializer_list<int> operandBytes = {});
    MusicAssembler& push(std::int32_t value);
    MusicAssembler& get(int variable) { return op(MusicOp::PushGlobal, {variable * 4}); }
    MusicAssembler& set(int variable) { return op(MusicOp::PopGlobal, {variable * 4}); }
    MusicAssembler& play(int track) { return op(MusicOp::PlayTrack, {track}); }
    MusicAssembler& call(std::string_view builtin);

    // The address of a variable, for the flag built-ins; a byte added to a variable's lowest byte.
    MusicAssembler& address(int variable) { return op(MusicOp::GlobalAddress, {variable * 4, 4}); }
    MusicAssembler& increment(int variable) { return op(MusicOp::IncrementGlobal, {variable * 4}); }

    // Pushes the address of a word, or of a terminated text, that the file keeps; copies the word at a popped address.
    MusicAssembler& constant(std::int32_t word);
    MusicAssembler& constant(std::string_view text);
    MusicAssembler& copyTo(int variable) { return op(MusicOp::CopyToGlobal, {variable * 4, 4}); }

    MusicAssembler& label(std::string_view name);
    MusicAssembler& jump(std::string_view label, MusicOp kind = MusicOp::Jump);
    MusicAssembler& jumpIfEqual(int variable, std::int32_t value, std::string_view label);

    // Pops a value and jumps to the label of that case; an empty label, or a value past the last case, goes on.
    MusicAssembler& switchOn(std::initializer_list<std::string_view> caseLabels);

    // A subroutine takes its arguments from the stack into the first locals, and returns to the caller.
    MusicAssembler& callSubroutine(std::string_view label);
    MusicAssembler& takeArguments(int count) { return op(MusicOp::PopArguments, {count}); }
    MusicAssembler& local(int variable) { return op(MusicOp::PushLocal, {variable * 4}); }
    MusicAssembler& returnToCaller() { return op(MusicOp::Return); }

    Bytes write() const;

private:
    ByteWriter code;
    std::vector<std::string> imports;
    std::map<std::string, std::uint32_t> labels;
    std::map<std::size_t, std::string> jumps; // By the place of their operand.
    std::map<std::size_t, std::string> calls;
    std::vector<Bytes> constants;
};

} // namespace sample
