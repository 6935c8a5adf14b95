#pragma once

// The named actions of weapons and power-ups.

// Steps the running control-register ramps, once a pump.
void action_UpdateCtrlRegs();
