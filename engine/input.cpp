// The event receiver with its key and mouse queues and the keys held, and
// the cursor.
#include "input.h"
#include "loading.h"

#include <algorithm>
#include <vector>

namespace vx {
namespace {

// A ring of 256 records in static storage holding up to 255 unread events:
// when the writer catches up with the reader, the oldest unread is dropped.
// Reads hand out the slot's address; nothing is copied or allocated.
template <typename Record>
struct EventQueue {
    Record slots[256];
    // Both indices stay within 0 to 255. Equal indices mean an empty queue, so one slot is kept
    // unused and 255 events, not 256, can wait.
    unsigned writeIndex;
    unsigned readIndex;

    // The slot to fill for the next event. Readers cannot reach it until commit moves writeIndex
    // past it, so the caller fills it first and commits afterwards.
    Record& next() { return slots[writeIndex]; }
    void commit() {
        // The mask wraps the index: with writeIndex 255 and readIndex 0, writeIndex becomes 0 and
        // meets readIndex, which moves on to 1. The event in slot 0 is lost, and slots 1 to 255
        // stay unread. Without that second step the full queue would look empty.
        writeIndex = (writeIndex + 1) & 0xFF;
        if (writeIndex == readIndex) readIndex = (readIndex + 1) & 0xFF;
    }
    bool available() const { return readIndex != writeIndex; }
    // Takes the oldest unread event, or gives the caller's empty record, so the result is not
    // null. The address stays valid but its contents do not last: after a read from a full queue,
    // the second event to come writes over the slot.
    const Record* read(const Record& empty) {
        if (!available()) return &empty;
        const Record* record = &slots[readIndex];
        readIndex = (readIndex + 1) & 0xFF;
        return record;
    }
};

// Zero-initialised static storage: both queues start empty and are never reset.
EventQueue<KeyEventRecord> keyQueue;
EventQueue<MouseEventRecord> mouseQueue;
// Handed out when there is nothing to read, or when the call comes from another thread. A client
// tells an empty queue from a real event by asking for availability first.
const KeyEventRecord emptyKeyRecord{};
const MouseEventRecord emptyMouseRecord{};

// Whether each key is held, as its presses and releases came. Every code the
// device gives is below 256: Irrlicht's own, or else the X key code.
constexpr int kKeyCodes = irr::KEY_KEY_CODES_COUNT;
// Indexed directly by Irrlicht's key code. Both noteKey and KeyDown check the range before they
// touch it.
bool keyHeld[kKeyCodes];
// The focus as watchKeyboardFocus last heard it, kept so that the loss of focus can be told from
// simply being without it.
bool windowFocused = false;

// The cursor and the buttons held, as the mouse events of the device's last
// steps left them.
struct MouseState {
    // In pixels. Only startInput and noteMouse write these, so SetMousePosition shows up here only
    // once the device reports a mouse event.
    int x, y;
    // MouseDown indexes this with the client's button number, so the order must stay that of the
    // VX_BUTTON constants.
    bool held[3];  // left, right, middle
};
MouseState mouse;

// Every mouse event carries the cursor's position, so x and y are taken whatever its kind; only
// presses and releases of the three buttons change held.
void noteMouse(const irr::SEvent::SMouseInput& m) {
    mouse.x = m.X;
    mouse.y = m.Y;
    switch (m.Event) {
        case irr::EMIE_LMOUSE_PRESSED_DOWN: mouse.held[0] = true; break;
        case irr::EMIE_RMOUSE_PRESSED_DOWN: mouse.held[1] = true; break;
        case irr::EMIE_MMOUSE_PRESSED_DOWN: mouse.held[2] = true; break;
        case irr::EMIE_LMOUSE_LEFT_UP: mouse.held[0] = false; break;
        case irr::EMIE_RMOUSE_LEFT_UP: mouse.held[1] = false; break;
        case irr::EMIE_MMOUSE_LEFT_UP: mouse.held[2] = false; break;
        // Moves, wheel turns and double or triple clicks change no held button.
        default: break;
    }
}

// The game controllers the device found as it started, and the state each
// last reported (the device reports every one once a step).
constexpr int kJoystickAxes = irr::SEvent::SJoystickEvent::NUMBER_OF_AXES;
constexpr int kJoystickButtons = irr::SEvent::SJoystickEvent::NUMBER_OF_BUTTONS;
struct Joystick {
    // How many axes and buttons the controller has, cut by startInput to what an event can carry.
    // These bound the client's axis and button numbers.
    int axes = 0, buttons = 0;
    irr::s16 axis[kJoystickAxes] = {};
    // One bit for each button, button 0 in the lowest.
    irr::u32 buttonStates = 0;
};
std::vector<Joystick> joysticks;

void noteJoystick(const irr::SEvent::SJoystickEvent& j) {
    // The list is sized once, in startInput; a report from a controller that is not in it is
    // ignored rather than written past the end.
    if (j.Joystick >= joysticks.size()) return;
    Joystick& mine = joysticks[j.Joystick];
    // All the axes an event has room for are copied, even those this controller lacks;
    // JoystickAxis refuses those by the count in axes.
    for (int a = 0; a < kJoystickAxes; ++a) mine.axis[a] = j.Axis[a];
    mine.buttonStates = j.ButtonStates;
}

void noteKey(const irr::SEvent::SKeyInput& key) {
    // As unsigned, a negative code would become a huge number, so the single comparison below
    // keeps out both ends.
    const unsigned code = static_cast<unsigned>(key.Key);
    if (code < kKeyCodes) keyHeld[code] = key.PressedDown;
}

// Shift, Control and Alt come from the left or the right key (as X gives
// them), or as themselves.
bool held(int code) {
    // The code must already be in range, as KeyDown makes sure. The general codes are also tested
    // themselves, since a platform may report Shift without saying which side it was.
    switch (code) {
        case irr::KEY_SHIFT: return keyHeld[code] || keyHeld[irr::KEY_LSHIFT] || keyHeld[irr::KEY_RSHIFT];
        case irr::KEY_CONTROL: return keyHeld[code] || keyHeld[irr::KEY_LCONTROL] || keyHeld[irr::KEY_RCONTROL];
        case irr::KEY_MENU: return keyHeld[code] || keyHeld[irr::KEY_LMENU] || keyHeld[irr::KEY_RMENU];
        default: return keyHeld[code];
    }
}

// OnEvent reports every event as handled, so Irrlicht does not pass input on to the scene manager,
// and through it to the camera. Without this call, cameras steered by keys or mouse would not
// move.
void passToActiveCamera(const irr::SEvent& event) {
    // Events can arrive while there is no scene manager, and a scene may have no active camera;
    // the event is then only queued and noted.
    if (!context.SceneManager) return;
    if (irr::scene::ICameraSceneNode* camera = context.SceneManager->getActiveCamera()) camera->OnEvent(event);
}

// The single place where device events enter. Key and mouse events go three ways: into their
// queue, into the held state, and to the active camera. Controller reports only update the stored
// state and are not queued.
class StackedEventReceiver : public irr::IEventReceiver {
public:
    bool OnEvent(const irr::SEvent& event) override {
        if (event.EventType == irr::EET_MOUSE_INPUT_EVENT) {
            // The slot may still hold an old event from an earlier round, so its fields are
            // overwritten before commit makes it readable.
            MouseEventRecord& r = mouseQueue.next();
            // Irrlicht's event number is stored as it is; the checks on the VX_MOUSE constants
            // further down keep the public names equal to it.
            r.EventKind = event.MouseInput.Event;
            r.WheelDelta = event.MouseInput.Wheel;
            r.CursorX = event.MouseInput.X;
            r.CursorY = event.MouseInput.Y;
            mouseQueue.commit();
            noteMouse(event.MouseInput);
            passToActiveCamera(event);
        } else if (event.EventType == irr::EET_KEY_INPUT_EVENT) {
            KeyEventRecord& r = keyQueue.next();
            r.KeyCode = event.KeyInput.Key;
            r.Pressed = event.KeyInput.PressedDown ? 1 : 0;
            // Shift is bit 1 and Control bit 2, so both together give 3. Alt is not recorded here;
            // KeyDown can be asked for it.
            r.Modifiers = (event.KeyInput.Shift ? 1 : 0) | (event.KeyInput.Control ? 2 : 0);
            keyQueue.commit();
            // The held state does not depend on the queue: a release that is later dropped unread
            // still ends the key's being held.
            noteKey(event.KeyInput);
            passToActiveCamera(event);
        } else if (event.EventType == irr::EET_JOYSTICK_INPUT_EVENT) {
            noteJoystick(event.JoystickEvent);
        } else if (event.EventType == irr::EET_LOG_TEXT_EVENT) {
            // Handled here, Irrlicht prints nothing itself.
            heardFromIrrlicht(event.LogEvent.Level, event.LogEvent.Text);
        }
        // Every event counts as handled: nothing goes on to the GUI or the scene manager.
        return true;
    }
};

StackedEventReceiver stackedReceiver;

}  // namespace

irr::IEventReceiver& receiver() { return stackedReceiver; }

// Forgets held keys and mouse buttons without queueing any release events, so a client that
// follows the queue alone does not hear of it. Events already queued stay readable.
void releaseHeldKeys() {
    for (bool& k : keyHeld) k = false;
    for (bool& b : mouse.held) b = false;
    windowFocused = false;
}

// Needs a device with its cursor control in place. Clears what an earlier device left behind, but
// leaves both queues as they are.
void startInput(irr::IrrlichtDevice* device) {
    releaseHeldKeys();
    // Asked of the device at once, so that MouseX and MouseY are right before the first mouse
    // event comes.
    const irr::core::position2di cursor = device->getCursorControl()->getPosition();
    mouse.x = cursor.X;
    mouse.y = cursor.Y;
    joysticks.clear();
    irr::core::array<irr::SJoystickInfo> found;
    // Where controllers cannot be activated the list stays empty, and JoystickCount gives 0.
    if (!device->activateJoysticks(found)) return;
    for (irr::u32 i = 0; i < found.size(); ++i) {
        Joystick j;
        // A controller may claim more axes or buttons than an event carries. The smaller number is
        // kept, so that a later check against it also keeps indices inside axis and shifts inside
        // buttonStates.
        j.axes = static_cast<int>(std::min<irr::u32>(found[i].Axes, kJoystickAxes));
        j.buttons = static_cast<int>(std::min<irr::u32>(found[i].Buttons, kJoystickButtons));
        // The position in this list is the controller's number, both for clients and for
        // noteJoystick, so the order found must be kept.
        joysticks.push_back(j);
    }
}

void watchKeyboardFocus(bool focused) {
    // A key let go while another window has the focus may never be reported and would seem held
    // for good. Only the change counts: for true, false, false the keys are released once, at the
    // first false.
    if (windowFocused && !focused) releaseHeldKeys();
    windowFocused = focused;
}

}  // namespace vx

