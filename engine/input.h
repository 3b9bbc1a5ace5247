// What the rest of the library asks of the input room: the event receiver
// and the keys it counts as held.
#pragma once

#include <irrlicht.h>

namespace vx {

// The library's event receiver, installed on the device by StartEngine. It
// queues key and mouse events for polling and hands both on to the active
// camera, so a first-person camera walks and turns while the queues fill;
// Irrlicht's own log lines come through it too.
irr::IEventReceiver& receiver();

// Every key and mouse button counts as up again: a new window, or none, has
// none held.
void releaseHeldKeys();
// A new device's input: nothing held, the cursor where it is now, and the
// game controllers the device finds (once, as it starts).
void startInput(irr::IrrlichtDevice* device);
// Told after every step of the device whether the window has the keyboard:
// the releases of keys held when it lost it go to another window, so those
// keys count as up.
void watchKeyboardFocus(bool focused);

}  // namespace vx
