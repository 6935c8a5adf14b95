#pragma once

// The network provider in use.

void net_Close();
