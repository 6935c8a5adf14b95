#pragma once

// Which functions each item code stands for: the vehicles, ordnance, soldiers and players of the simulation, and the
// world's own buildings, creatures and props.

// Hands the rows to the world's lookup. Runs at start-up, before any item or model is bound.
void behaviour_RegisterRows();
