#include "platform/torvis/torvis.h"

// No page has been opened that could have set a cookie.

std::string torvis_GetCookieValue(std::string_view)
{
    return {};
}

int torvis_GetCookieBufferData(std::string_view, std::span<std::byte>)
{
    return 0;
}
