#pragma once

// What the "/TD" switch adds to the HUD, for whoever tunes targeting.

// Labels what the player could target, and the points that he aims at.
void hud_DrawDebugPoints();

// An arrow from every soldier to his target.
void hud_DrawDebugTargetArrows();
