#pragma once

// What a host sees in place of the world.

void server_DrawStatus();
