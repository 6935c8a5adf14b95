/*
 * Declares a structure with one pointer for each listed GhwLibrary function, the version that
 * guards its layout, and the call that fills it. A user passes kBrelkVersion and its own table to
 * brelk_GetInterface, then calls through the fields. The functions work on the library's shared
 * state, so calls through the table and through `Ghw` can be mixed.
 */
#pragma once

// The library's main operations as a table of function pointers, for the start-up code and the menu library. The table
// and `Ghw` reach the same functions.

#include "graphics/brelk/ghw.h"

// Compiled into both the caller and the library, so the comparison shows whether the two were
// built with the same number. It protects the layout only if it changes whenever the fields do.
constexpr int kBrelkVersion = 3;

// Each field takes its type from the function's own declaration, so a changed signature carries
// over by itself. The functions are static members, which makes these plain pointers that need no
// object. A function with overloads could not be listed this way, since its address alone would be
// ambiguous. Callers find a field by its position, so inserting, removing or moving one shifts
// those after it.
struct GhwInterface {
    decltype(&GhwLibrary::OpenDevice) OpenDevice;
    decltype(&GhwLibrary::HandleWindowMessage) HandleWindowMessage;
    decltype(&GhwLibrary::CloseDevice) CloseDevice;
    decltype(&GhwLibrary::ResetDevice) ResetDevice;
    decltype(&GhwLibrary::GetDeviceCaps) GetDeviceCaps;
    decltype(&GhwLibrary::GetViewport) GetViewport;
    decltype(&GhwLibrary::GetTextureMemoryStats) GetTextureMemoryStats;
    decltype(&GhwLibrary::GetStdMaterial) GetStdMaterial;
    decltype(&GhwLibrary::DestroyAllObjects) DestroyAllObjects;
    decltype(&GhwLibrary::CheckDevice) CheckDevice;
    decltype(&GhwLibrary::BeginScene) BeginScene;
    decltype(&GhwLibrary::EndScene) EndScene;
    decltype(&GhwLibrary::Present) Present;
    // Keeps a slot between Present and SetPresentWindow, so the later fields hold their positions.
    // brelk_GetInterface leaves it null, so it must not be called.
    void (*unused)();
    decltype(&GhwLibrary::SetPresentWindow) SetPresentWindow;
    decltype(&GhwLibrary::CreateTextureFromFile) CreateTextureFromFile;
    decltype(&GhwLibrary::CreateTexture) CreateTexture;
    decltype(&GhwLibrary::CreateTextureFromMemory) CreateTextureFromMemory;
    decltype(&GhwLibrary::CreateTextureFromIndexed) CreateTextureFromIndexed;
    decltype(&GhwLibrary::LoadTexturePixels) LoadTexturePixels;
    decltype(&GhwLibrary::ReleaseTexture) ReleaseTexture;
    decltype(&GhwLibrary::CreateMaterial) CreateMaterial;
    decltype(&GhwLibrary::CreateDualMaterial) CreateDualMaterial;
    decltype(&GhwLibrary::SetMaterial) SetMaterial;
    decltype(&GhwLibrary::ReleaseMaterial) ReleaseMaterial;
    decltype(&GhwLibrary::SetFogColor) SetFogColor;
    decltype(&GhwLibrary::SetClearColor) SetClearColor;
    decltype(&GhwLibrary::SetDrawColor) SetDrawColor;
    decltype(&GhwLibrary::SetTextureFactor) SetTextureFactor;
    decltype(&GhwLibrary::SetClearDepth) SetClearDepth;
    decltype(&GhwLibrary::SetDrawDepth) SetDrawDepth;
    decltype(&GhwLibrary::SetAlphaRef) SetAlphaRef;
    decltype(&GhwLibrary::SetDrawMaterial) SetDrawMaterial;
    decltype(&GhwLibrary::Clear) Clear;
    decltype(&GhwLibrary::MoveToPt) MoveToPt;
    decltype(&GhwLibrary::MoveTo) MoveTo;
    decltype(&GhwLibrary::DrawLinePt) DrawLinePt;
    decltype(&GhwLibrary::DrawLine) DrawLine;
    decltype(&GhwLibrary::LineToPt) LineToPt;
    decltype(&GhwLibrary::LineTo) LineTo;
    decltype(&GhwLibrary::DrawPrimitives) DrawPrimitives;
    decltype(&GhwLibrary::DrawIndexedPrimitives) DrawIndexedPrimitives;
    decltype(&GhwLibrary::DrawQuad) DrawQuad;
    decltype(&GhwLibrary::TakeSnapshot) TakeSnapshot;
    decltype(&GhwLibrary::SetTexCoordMode) SetTexCoordMode;
    decltype(&GhwLibrary::SetFogMode) SetFogMode;
    decltype(&GhwLibrary::SetFogRange) SetFogRange;
};

// The game's table; empty until it is fetched.
extern GhwInterface brelk_Interface;

// Any other version than kBrelkVersion shows a message box and leaves the table as it is.
void brelk_GetInterface(GhwInterface& table, int version);
