#pragma once

// The command line's switches, whose effects the other modules look up here.

struct Switches {
    bool development = false;      // /D: loose files come first, and "*.nsi" item files are read.
    bool sixChannels = false;      // /WDM
    bool showBadPackets = false;   // /BADPACKETS
    bool puntLog = false;          // /PUNT.TXT
    bool saveScores = false;       // /S; a command toggles it too.
    bool noParticles = false;      // /NOPARTICLES
    bool videoTest = false;        // /VIDTEST
    bool extraHudElements = false; // /TD
    bool sixteenBits = false;      // /16
};

extern Switches main_Switches;
