#include "core/base/text_macros.h"

namespace {

constexpr std::size_t kMaxExpandedLength = 263;

} // namespace

std::string text_ExpandMacros(std::string_view pattern, std::string_view a, std::string_view b, std::string_view c)
{
    const std::string_view texts[] = {a, b, c};
    std::string expanded;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char letter = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        if (pattern[i] == '$' && letter >= 'A' && letter <= 'C') {
            expanded += texts[letter - 'A'];
            ++i;
        } else {
            expanded += pattern[i];
        }
    }
    return expanded.substr(0, kMaxExpandedLength);
}
