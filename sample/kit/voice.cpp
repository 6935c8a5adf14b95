#include "sample/kit/voice.h"

#include "core/base/format.h"
#include "platform/process.h"

#include <espeak-ng/espeak_ng.h>

namespace sample {
namespace {

[[noreturn]] void fail(std::string_view what)
{
    platform::printError(str_Format("The speech synthesiser %s; the game data needs the espeak-ng library and data.",
                                    std::string(what)));
    platform::exitProcess(1);
}

void check(espeak_ng_STATUS status, std::string_view what)
{
    if (status != ENS_OK)
        fail(what);
}

int takeSamples(short* samples, int count, espeak_EVENT* events)
{
    // The events carry the sound being spoken to; the list ends with an event of no type.
    Sound& sound = *static_cast<Sound*>(events->user_data);
    for (int i = 0; i < count; ++i)
        sound.samples.push_back(float(samples[i]) / 32768);
    return 0;
}

// The data is the installed package's, named when the program was built. Without it the synthesiser would look in the
// environment and in the user's home, and what it found there could change what is spoken.
void startSynthesiser()
{
    static bool started = false;
    if (started)
        return;
    espeak_ng_InitializePath(KORVANE_SPEECH_DATA);
    espeak_ng_ERROR_CONTEXT context = nullptr;
    const espeak_ng_STATUS status = espeak_ng_Initialize(&context);
    espeak_ng_ClearErrorContext(&context);
    const char* dataFolder = nullptr;
    espeak_Info(&dataFolder);
    if (status != ENS_OK || !dataFolder || std::string_view(dataFolder) != KORVANE_SPEECH_DATA)
        fail(str_Format("finds no data in %s", KORVANE_SPEECH_DATA));
    check(espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr), "cannot start");
    if (espeak_ng_GetSampleRate() != kSynthRate)
        fail(str_Format("speaks at %i Hz, not at %i", espeak_ng_GetSampleRate(), kSynthRate));
    espeak_SetSynthCallback(takeSamples);
    started = true;
}

void setVoice(const Voice& voice)
{
    check(espeak_ng_SetVoiceByName(voice.name), str_Format("has no voice \"%s\"", voice.name));
    check(espeak_ng_SetParameter(espeakRATE, voice.wordsPerMinute, 0), "refuses a rate");
    check(espeak_ng_SetParameter(espeakPITCH, voice.pitch, 0), "refuses a pitch");
    check(espeak_ng_SetParameter(espeakRANGE, voice.pitchRange, 0), "refuses a pitch range");
    check(espeak_ng_SetParameter(espeakWORDGAP, voice.wordGap, 0), "refuses a word gap");
}

} // namespace

Sound spoken(std::string_view text, const Voice& voice)
{
    startSynthesiser();
    setVoice(voice);
    const std::string words(text);
    Sound sound;
    check(espeak_ng_Synthesize(words.c_str(), words.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &sound),
          "fails");
    check(espeak_ng_Synchronize(), "fails");
    if (sound.samples.empty())
        fail(str_Format("says nothing for \"%s\"", words));
    return sound;
}

} // namespace sample
