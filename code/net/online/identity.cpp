/*
 * Keeps a number in the platform's user store and a key file derived from the clock, and reads a
 * third value from PALX.CRT. The functions share no state in memory, so a reader depends just on
 * what the store or the disk holds at that moment.
 */
#include "net/identity.h"

#include "core/base/byte_reader.h"
#include "core/base/byte_writer.h"
#include "core/base/format.h"
#include "core/base/strings.h"
#include "core/files/file.h"
#include "platform/clock.h"
#include "platform/user_store.h"

#include <bit>

namespace {

constexpr std::string_view kClientFolder = "DOZUV";
constexpr std::string_view kClientNumber = "DOZUV/Version";
constexpr std::string_view kKeyFile = "KV.KEY";
constexpr std::uint32_t kNoCrtValue = 10;

// Tenths of a microsecond since the start of 1601.
std::uint64_t fileTimeNow()
{
    constexpr std::int64_t kSecondsBefore1970 = 11'644'473'600;
    // The cast leaves whole seconds, so the result is a multiple of 10,000,000. Second 0 of 1970
    // gives 116,444,736,000,000,000.
    return std::uint64_t(platform::epochSeconds() + kSecondsBefore1970) * 10'000'000;
}

std::uint32_t mix(std::uint32_t a, std::uint32_t b)
{
    // The low three bits of b are lost: mix(1, 8) is 0x80 ^ 1 ^ 0x5C39A6E1, or 0x5C39A660. Any
    // change here alters the value that existing key files yield.
    return std::rotl(a, 7) ^ (b >> 3) ^ 0x5C39A6E1;
}

} // namespace

std::uint32_t clientid_ReadRegistry()
{
    platform::makeUserFolder(kClientFolder);
    const std::string text = platform::readUserValue(kClientNumber).value_or("");
    // UINT32_MAX means that no number is stored.
    return text.empty() ? UINT32_MAX : std::uint32_t(str_ToInt(text));
}

void clientid_WriteRegistry(std::uint32_t number)
{
    if (number == 0)
        return;
    platform::makeUserFolder(kClientFolder);
    platform::writeUserValue(kClientNumber, str_Format("%ul", number));
}

// "KEY0", u32 a word made from the time, u64 the time at which the file was made.
std::uint32_t clientid_ReadKeyFile()
{
    const HeapBytes file = file_LoadLoose(kKeyFile);
    ByteReader in(file.bytes());
    // Without the tag, a fresh reader takes the word from byte 0 of the file.
    if (!in.matches("KEY0"))
        return ByteReader(file.bytes()).u32();
    // The word is already mix(low, high). The low half of the time is mixed in once more, and the
    // high half is left unread.
    const std::uint32_t word = in.u32();
    return mix(word, in.u32());
}

void clientid_WriteKeyFile()
{
    const std::uint64_t time = fileTimeNow();
    const auto low = std::uint32_t(time);
    const auto high = std::uint32_t(time >> 32);
    ByteWriter out;
    out.chars("KEY0");
    out.u32(mix(low, high));
    out.u32(low);
    out.u32(high);
    file_Save(kKeyFile, out.written());
}

std::uint32_t clientid_ReadCrtValue()
{
    // Has to be a named local: a temporary would end before the load below.
    const LooseFirstScope archiveOnly(false);
    const HeapBytes file = file_LoadFileEx("PALX.CRT");
    ByteReader in(file.bytes());
    const std::uint32_t value = in.u32();
    return in.ok() ? value : kNoCrtValue;
}
