#pragma once

// The browser that draws the online lobby's pages.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

// Both find nothing while the browser is not running.
std::string torvis_GetCookieValue(std::string_view name);

// Packs the cookies whose names match the pattern, and returns how many bytes that took.
int torvis_GetCookieBufferData(std::string_view pattern, std::span<std::byte> buffer);
