#pragma once

// The network provider in use.

void net_Close();

void net_ClearSessionList();
void net_CloseSession();
void net_CloseTCPIP();

void net_DrawUnknownPacketCounts();
