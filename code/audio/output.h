#pragma once

// Keeps the sound device supplied with a fifth of a second of the mix. Without a device the mix is drawn at the same
// pace and thrown away, so that sounds still end and whoever waits for them goes on.

void dsound_Init();
void dsound_Release();
void dsound_Restart();

// Called on the timer thread at every tick.
void dsound_Refill();