// Key codes pass between client and engine unconverted, in ReadKeyEvent's records and in KeyDown's
// argument. These checks stop the build if a public constant ever differs from the engine's.
VX_SAME_VALUE(VX_KEY_LBUTTON, irr::KEY_LBUTTON);
VX_SAME_VALUE(VX_KEY_RBUTTON, irr::KEY_RBUTTON);
VX_SAME_VALUE(VX_KEY_CANCEL, irr::KEY_CANCEL);
VX_SAME_VALUE(VX_KEY_MBUTTON, irr::KEY_MBUTTON);
VX_SAME_VALUE(VX_KEY_XBUTTON1, irr::KEY_XBUTTON1);
VX_SAME_VALUE(VX_KEY_XBUTTON2, irr::KEY_XBUTTON2);
VX_SAME_VALUE(VX_KEY_BACKSPACE, irr::KEY_BACK);
VX_SAME_VALUE(VX_KEY_TAB, irr::KEY_TAB);
VX_SAME_VALUE(VX_KEY_CLEAR, irr::KEY_CLEAR);
VX_SAME_VALUE(VX_KEY_ENTER, irr::KEY_RETURN);
VX_SAME_VALUE(VX_KEY_SHIFT, irr::KEY_SHIFT);
VX_SAME_VALUE(VX_KEY_CONTROL, irr::KEY_CONTROL);
VX_SAME_VALUE(VX_KEY_ALT, irr::KEY_MENU);
VX_SAME_VALUE(VX_KEY_PAUSE, irr::KEY_PAUSE);
VX_SAME_VALUE(VX_KEY_CAPSLOCK, irr::KEY_CAPITAL);
VX_SAME_VALUE(VX_KEY_KANA, irr::KEY_KANA);
VX_SAME_VALUE(VX_KEY_HANGUL, irr::KEY_HANGUL);
VX_SAME_VALUE(VX_KEY_JUNJA, irr::KEY_JUNJA);
VX_SAME_VALUE(VX_KEY_FINAL, irr::KEY_FINAL);
VX_SAME_VALUE(VX_KEY_HANJA, irr::KEY_HANJA);
VX_SAME_VALUE(VX_KEY_KANJI, irr::KEY_KANJI);
VX_SAME_VALUE(VX_KEY_ESCAPE, irr::KEY_ESCAPE);
VX_SAME_VALUE(VX_KEY_CONVERT, irr::KEY_CONVERT);
VX_SAME_VALUE(VX_KEY_NONCONVERT, irr::KEY_NONCONVERT);
VX_SAME_VALUE(VX_KEY_ACCEPT, irr::KEY_ACCEPT);
VX_SAME_VALUE(VX_KEY_MODECHANGE, irr::KEY_MODECHANGE);
VX_SAME_VALUE(VX_KEY_SPACE, irr::KEY_SPACE);
VX_SAME_VALUE(VX_KEY_PAGEUP, irr::KEY_PRIOR);
VX_SAME_VALUE(VX_KEY_PAGEDOWN, irr::KEY_NEXT);
VX_SAME_VALUE(VX_KEY_END, irr::KEY_END);
VX_SAME_VALUE(VX_KEY_HOME, irr::KEY_HOME);
VX_SAME_VALUE(VX_KEY_LEFT, irr::KEY_LEFT);
VX_SAME_VALUE(VX_KEY_UP, irr::KEY_UP);
VX_SAME_VALUE(VX_KEY_RIGHT, irr::KEY_RIGHT);
VX_SAME_VALUE(VX_KEY_DOWN, irr::KEY_DOWN);
VX_SAME_VALUE(VX_KEY_SELECT, irr::KEY_SELECT);
VX_SAME_VALUE(VX_KEY_PRINT, irr::KEY_PRINT);
VX_SAME_VALUE(VX_KEY_EXECUTE, irr::KEY_EXECUT);
VX_SAME_VALUE(VX_KEY_PRINTSCREEN, irr::KEY_SNAPSHOT);
VX_SAME_VALUE(VX_KEY_INSERT, irr::KEY_INSERT);
VX_SAME_VALUE(VX_KEY_DELETE, irr::KEY_DELETE);
VX_SAME_VALUE(VX_KEY_HELP, irr::KEY_HELP);
VX_SAME_VALUE(VX_KEY_0, irr::KEY_KEY_0);
VX_SAME_VALUE(VX_KEY_1, irr::KEY_KEY_1);
VX_SAME_VALUE(VX_KEY_2, irr::KEY_KEY_2);
VX_SAME_VALUE(VX_KEY_3, irr::KEY_KEY_3);
VX_SAME_VALUE(VX_KEY_4, irr::KEY_KEY_4);
VX_SAME_VALUE(VX_KEY_5, irr::KEY_KEY_5);
VX_SAME_VALUE(VX_KEY_6, irr::KEY_KEY_6);
VX_SAME_VALUE(VX_KEY_7, irr::KEY_KEY_7);
VX_SAME_VALUE(VX_KEY_8, irr::KEY_KEY_8);
VX_SAME_VALUE(VX_KEY_9, irr::KEY_KEY_9);
VX_SAME_VALUE(VX_KEY_A, irr::KEY_KEY_A);
VX_SAME_VALUE(VX_KEY_B, irr::KEY_KEY_B);
VX_SAME_VALUE(VX_KEY_C, irr::KEY_KEY_C);
VX_SAME_VALUE(VX_KEY_D, irr::KEY_KEY_D);
VX_SAME_VALUE(VX_KEY_E, irr::KEY_KEY_E);
VX_SAME_VALUE(VX_KEY_F, irr::KEY_KEY_F);
VX_SAME_VALUE(VX_KEY_G, irr::KEY_KEY_G);
VX_SAME_VALUE(VX_KEY_H, irr::KEY_KEY_H);
VX_SAME_VALUE(VX_KEY_I, irr::KEY_KEY_I);
VX_SAME_VALUE(VX_KEY_J, irr::KEY_KEY_J);
VX_SAME_VALUE(VX_KEY_K, irr::KEY_KEY_K);
VX_SAME_VALUE(VX_KEY_L, irr::KEY_KEY_L);
VX_SAME_VALUE(VX_KEY_M, irr::KEY_KEY_M);
VX_SAME_VALUE(VX_KEY_N, irr::KEY_KEY_N);
VX_SAME_VALUE(VX_KEY_O, irr::KEY_KEY_O);
VX_SAME_VALUE(VX_KEY_P, irr::KEY_KEY_P);
VX_SAME_VALUE(VX_KEY_Q, irr::KEY_KEY_Q);
VX_SAME_VALUE(VX_KEY_R, irr::KEY_KEY_R);
VX_SAME_VALUE(VX_KEY_S, irr::KEY_KEY_S);
VX_SAME_VALUE(VX_KEY_T, irr::KEY_KEY_T);
VX_SAME_VALUE(VX_KEY_U, irr::KEY_KEY_U);
VX_SAME_VALUE(VX_KEY_V, irr::KEY_KEY_V);
VX_SAME_VALUE(VX_KEY_W, irr::KEY_KEY_W);
VX_SAME_VALUE(VX_KEY_X, irr::KEY_KEY_X);
VX_SAME_VALUE(VX_KEY_Y, irr::KEY_KEY_Y);
VX_SAME_VALUE(VX_KEY_Z, irr::KEY_KEY_Z);
VX_SAME_VALUE(VX_KEY_LWIN, irr::KEY_LWIN);
VX_SAME_VALUE(VX_KEY_RWIN, irr::KEY_RWIN);
VX_SAME_VALUE(VX_KEY_APPS, irr::KEY_APPS);
VX_SAME_VALUE(VX_KEY_SLEEP, irr::KEY_SLEEP);
VX_SAME_VALUE(VX_KEY_NUMPAD0, irr::KEY_NUMPAD0);
VX_SAME_VALUE(VX_KEY_NUMPAD1, irr::KEY_NUMPAD1);
VX_SAME_VALUE(VX_KEY_NUMPAD2, irr::KEY_NUMPAD2);
VX_SAME_VALUE(VX_KEY_NUMPAD3, irr::KEY_NUMPAD3);
VX_SAME_VALUE(VX_KEY_NUMPAD4, irr::KEY_NUMPAD4);
VX_SAME_VALUE(VX_KEY_NUMPAD5, irr::KEY_NUMPAD5);
VX_SAME_VALUE(VX_KEY_NUMPAD6, irr::KEY_NUMPAD6);
VX_SAME_VALUE(VX_KEY_NUMPAD7, irr::KEY_NUMPAD7);
VX_SAME_VALUE(VX_KEY_NUMPAD8, irr::KEY_NUMPAD8);
VX_SAME_VALUE(VX_KEY_NUMPAD9, irr::KEY_NUMPAD9);
VX_SAME_VALUE(VX_KEY_MULTIPLY, irr::KEY_MULTIPLY);
VX_SAME_VALUE(VX_KEY_ADD, irr::KEY_ADD);
VX_SAME_VALUE(VX_KEY_SEPARATOR, irr::KEY_SEPARATOR);
VX_SAME_VALUE(VX_KEY_SUBTRACT, irr::KEY_SUBTRACT);
VX_SAME_VALUE(VX_KEY_DECIMAL, irr::KEY_DECIMAL);
VX_SAME_VALUE(VX_KEY_DIVIDE, irr::KEY_DIVIDE);
VX_SAME_VALUE(VX_KEY_F1, irr::KEY_F1);
VX_SAME_VALUE(VX_KEY_F2, irr::KEY_F2);
VX_SAME_VALUE(VX_KEY_F3, irr::KEY_F3);
VX_SAME_VALUE(VX_KEY_F4, irr::KEY_F4);
VX_SAME_VALUE(VX_KEY_F5, irr::KEY_F5);
VX_SAME_VALUE(VX_KEY_F6, irr::KEY_F6);
VX_SAME_VALUE(VX_KEY_F7, irr::KEY_F7);
VX_SAME_VALUE(VX_KEY_F8, irr::KEY_F8);
VX_SAME_VALUE(VX_KEY_F9, irr::KEY_F9);
VX_SAME_VALUE(VX_KEY_F10, irr::KEY_F10);
VX_SAME_VALUE(VX_KEY_F11, irr::KEY_F11);
VX_SAME_VALUE(VX_KEY_F12, irr::KEY_F12);
VX_SAME_VALUE(VX_KEY_F13, irr::KEY_F13);
VX_SAME_VALUE(VX_KEY_F14, irr::KEY_F14);
VX_SAME_VALUE(VX_KEY_F15, irr::KEY_F15);
VX_SAME_VALUE(VX_KEY_F16, irr::KEY_F16);
VX_SAME_VALUE(VX_KEY_F17, irr::KEY_F17);
VX_SAME_VALUE(VX_KEY_F18, irr::KEY_F18);
VX_SAME_VALUE(VX_KEY_F19, irr::KEY_F19);
VX_SAME_VALUE(VX_KEY_F20, irr::KEY_F20);
VX_SAME_VALUE(VX_KEY_F21, irr::KEY_F21);
VX_SAME_VALUE(VX_KEY_F22, irr::KEY_F22);
VX_SAME_VALUE(VX_KEY_F23, irr::KEY_F23);
VX_SAME_VALUE(VX_KEY_F24, irr::KEY_F24);
VX_SAME_VALUE(VX_KEY_NUMLOCK, irr::KEY_NUMLOCK);
VX_SAME_VALUE(VX_KEY_SCROLLLOCK, irr::KEY_SCROLL);
VX_SAME_VALUE(VX_KEY_LSHIFT, irr::KEY_LSHIFT);
VX_SAME_VALUE(VX_KEY_RSHIFT, irr::KEY_RSHIFT);
VX_SAME_VALUE(VX_KEY_LCONTROL, irr::KEY_LCONTROL);
VX_SAME_VALUE(VX_KEY_RCONTROL, irr::KEY_RCONTROL);
VX_SAME_VALUE(VX_KEY_LALT, irr::KEY_LMENU);
VX_SAME_VALUE(VX_KEY_RALT, irr::KEY_RMENU);
VX_SAME_VALUE(VX_KEY_SEMICOLON, irr::KEY_OEM_1);
VX_SAME_VALUE(VX_KEY_PLUS, irr::KEY_PLUS);
VX_SAME_VALUE(VX_KEY_COMMA, irr::KEY_COMMA);
VX_SAME_VALUE(VX_KEY_MINUS, irr::KEY_MINUS);
VX_SAME_VALUE(VX_KEY_PERIOD, irr::KEY_PERIOD);
VX_SAME_VALUE(VX_KEY_SLASH, irr::KEY_OEM_2);
VX_SAME_VALUE(VX_KEY_BACKQUOTE, irr::KEY_OEM_3);
VX_SAME_VALUE(VX_KEY_LBRACKET, irr::KEY_OEM_4);
VX_SAME_VALUE(VX_KEY_BACKSLASH, irr::KEY_OEM_5);
VX_SAME_VALUE(VX_KEY_RBRACKET, irr::KEY_OEM_6);
VX_SAME_VALUE(VX_KEY_QUOTE, irr::KEY_OEM_7);
VX_SAME_VALUE(VX_KEY_OEM_8, irr::KEY_OEM_8);
VX_SAME_VALUE(VX_KEY_OEM_AX, irr::KEY_OEM_AX);
VX_SAME_VALUE(VX_KEY_OEM_102, irr::KEY_OEM_102);
VX_SAME_VALUE(VX_KEY_ATTN, irr::KEY_ATTN);
VX_SAME_VALUE(VX_KEY_CRSEL, irr::KEY_CRSEL);
VX_SAME_VALUE(VX_KEY_EXSEL, irr::KEY_EXSEL);
VX_SAME_VALUE(VX_KEY_EREOF, irr::KEY_EREOF);
VX_SAME_VALUE(VX_KEY_PLAY, irr::KEY_PLAY);
VX_SAME_VALUE(VX_KEY_ZOOM, irr::KEY_ZOOM);
VX_SAME_VALUE(VX_KEY_PA1, irr::KEY_PA1);
VX_SAME_VALUE(VX_KEY_OEM_CLEAR, irr::KEY_OEM_CLEAR);
VX_SAME_VALUE(VX_KEY_NONE, irr::KEY_NONE);
// The two bits OnEvent puts in a key record's Modifiers.
VX_SAME_VALUE(VX_MODIFIER_SHIFT, 1);
VX_SAME_VALUE(VX_MODIFIER_CONTROL, 2);
VX_SAME_VALUE(VX_MOUSE_LEFT_PRESSED, irr::EMIE_LMOUSE_PRESSED_DOWN);
VX_SAME_VALUE(VX_MOUSE_RIGHT_PRESSED, irr::EMIE_RMOUSE_PRESSED_DOWN);
VX_SAME_VALUE(VX_MOUSE_MIDDLE_PRESSED, irr::EMIE_MMOUSE_PRESSED_DOWN);
VX_SAME_VALUE(VX_MOUSE_LEFT_RELEASED, irr::EMIE_LMOUSE_LEFT_UP);
VX_SAME_VALUE(VX_MOUSE_RIGHT_RELEASED, irr::EMIE_RMOUSE_LEFT_UP);
VX_SAME_VALUE(VX_MOUSE_MIDDLE_RELEASED, irr::EMIE_MMOUSE_LEFT_UP);
VX_SAME_VALUE(VX_MOUSE_MOVED, irr::EMIE_MOUSE_MOVED);
VX_SAME_VALUE(VX_MOUSE_WHEEL, irr::EMIE_MOUSE_WHEEL);
VX_SAME_VALUE(VX_MOUSE_LEFT_DOUBLE_CLICK, irr::EMIE_LMOUSE_DOUBLE_CLICK);
VX_SAME_VALUE(VX_MOUSE_RIGHT_DOUBLE_CLICK, irr::EMIE_RMOUSE_DOUBLE_CLICK);
VX_SAME_VALUE(VX_MOUSE_MIDDLE_DOUBLE_CLICK, irr::EMIE_MMOUSE_DOUBLE_CLICK);
VX_SAME_VALUE(VX_MOUSE_LEFT_TRIPLE_CLICK, irr::EMIE_LMOUSE_TRIPLE_CLICK);
VX_SAME_VALUE(VX_MOUSE_RIGHT_TRIPLE_CLICK, irr::EMIE_RMOUSE_TRIPLE_CLICK);
VX_SAME_VALUE(VX_MOUSE_MIDDLE_TRIPLE_CLICK, irr::EMIE_MMOUSE_TRIPLE_CLICK);
// The last public mouse event must also be the engine's last: an event added to Irrlicht's list
// raises EMIE_COUNT and stops the build here until the public constants follow.
VX_SAME_VALUE(VX_MOUSE_MIDDLE_TRIPLE_CLICK + 1, irr::EMIE_COUNT);

