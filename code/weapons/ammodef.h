#pragma once

// The ammunition definitions.

void ammodef_Free();
