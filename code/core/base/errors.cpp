/*
 * Keeps critical errors as records until they are cleared and words them on request, and shows
 * message boxes. A fatal error goes to the installed exit first; without one it shows a box and
 * ends the process. The list and the exit are shared by the functions here.
 */
#include "core/base/errors.h"

#include "core/base/fixed_text.h"
#include "core/base/format.h"
#include "platform/process.h"

#include <vector>

namespace {

constexpr std::size_t kMaxCriticalErrors = 64;

// The texts are copied and cut to 63 characters, so the caller's strings need not outlive the
// call.
struct CriticalEntry {
    CriticalError kind;
    FixedText<64> source;
    FixedText<64> detail;
};

std::vector<CriticalEntry> criticalErrors;
FatalExit fatalExit = nullptr;

constexpr int kExitFatal = -1;

std::string_view describe(CriticalError kind)
{
    switch (kind) {
    case CriticalError::OutOfMemory: return "Memory allocation failed";
    case CriticalError::FileNotFound: return "Critical file not found";
    case CriticalError::TooMuchMemory: return "Too much memory allocated";
    }
    return "";
}

// A text that the caller does not have at all, as opposed to an empty one.
std::string_view orNull(std::string_view text)
{
    // A default string_view has a null pointer, while "" has a valid one and stays empty.
    return text.data() ? text : "NULL";
}

} // namespace

void err_AddCritical(CriticalError kind, std::string_view source, std::string_view detail)
{
    if (criticalErrors.size() < kMaxCriticalErrors)
        criticalErrors.push_back({kind, source, detail});
}

int err_GetCriticalCount()
{
    return int(criticalErrors.size());
}

std::optional<std::string> err_GetCriticalText(int index)
{
    if (index < 0 || index >= err_GetCriticalCount())
        return std::nullopt;
    const CriticalEntry& entry = criticalErrors[index];
    // Both formats get the same three arguments; the shorter one leaves the detail unused.
    return str_Format(entry.detail.empty() ? "%s: %s" : "%s: %s - '%s'", entry.source, describe(entry.kind),
                      entry.detail);
}

void err_ClearCritical()
{
    criticalErrors.clear();
}

platform::BoxAnswer main_MessageBox(std::string_view text, std::string_view caption, platform::BoxButtons buttons,
                                    platform::BoxIcon icon)
{
    // The old state is put back afterwards, so a cursor that was already visible stays so.
    const bool wasVisible = platform::isCursorVisible();
    platform::showCursor(true);
    const platform::BoxAnswer answer = platform::messageBox(text, caption, buttons, icon);
    platform::showCursor(wasVisible);
    return answer;
}

void main_ShowError(std::string_view caption, std::string_view text)
{
    main_MessageBox(orNull(text), orNull(caption));
}

void err_SetFatalExit(FatalExit exit)
{
    fatalExit = exit;
}

void main_FatalError(std::string_view text)
{
    // Control passes this call only when no exit is installed, since an installed one must not
    // return.
    if (fatalExit)
        fatalExit(text);
    main_MessageBox(text, "Program Error");
    platform::exitProcess(kExitFatal);
}

void main_ProgramError(std::string_view text)
{
    main_FatalError(text);
}
