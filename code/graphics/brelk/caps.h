#pragma once

// What an adapter can do, as the game asks it. The numbers are the fields' places in the summary.

#include <array>
#include <cstdint>

struct GhwCaps {
    bool accelerated = false;                  // 0
    bool textured = false;                     // 1
    int maxTextureWidth = 0;                   // 2
    int maxTextureHeight = 0;                  // 3
    int maxTextureAspect = 0;                  // 4
    int maxSimultaneousTextures = 0;           // 5
    bool doublesColors = false;                // 6: the full set of texture operations, so callers halve their colours
    bool texturesInSystemMemory = false;       // 7
    std::uint32_t textureMemory = 0;           // 8: bytes; 0 until a device has been opened
    bool isWindows2000 = false;                // 9
    bool drawsScreenVertices = false;          // 10
    bool batchesPrimitives = false;            // 11
    bool batchesPrimitivesEx = false;          // 12
    bool vertexStreams = false;                // 13
    bool certifiedDriver = false;              // 14
    bool hardwareTransformAndLighting = false; // 15
    bool vertexShaders = false;                // 16
    bool pixelShaders = false;                 // 17
    bool indexedBlending = false;              // 18: with a palette of at least 24 matrices
    bool notNvidia010x = false;                // 19
    std::uint32_t multisampleTypes = 0;        // 20: bit n for n samples; only for the open device
    bool fullScreenGamma = false;              // 21
    bool notNvidia011x = false;                // 22
    bool oldDriver = false;                    // 23
    bool isNvidia025x = false;                 // 24
    bool isAti514x = false;                    // 25
    bool tableFog = false;                     // 26
    bool wFog = false;                         // 27
};

// An adapter's identifier: a word, two half words and eight bytes, packed low first.
using GhwGuid = std::array<std::uint32_t, 4>;