using namespace vx;

// Only the thread is checked, not whether the engine is started, so events left in the queue can
// still be read after it stops. The queues have no lock, which is why other threads are kept away.
int KeyEventAvailable(void) try { return truth(onOwnerThread(__func__) && keyQueue.available()); }
VX_CATCH(0)

const KeyEventRecord* ReadKeyEvent(void) try {
    return onOwnerThread(__func__) ? keyQueue.read(emptyKeyRecord) : &emptyKeyRecord;
}
VX_CATCH(&emptyKeyRecord)

int MouseEventAvailable(void) try { return truth(onOwnerThread(__func__) && mouseQueue.available()); }
VX_CATCH(0)

const MouseEventRecord* ReadMouseEvent(void) try {
    return onOwnerThread(__func__) ? mouseQueue.read(emptyMouseRecord) : &emptyMouseRecord;
}
VX_CATCH(&emptyMouseRecord)

void DisplayMouse(int visible) try {
    if (!started(__func__)) return;
    // Only the low byte counts: 1 shows the cursor, 256 hides it.
    context.Device->getCursorControl()->setVisible(flag8(visible));
}
VX_CATCH()

void SetMousePosition(float* x, float* y) try {
    // Both addresses are checked before anything moves, so a refused call leaves the cursor and
    // the caller's values unchanged.
    if (!started(__func__) || !given(__func__, x, "x") || !given(__func__, y, "y")) return;
    irr::gui::ICursorControl* cursor = context.Device->getCursorControl();
    // Read before the move, since the caller gets the old position back in the same variables. A
    // second call with them therefore returns the cursor to where it was.
    const irr::core::position2df before = cursor->getRelativePosition();
    // Two floats choose Irrlicht's relative form, where 0.5 and 0.5 are the middle of the window;
    // integers would be taken as pixels.
    cursor->setPosition(*x, *y);
    *x = before.X;
    *y = before.Y;
}
VX_CATCH()

