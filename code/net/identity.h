#pragma once

// The numbers by which hosts know this installation. Whatever cannot be read has a default, and the join goes on.

#include <cstdint>

// -1 until a host has assigned one.
std::uint32_t clientid_ReadRegistry();

// 0 is not stored.
void clientid_WriteRegistry(std::uint32_t number);

// 0 without the key file.
std::uint32_t clientid_ReadKeyFile();
void clientid_WriteKeyFile();

std::uint32_t clientid_ReadCrtValue();
