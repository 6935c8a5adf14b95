/*
 * Fills a caller's table with the addresses of the library's functions, once the caller's version
 * has been found to match. Calls made through the table then go directly to those functions, with
 * no further version check.
 */
#include "graphics/brelk/interface_table.h"

#include "platform/window.h"

// Has static storage, so its pointers are null until brelk_GetInterface is called on it.
GhwInterface brelk_Interface;

void brelk_GetInterface(GhwInterface& table, int version)
{
    // Checked before anything is written, because a caller built with another layout would find
    // different functions in its slots. There is no return value, so a caller with a fresh table
    // can tell refusal by its null pointers.
    if (version != kBrelkVersion) {
        platform::messageBox("Mismatched Brelk version!", "Brelk2");
        return;
    }
    // Replaces the whole table at once. Designated initializers must follow the order of the
    // fields in GhwInterface, and a field not named here, such as `unused`, becomes null.
    table = {
        .OpenDevice = Ghw.OpenDevice,
        .HandleWindowMessage = Ghw.HandleWindowMessage,
        .CloseDevice = Ghw.CloseDevice,
        .ResetDevice = Ghw.ResetDevice,
        .GetDeviceCaps = Ghw.GetDeviceCaps,
        .GetViewport = Ghw.GetViewport,
        .GetTextureMemoryStats = Ghw.GetTextureMemoryStats,
        .GetStdMaterial = Ghw.GetStdMaterial,
        .DestroyAllObjects = Ghw.DestroyAllObjects,
        .CheckDevice = Ghw.CheckDevice,
        .BeginScene = Ghw.BeginScene,
        .EndScene = Ghw.EndScene,
        .Present = Ghw.Present,
        .SetPresentWindow = Ghw.SetPresentWindow,
        .CreateTextureFromFile = Ghw.CreateTextureFromFile,
        .CreateTexture = Ghw.CreateTexture,
        .CreateTextureFromMemory = Ghw.CreateTextureFromMemory,
        .CreateTextureFromIndexed = Ghw.CreateTextureFromIndexed,
        .LoadTexturePixels = Ghw.LoadTexturePixels,
        .ReleaseTexture = Ghw.ReleaseTexture,
        .CreateMaterial = Ghw.CreateMaterial,
        .CreateDualMaterial = Ghw.CreateDualMaterial,
        .SetMaterial = Ghw.SetMaterial,
        .ReleaseMaterial = Ghw.ReleaseMaterial,
        .SetFogColor = Ghw.SetFogColor,
        .SetClearColor = Ghw.SetClearColor,
        .SetDrawColor = Ghw.SetDrawColor,
        .SetTextureFactor = Ghw.SetTextureFactor,
        .SetClearDepth = Ghw.SetClearDepth,
        .SetDrawDepth = Ghw.SetDrawDepth,
        .SetAlphaRef = Ghw.SetAlphaRef,
        .SetDrawMaterial = Ghw.SetDrawMaterial,
        .Clear = Ghw.Clear,
        .MoveToPt = Ghw.MoveToPt,
        .MoveTo = Ghw.MoveTo,
        .DrawLinePt = Ghw.DrawLinePt,
        .DrawLine = Ghw.DrawLine,
        .LineToPt = Ghw.LineToPt,
        .LineTo = Ghw.LineTo,
        .DrawPrimitives = Ghw.DrawPrimitives,
        .DrawIndexedPrimitives = Ghw.DrawIndexedPrimitives,
        .DrawQuad = Ghw.DrawQuad,
        .TakeSnapshot = Ghw.TakeSnapshot,
        .SetTexCoordMode = Ghw.SetTexCoordMode,
        .SetFogMode = Ghw.SetFogMode,
        .SetFogRange = Ghw.SetFogRange,
    };
}
