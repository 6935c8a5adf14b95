/*
 * Identifies the processor from CPUID answers and keeps running extremes of free memory.
 * sys_DetectCPU reads the vendor first, because the vendor decides which further functions are
 * asked; for other vendors the signature, feature and cache fields keep their defaults and
 * cacheKnown stays false. Memory tracking is separate: sys_TrackMemory feeds samples to one
 * file-wide tracker, and sys_GetMemoryUsed reads the spread from it.
 */
#include "app/system_survey.h"

#include "core/base/byte_reader.h"
#include "core/base/byte_writer.h"
#include "core/base/format.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kVendorFunction = 0;
constexpr std::uint32_t kSignatureFunction = 1;
constexpr std::uint32_t kCacheDescriptorFunction = 2;
constexpr std::uint32_t kHighestExtendedFunction = 0x80000000;
constexpr std::uint32_t kExtendedFeatureFunction = 0x80000001;
constexpr std::uint32_t kLevel1CacheFunction = 0x80000005;
constexpr std::uint32_t kLevel2CacheFunction = 0x80000006;

// The member pointer tells which field a descriptor sets, so a further descriptor needs a row and
// no new code. One without a row changes nothing.
constexpr struct {
    int descriptor;
    int SystemInfo::*cache;
    int kilobytes;
} kIntelCaches[] = {
    {0x06, &SystemInfo::l1CodeKB, 8},  {0x08, &SystemInfo::l1CodeKB, 16}, {0x0A, &SystemInfo::l1DataKB, 8},
    {0x0C, &SystemInfo::l1DataKB, 16}, {0x40, &SystemInfo::l2KB, 0},      {0x41, &SystemInfo::l2KB, 128},
    {0x42, &SystemInfo::l2KB, 256},    {0x43, &SystemInfo::l2KB, 512},    {0x44, &SystemInfo::l2KB, 1024},
    {0x45, &SystemInfo::l2KB, 2048},
};

// The bounds start at the wrong ends so that the first sample replaces both. Until then lowest is
// above highest, which readers must allow for.
struct Extremes {
    std::uint64_t highest = 0;
    std::uint64_t lowest = UINT64_MAX;

    void add(std::uint64_t sample)
    {
        highest = std::max(highest, sample);
        lowest = std::min(lowest, sample);
    }
};

struct MemoryTracker {
    Extremes physical;
    Extremes pageFile;
} tracker;

// Needs first and count below 32, since a wider shift is undefined. For 0x673, first 4 and count
// 4, the shift gives 0x67 and the mask leaves 7.
int bitField(std::uint32_t word, int first, int count)
{
    return int(word >> first & ((1u << count) - 1));
}

std::string vendorText(const platform::CpuidResult& id)
{
    // The twelve characters come in the order ebx, edx, ecx; in another order neither vendor
    // comparison in sys_DetectCPU would match.
    ByteWriter text;
    for (std::uint32_t part : {id.ebx, id.edx, id.ecx})
        text.u32(part);
    return std::string(ByteReader(text.written()).field(text.size()));
}

void readSignature(SystemInfo& info)
{
    const platform::CpuidResult id = platform::cpuid(kSignatureFunction);
    info.type = bitField(id.eax, 12, 2);
    info.family = bitField(id.eax, 8, 4);
    info.model = bitField(id.eax, 4, 4);
    info.stepping = bitField(id.eax, 0, 4);
    info.mmx = bitField(id.edx, 23, 1);
    info.sse = bitField(id.edx, 25, 1);
}

void readCacheDescriptors(SystemInfo& info, std::uint32_t word)
{
    // A set top bit marks the whole register as holding no descriptors, so none of its four bytes
    // is looked up.
    const bool reserved = bitField(word, 31, 1);
    for (int shift = 0; shift < 32 && !reserved; shift += 8)
        for (const auto& [descriptor, cache, kilobytes] : kIntelCaches)
            if (descriptor == bitField(word, shift, 8))
                info.*cache = kilobytes;
}

void readIntelCaches(SystemInfo& info)
{
    info.cacheKnown = true;
    platform::CpuidResult id = platform::cpuid(kCacheDescriptorFunction);
    for (int rounds = bitField(id.eax, 0, 8); rounds > 0; --rounds) {
        // The low byte of eax is the round count. It is masked out so that a count such as 6 or 8
        // is not taken for a cache descriptor.
        for (std::uint32_t word : {id.eax & ~0xFFu, id.ebx, id.ecx, id.edx})
            readCacheDescriptors(info, word);
        id = platform::cpuid(kCacheDescriptorFunction);
    }
}

void readAmdExtensions(SystemInfo& info)
{
    info.threeDNow = bitField(platform::cpuid(kExtendedFeatureFunction).edx, 31, 1);
    info.cacheKnown = true;
    const platform::CpuidResult level1 = platform::cpuid(kLevel1CacheFunction);
    // The top byte is the size in kilobytes: 0x40020140 gives 0x40, which is 64.
    info.l1DataKB = bitField(level1.ecx, 24, 8);
    info.l1CodeKB = bitField(level1.edx, 24, 8);
    // A processor without the level 2 function answers it with another function's words.
    if (platform::cpuid(kHighestExtendedFunction).eax >= kLevel2CacheFunction)
        info.l2KB = bitField(platform::cpuid(kLevel2CacheFunction).ecx, 16, 16);
}

} // namespace

SystemInfo sys_DetectCPU()
{
    const platform::CpuidResult id = platform::cpuid(kVendorFunction);
    SystemInfo info{.vendor = vendorText(id),
                    .cpuCount = platform::processorCount(),
                    .memory = platform::memoryStatus(),
                    .system = platform::systemVersion()};
    if (info.vendor == "GenuineIntel") {
        readSignature(info);
        if (id.eax >= kCacheDescriptorFunction)
            readIntelCaches(info);
    } else if (info.vendor == "AuthenticAMD") {
        readSignature(info);
        readAmdExtensions(info);
    }
    return info;
}

void sys_TrackMemory()
{
    const platform::MemoryStatus status = platform::memoryStatus();
    tracker.physical.add(status.availablePhysical);
    tracker.pageFile.add(status.availablePageFile);
}

std::uint64_t sys_GetMemoryUsed()
{
    // Samples of 900 and 600 give 300. With no sample yet, the min turns the lowest into 0 and the
    // answer is 0 instead of a wrapped difference.
    return tracker.pageFile.highest - std::min(tracker.pageFile.lowest, tracker.pageFile.highest);
}

std::string sys_FormatGuid(std::span<const std::byte, 16> guid)
{
    ByteReader in(guid);
    std::string text = str_Format("%08X-", in.u32());
    text += str_Format("%04X-", in.u16());
    text += str_Format("%04X-", in.u16());
    // The last eight bytes run on without a further dash, so the text has 35 characters.
    while (!in.atEnd())
        text += str_Format("%02X", in.u8());
    return text;
}
