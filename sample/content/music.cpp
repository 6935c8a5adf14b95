// The menu and mission music: short phrases in D minor, which the scripts string together.

#include "sample/formats/music.h"
#include "sample/content/content.h"

#include <array>

namespace sample {

namespace {

constexpr double kBeat = 60.0 / 88;
constexpr double kBar = 4 * kBeat;

using Chord = std::array<int, 3>;
constexpr Chord kDMinor = {50, 57, 65};
constexpr Chord kDMajor = {50, 57, 66};
constexpr Chord kBFlat = {46, 58, 65};
constexpr Chord kF = {53, 57, 60};
constexpr Chord kC = {48, 55, 64};
constexpr Chord kGMinor = {43, 58, 62};
constexpr Chord kA = {45, 57, 64};

struct Note {
    int pitch; // 0 is a rest.
    double beats;
};

class Phrase {
public:
    // One chord a bar, on strings over a bass.
    explicit Phrase(std::vector<Chord> bars) : chords(std::move(bars))
    {
        for (std::size_t bar = 0; bar < chords.size(); ++bar) {
            for (int note : chords[bar]) {
                sound.left.mix(strings(noteHertz(note) * 0.997), bar * kBar, 0.055);
                sound.right.mix(strings(noteHertz(note) * 1.003), bar * kBar, 0.055);
            }
            place(tone(kBar, Wave::Triangle, noteHertz(chords[bar][0] - 12)).faded(0.05, 0.6), bar * kBar, 0.1);
        }
    }

    Phrase& melody(std::initializer_list<Note> notes)
    {
        double time = 0;
        for (const auto& [pitch, beats] : notes) {
            if (pitch != 0) {
                const Sound horn = tone(beats * kBeat + 0.1, Wave::Saw, noteHertz(pitch)).lowPass(1100, 700);
                place(horn.pulsing(5, 0.1).faded(0.07, 0.2).echoing(0.75 * kBeat, 0.25), time, 0.12, 0.4);
            }
            time += beats * kBeat;
        }
        return *this;
    }

    Phrase& plucks()
    {
        for (std::size_t eighth = 0; eighth < chords.size() * 8; ++eighth) {
            const int note = chords[eighth / 8][std::array{0, 1, 2, 1}[eighth % 4]] + 12;
            place(tone(0.7, Wave::Triangle, noteHertz(note)).struck(0.1), eighth * kBeat / 2, 0.07,
                  eighth % 2 ? 0.25 : 0.75);
        }
        return *this;
    }

    // A bar of sixteenths: 'O' the low drum, 'x' the snare, ',' a soft tap.
    Phrase& drums(std::string_view pattern)
    {
        const Sound low = tone(0.6, Wave::Sine, 95, 45).struck(0.11);
        const Sound snare =
            noise(0.2, 3).bandPass(2400, 0.7).struck(0.03) + tone(0.2, Wave::Sine, 190).struck(0.02) * 0.4;
        for (std::size_t step = 0; step < chords.size() * pattern.size(); ++step) {
            const char stroke = pattern[step % pattern.size()];
            if (stroke != '.')
                place(stroke == 'O' ? low : snare, step * kBeat / 4,
                      stroke == 'O'   ? 0.26
                      : stroke == 'x' ? 0.15
                                      : 0.06);
        }
        return *this;
    }

    // Whatever still rings at the end of the last bar is faded out there.
    operator StereoSound() const
    {
        const auto cut = [&](Sound side) {
            side.samples.resize(std::size_t(chords.size() * kBar * kSynthRate));
            return side.faded(0.003, 0.05);
        };
        return {cut(sound.left), cut(sound.right)};
    }

private:
    static Sound strings(double hertz) { return tone(kBar + 0.3, Wave::Saw, hertz).lowPass(750).faded(0.35, 0.7); }

    void place(const Sound& part, double time, double gain, double rightShare = 0.5)
    {
        sound.left.mix(part, time, 2 * gain * (1 - rightShare));
        sound.right.mix(part, time, 2 * gain * rightShare);
    }

