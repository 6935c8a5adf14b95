// The lines of the log that describe the processor and the memory.

#include "core/base/format.h"
#include "graphics/brelk/device.h"
#include "graphics/brelk/log.h"
#include "platform/machine.h"

#include <bit>
#include <optional>

namespace {

// Function numbers from 0x80000000 up form the processor's extended range.
constexpr std::uint32_t kExtendedFeatures = 0x80000001;
constexpr std::uint32_t kExtendedLevel1Cache = 0x80000005;
constexpr std::uint32_t kExtendedLevel2Cache = 0x80000006;

// In kilobytes.
struct CacheSizes {
    std::uint32_t level1Code = 0;
    std::uint32_t level1Data = 0;
    std::uint32_t level2 = 0;
};

struct Processor {
    std::string vendor;
    std::uint32_t signature = 0; // From the low end, four bits each: stepping, model, family; then two of type.
    bool mmx = false;
    bool threeDNow = false;
    bool simd = false;
    // Empty when the sizes could not be found out, which the log reports as unknown.
    std::optional<CacheSizes> caches;
};

// Translates one descriptor byte. Bytes it does not list leave the sizes found so far alone, so
// the order of the bytes hardly matters.
void noteCacheDescriptor(std::uint8_t descriptor, CacheSizes& caches)
{
    switch (descriptor) {
    case 0x06: caches.level1Code = 8; break;
    case 0x08: caches.level1Code = 16; break;
    case 0x0A: caches.level1Data = 8; break;
    case 0x0C: caches.level1Data = 16; break;
    case 0x40: caches.level2 = 0; break;
    default:
        // Each step doubles the size: 0x41 gives 128, 0x43 gives 512 and 0x45 gives 2048.
        if (descriptor >= 0x41 && descriptor <= 0x45)
            caches.level2 = 128u << (descriptor - 0x41);
    }
}

CacheSizes cachesFromDescriptors()
{
    CacheSizes caches;
    // The low byte of eax tells how often function 2 has to be run to collect all descriptors. It
    // is a count and not a descriptor, so it is masked out of the words below.
    const std::uint32_t reads = platform::cpuid(2).eax & 0xFF;
    for (std::uint32_t read = 0; read < reads; ++read) {
        const platform::CpuidResult result = platform::cpuid(2);
        for (const std::uint32_t word : {result.eax & ~0xFFu, result.ebx, result.ecx, result.edx}) {
            // A set top bit means that the register holds no valid descriptors.
            const bool holdsDescriptors = word >> 31 == 0;
            for (int shift = 0; holdsDescriptors && shift < 32; shift += 8)
                noteCacheDescriptor(std::uint8_t(word >> shift), caches);
        }
    }
    return caches;
}

CacheSizes cachesFromExtendedFunctions()
{
    const platform::CpuidResult level1 = platform::cpuid(kExtendedLevel1Cache);
    const bool reportsLevel2 = (platform::cpuid(kExtendedFeatures).eax & 0xFFFF) >= 6;
    // The level 1 sizes are in the top byte of their registers, code in edx and data in ecx: an
    // edx of 0x40020140 means 64 KB of code cache.
    return {level1.edx >> 24, level1.ecx >> 24, reportsLevel2 ? platform::cpuid(kExtendedLevel2Cache).ecx >> 16 : 0};
}

Processor identifyProcessor()
{
    const platform::CpuidResult basics = platform::cpuid(0);
    // The name lies in ebx, edx and ecx, in that order. The fourth word is zero and ends the
    // string.
    const auto name = std::bit_cast<std::array<char, 16>>(std::array{basics.ebx, basics.edx, basics.ecx, 0u});
    Processor processor{.vendor = name.data()};
    if (processor.vendor == "GenuineIntel") {
        if (basics.eax >= 2)
            processor.caches = cachesFromDescriptors();
    } else if (processor.vendor == "AuthenticAMD") {
        processor.threeDNow = platform::cpuid(kExtendedFeatures).edx >> 31;
        processor.caches = cachesFromExtendedFunctions();
    } else {
        // Other vendors are reported by name alone, with a zero signature, no features and unknown
        // caches.
        return processor;
    }
    const platform::CpuidResult features = platform::cpuid(1);
    processor.signature = features.eax;
    // In edx, bit 23 stands for MMX and bit 25 for SSE.
    processor.mmx = features.edx >> 23 & 1;
    processor.simd = features.edx >> 25 & 1;
    return processor;
}

int MeasureCpuSpeed()
{
    // Measured on the first call only; later calls return the same number.
    static const int megahertz = platform::measureMegahertz();
    return megahertz;
}

void logProcessor()
{
    const Processor cpu = identifyProcessor();
    brelk_Log(str_Format("CPU: %s ~%iMhz (%i)  with:%s%s%s\n", cpu.vendor, MeasureCpuSpeed(),
                         platform::processorCount(), cpu.mmx ? " MMX" : " -", cpu.threeDNow ? " 3DNOW" : " -",
                         cpu.simd ? " SIMD" : " -"));
    // A signature of 0x0673 is logged as 0/6/7/3.
    brelk_Log(str_Format("CPU type/family/model/stepping: %i/%i/%i/%i\n", cpu.signature >> 12 & 3,
                         cpu.signature >> 8 & 0xF, cpu.signature >> 4 & 0xF, cpu.signature & 0xF));
    if (cpu.caches) {
        brelk_Log(str_Format("L1 chip cache: %iK/%iK (code/data)\nL2 chip cache: %iK\n", cpu.caches->level1Code,
                             cpu.caches->level1Data, cpu.caches->level2));
    } else {
        brelk_Log("chip cache: unknown\n");
    }
}

void logMemory()
{
    const platform::MemoryStatus memory = platform::memoryStatus();
    // Shifting right by 20 divides by 1048576 and drops the remainder.
    brelk_Log(str_Format("Physical Mem:  %iMb\n", memory.totalPhysical >> 20));
    brelk_Log(str_Format("   Available:  %iMb\n", memory.availablePhysical >> 20));
    brelk_Log(str_Format("Page File Mem: %iMb\n", memory.totalPageFile >> 20));
    brelk_Log(str_Format("    Available: %iMb\n", memory.availablePageFile >> 20));
}

} // namespace

void GhwDevice::DetectSystem()
{
    constexpr int kOtherPlatform = 0;
    const platform::SystemVersion system = platform::systemVersion();
    brelk_Log(str_Format("PlatformID:%ld %ld.%ld\n", kOtherPlatform, system.major, system.minor));
    logProcessor();
    logMemory();
    brelk_Log(kLogBreak);
}