// Works at any time, like the queues: with no window, no key is held.
int KeyDown(int keyCode) try {
    if (!onOwnerThread(__func__)) return 0;
    // Checked before held uses the code as an index into keyHeld.
    if (keyCode < 0 || keyCode >= kKeyCodes) {
        misuse(__func__, "%d is no key code (they are 0 to %d)", keyCode, kKeyCodes - 1);
        return 0;
    }
    return truth(held(keyCode));
}
VX_CATCH(0)

// ---- Mouse state and game controllers ------------------------------------

int MouseX(void) try { return started(__func__) ? mouse.x : 0; }
VX_CATCH(0)

int MouseY(void) try { return started(__func__) ? mouse.y : 0; }
VX_CATCH(0)

int MouseDown(int button) try {
    if (!started(__func__)) return 0;
    // The range check protects the index into mouse.held, which has just these three places.
    if (button < VX_BUTTON_LEFT || button > VX_BUTTON_MIDDLE) {
        misuse(__func__, "%d is no mouse button (0 left, 1 right, 2 middle)", button);
        return 0;
    }
    return truth(mouse.held[button]);
}
VX_CATCH(0)

namespace {

// The controller of that number, or null (and a message).
const Joystick* joystickFor(const char* function, int joystick) {
    // The start is checked first, so that a stopped engine is named as the reason rather than a
    // missing controller.
    if (!started(function)) return nullptr;
    if (joystick < 0 || joystick >= static_cast<int>(joysticks.size())) {
        // With an empty list the other message would give the range as 0 to -1.
        if (joysticks.empty())
            misuse(function, "there is no joystick %d: no joystick was found when the engine started", joystick);
        else
            misuse(function, "there is no joystick %d (they are 0 to %d)", joystick,
                   static_cast<int>(joysticks.size()) - 1);
        return nullptr;
    }
    // Points into the list, which startInput refills; callers use it within the same call and do
    // not keep it.
    return &joysticks[static_cast<size_t>(joystick)];
}

}  // namespace

int JoystickCount(void) try { return started(__func__) ? static_cast<int>(joysticks.size()) : 0; }
VX_CATCH(0)

float JoystickAxis(int joystick, int axis) try {
    const Joystick* j = joystickFor(__func__, joystick);
    if (!j) return 0.0f;
    // Checked against this controller's own count, so an axis it lacks is refused instead of
    // reading as centred.
    if (axis < 0 || axis >= j->axes) {
        misuse(__func__, "joystick %d has no axis %d (it has %d)", joystick, axis, j->axes);
        return 0.0f;
    }
    // The device gives -32768 or -32767 to 32767.
    return std::max(-1.0f, j->axis[axis] / 32767.0f);
}
VX_CATCH(0.0f)

int JoystickButtonDown(int joystick, int button) try {
    const Joystick* j = joystickFor(__func__, joystick);
    if (!j) return 0;
    if (button < 0 || button >= j->buttons) {
        misuse(__func__, "joystick %d has no button %d (it has %d)", joystick, button, j->buttons);
        return 0;
    }
    // With buttonStates 5, binary 101, buttons 0 and 2 give 1 and button 1 gives 0.
    return truth((j->buttonStates >> button) & 1u);
}
VX_CATCH(0)