    std::vector<Chord> chords;
    StereoSound sound;
};

constexpr std::string_view kMarch = "O...x.,,O...x.,.";
constexpr std::string_view kSlowDrum = "O.........O.....";
constexpr std::string_view kFight = "O.,,x.O,O.,,x.x,";

// The game sets variable 2 after a mission: 2 when the player came back to the menus, 1 after any other end. The menus
// keep their music in 8-bit reads, each with a gain shift of its own, so that the quiet bars lose little.
void addMenuMusic(DataSet& data)
{
    enum Track { Opening, Theme, Answer, Fanfare, Lament };
    constexpr int kOutcome = 2;
    data.addLoose(
        "mpdmmn.SBF",
        writeMusicBank(
            {
                Phrase({kDMinor, kBFlat}).plucks().drums(kSlowDrum),
                Phrase({kDMinor, kBFlat, kF, kC})
                    .drums(kMarch)
                    .melody({{62, 1.5},
                             {69, 0.5},
                             {69, 2},
                             {70, 1},
                             {69, 1},
                             {65, 2},
                             {69, 1.5},
                             {67, 0.5},
                             {65, 2},
                             {64, 1},
                             {65, 1},
                             {67, 2}}),
                Phrase({kGMinor, kDMinor, kBFlat, kA})
                    .plucks()
                    .drums(kMarch)
                    .melody({{70, 1.5},
                             {72, 0.5},
                             {74, 2},
                             {69, 3},
                             {65, 1},
                             {65, 1},
                             {67, 1},
                             {65, 1},
                             {62, 1},
                             {64, 3.5}}),
                Phrase({kC, kDMajor}).plucks().drums(kFight).melody({{67, 1}, {72, 1}, {71, 1}, {72, 1}, {74, 3.5}}),
                Phrase({kGMinor, kDMinor}).melody({{67, 2}, {65, 1}, {62, 1}, {64, 2}, {62, 2}}),
            },
            MusicEncoding::Unsigned8));

    MusicAssembler script;
    script.label("start").get(kOutcome).switchOn({"", "otherwise", "back"}).play(Opening);
    script.play(Theme).play(Answer).jump("start");
    script.label("back").push(0).set(kOutcome).play(Fanfare).jump("start");
    script.label("otherwise").push(0).set(kOutcome).play(Lament).jump("start");
    data.add("mpdmmn.BIN", script.write());
}

// Variable 2 is the music of the building that the player is in, and a mission sets variable 3 while there is
// fighting. The music stays under the sounds of the world, and fades lower still indoors. After a fight two watch
// phrases bring it down; otherwise the patrol and the watch take turns.
void addMissionMusic(DataSet& data)
{
    enum Track { Patrol, Watch, Fight, Indoors };
    constexpr int kBuilding = 2;
    constexpr int kFighting = 3;
    enum Variable { kFlags = 8, kAnswer, kCalmPhrases, kOutdoorVolume };
    constexpr int kFought = 1; // A flag: the music has not yet come down from a fight.
    constexpr int kCoolingPhrases = 2;
    constexpr int kVolume = 130;
    constexpr int kIndoorDrop = 60;
    constexpr int kSway = 12;
    data.addLoose("mpdemo.SBF", writeMusicBank({
                                    Phrase({kDMinor, kBFlat}).drums(kSlowDrum),
                                    Phrase({kGMinor, kA}).plucks(),
                                    Phrase({kDMinor, kC}).plucks().drums(kFight),
                                    Phrase({kBFlat, kGMinor}).plucks(),
                                }));

    MusicAssembler script;
    const auto flags = [&script](std::string_view builtin) -> MusicAssembler& {
        return script.push(kFought).address(kFlags).call(builtin);
    };
    const auto answer = [&script](std::string_view builtin) -> MusicAssembler& {
        return script.call(builtin).set(kAnswer).op(MusicOp::ClearStack).get(kAnswer);
    };
    // The guardhouse's music is 1, and 0 is none.
    script.constant(kVolume).copyTo(kOutdoorVolume).get(kOutdoorVolume).callSubroutine("volume");
    script.label("next").get(kBuilding).switchOn({"", "indoors"});
    script.get(kFighting).jump("fight", MusicOp::JumpIfTrue);
    script.push(kFought).address(kFlags);
    answer("FIsSet").jump("cool", MusicOp::JumpIfTrue);
    // Each patrol phrase comes from a little nearer or farther away.
    script.push(-kSway).push(kSway);
    answer("GGRnd").get(kOutdoorVolume).op(MusicOp::Add).call("GSV").op(MusicOp::ClearStack).play(Patrol);
    script.get(kBuilding).switchOn({"", "indoors"});
    script.get(kFighting).jump("fight", MusicOp::JumpIfTrue);
    script.label("watch").play(Watch).jump("next");

    script.label("cool").increment(kCalmPhrases);
    script.get(kCalmPhrases).push(kCoolingPhrases).op(MusicOp::Less).jump("watch", MusicOp::JumpIfTrue);
    flags("FClear").op(MusicOp::ClearStack).push(0).set(kCalmPhrases).play(Watch).jump("next");

    script.label("fight").push(kFought).address(kFlags);
    answer("FIsClear").jump("fighting", MusicOp::JumpIfFalse);
    script.constant("the fighting starts").call("GEcho").op(MusicOp::ClearStack);
    flags("FSet").op(MusicOp::ClearStack);
    script.label("fighting").push(0).set(kCalmPhrases).play(Fight).jump("next");

    script.label("indoors").get(kOutdoorVolume).push(kIndoorDrop).op(MusicOp::Subtract).callSubroutine("fade");
    script.play(Indoors).get(kOutdoorVolume).callSubroutine("volume").jump("next");
    script.label("volume").takeArguments(1).local(0).call("GSV").op(MusicOp::ClearStack).returnToCaller();
    script.label("fade").takeArguments(1).local(0).call("GSDV").op(MusicOp::ClearStack).returnToCaller();
    data.add("mpdemo.BIN", script.write());
}

} // namespace

void addMusic(DataSet& data)
{
    addMenuMusic(data);
    addMissionMusic(data);
}

} // namespace sample
