/*
 * The reads here all take their data through bytes, which checks the length before it moves the
 * cursor.
 */
#include "core/base/byte_reader.h"

ByteSpan ByteReader::bytes(std::size_t count)
{
    if (count > remaining()) {
        failed = true;
        return {};
    }
    cursor += count;
    return data.subspan(cursor - count, count);
}

std::string_view ByteReader::field(std::size_t width)
{
    const std::string_view text = bytes_AsText(bytes(width));
    return text.substr(0, text.find('\0'));
}

std::string_view ByteReader::terminatedText()
{
    const std::size_t length = bytes_AsText(data.subspan(cursor)).find('\0');
    if (length == std::string_view::npos) {
        failed = true;
        return {};
    }
    // The count includes the zero, so "ab" moves the cursor by 3 and gives 2 characters.
    return field(length + 1);
}

ByteReader ByteReader::record(std::size_t size)
{
    ByteReader part(bytes(size));
    // A record that was cut short starts out failed, like its parent.
    part.failed = failed;
    return part;
}

void ByteReader::seek(std::size_t offset)
{
    if (offset > data.size())
        failed = true;
    else
        cursor = offset;
}
