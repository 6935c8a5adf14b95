#pragma once

// Asks the online service's gate for its settings.

#include <cstdint>
#include <string_view>

void gate_SetHost(std::string_view host, std::uint16_t port);
