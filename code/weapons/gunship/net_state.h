#pragma once

// The gunship's state on the network.

struct NetStateContext;

bool heli_SerializeState(NetStateContext& context);
