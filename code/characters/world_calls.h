#pragma once

// Gives the world the calls into the characters that it makes. Runs at start-up, before any object is touched.

void characters_ConnectWorld();
