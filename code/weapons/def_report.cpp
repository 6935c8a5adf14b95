/*
 * Writes complaints about definition files to the error log as single lines, and counts the lines
 * of such a file that start with a given keyword.
 */
#include "weapons/def_report.h"

#include "core/base/error_log.h"
#include "core/base/format.h"
#include "core/files/def_reader.h"

void def_Report(const DefPlace& place, std::string_view subject, std::string_view message, std::string_view word,
                std::string_view parameter)
{
    std::string text = str_Format("%s(%i): %s", place.fileName, place.lineNumber, subject);
    if (!word.empty())
        text.append(" at ").append(word);
    if (!parameter.empty())
        text.append(" with param ").append(parameter);
    errlog_Write(text.append(": ").append(message));
}

std::optional<int> def_CountBlocks(std::string_view fileName, std::string_view keyword)
{
    int count = 0;
    const auto countLine = [&](const DefTokens* line, int) {
        // A null line counts as no match.
        count += line && line->is(0, keyword);
        return 0;
    };
    // A count of 0 means that the file was read but has no such line.
    return def_ReadFile(fileName, countLine, kDefinitionKey) == 0 ? std::optional(count) : std::nullopt;
}
