#pragma once

// Live 3-D models in menu images, as the three callbacks that a menu file names. The image's data texts give the model
// its lights, its camera and the control registers that animate it:
//
//     LIGHT=X=2;Y=0;Z=3;RED=255;GREEN=200;BLUE=100;ATTENUATION=8.5
//     CAMERA=X=0;Y=1;Z=4;TX=0;TY=1;TZ=0;FOV=50
//     CTRLREG=SLOT=HELO_ROTOR;TYPE=1;START=0;END=1;DELTA=0.25;INITIAL=0;RATE=100;LOOP=1
//
// MOUSE_IN_CTRLREG= runs in place of CTRLREG= under the pointer, and LBUTTON_CTRLREG= once after each click.

#include "frontend/mnulib/primitives.h"

void init_3di(MenuImage& image, std::string_view fileName, std::span<const std::string> definitions);
// Under the pointer the model is drawn across the whole display, and the rectangle handed back shrinks to a small box
// at the pointer's spot.
void render_3di(MenuImage& image, MenuImageView& view);
void uninit_3di(MenuImage& image);

// Around a loss of the device. The models get their buffers and materials back when they are next shown.
void menu3di_ReleaseDeviceObjects();
void menu3di_RestoreDeviceObjects();

void menu3di_HookMouse();
void menu3di_UnhookMouse();
void menu3di_OnMouse(MouseEvent event, Flags<MouseButton> buttons);
