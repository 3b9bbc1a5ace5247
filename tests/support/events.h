// Input events as the device delivers them, for feeding the receiver.
#pragma once

#include "vornix.h"

#include <irrlicht.h>

namespace vxtest {

inline irr::SEvent keyEvent(irr::EKEY_CODE key, bool down, bool shift = false, bool control = false) {
    irr::SEvent e{};
    e.EventType = irr::EET_KEY_INPUT_EVENT;
    e.KeyInput.Key = key;
    e.KeyInput.PressedDown = down;
    e.KeyInput.Shift = shift;
    e.KeyInput.Control = control;
    e.KeyInput.Char = L'a';
    return e;
}

inline irr::SEvent mouseEvent(irr::EMOUSE_INPUT_EVENT kind, int x, int y, float wheel = 0.f) {
    irr::SEvent e{};
    e.EventType = irr::EET_MOUSE_INPUT_EVENT;
    e.MouseInput.Event = kind;
    e.MouseInput.X = x;
    e.MouseInput.Y = y;
    e.MouseInput.Wheel = wheel;
    return e;
}

// Reads both queues empty.
inline void drainQueues() {
    while (KeyEventAvailable()) ReadKeyEvent();
    while (MouseEventAvailable()) ReadMouseEvent();
}

}  // namespace vxtest
