// The event receiver with its key and mouse queues, and the cursor.
#include "loading.h"

namespace vx {
namespace {

// A ring of 256 records in static storage holding up to 255 unread events:
// when the writer catches up with the reader, the oldest unread is dropped.
// Reads hand out the slot's address; nothing is copied or allocated.
template <typename Record>
struct EventQueue {
    Record slots[256];
    unsigned writeIndex;
    unsigned readIndex;

    Record& next() { return slots[writeIndex]; }
    void commit() {
        writeIndex = (writeIndex + 1) & 0xFF;
        if (writeIndex == readIndex) readIndex = (readIndex + 1) & 0xFF;
    }
    bool available() const { return readIndex != writeIndex; }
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
const KeyEventRecord emptyKeyRecord{};
const MouseEventRecord emptyMouseRecord{};

void passToActiveCamera(const irr::SEvent& event) {
    if (!context.SceneManager) return;
    if (irr::scene::ICameraSceneNode* camera = context.SceneManager->getActiveCamera()) camera->OnEvent(event);
}

class StackedEventReceiver : public irr::IEventReceiver {
public:
    bool OnEvent(const irr::SEvent& event) override {
        if (event.EventType == irr::EET_MOUSE_INPUT_EVENT) {
            MouseEventRecord& r = mouseQueue.next();
            r.EventKind = event.MouseInput.Event;
            r.WheelDelta = event.MouseInput.Wheel;
            r.CursorX = event.MouseInput.X;
            r.CursorY = event.MouseInput.Y;
            mouseQueue.commit();
            passToActiveCamera(event);
        } else if (event.EventType == irr::EET_KEY_INPUT_EVENT) {
            KeyEventRecord& r = keyQueue.next();
            r.KeyCode = event.KeyInput.Key;
            r.Pressed = event.KeyInput.PressedDown ? 1 : 0;
            r.Modifiers = (event.KeyInput.Shift ? 1 : 0) | (event.KeyInput.Control ? 2 : 0);
            keyQueue.commit();
            passToActiveCamera(event);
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

}  // namespace vx

using namespace vx;

int KeyEventAvailable(void) try { return truth(keyQueue.available()); }
VX_CATCH(0)

const KeyEventRecord* ReadKeyEvent(void) try { return keyQueue.read(emptyKeyRecord); }
VX_CATCH(&emptyKeyRecord)

int MouseEventAvailable(void) try { return truth(mouseQueue.available()); }
VX_CATCH(0)

const MouseEventRecord* ReadMouseEvent(void) try { return mouseQueue.read(emptyMouseRecord); }
VX_CATCH(&emptyMouseRecord)

void DisplayMouse(int visible) try {
    if (!started(__func__)) return;
    context.Device->getCursorControl()->setVisible(flag8(visible));
}
VX_CATCH()

void SetMousePosition(float* x, float* y) try {
    if (!started(__func__) || !given(__func__, x, "x") || !given(__func__, y, "y")) return;
    irr::gui::ICursorControl* cursor = context.Device->getCursorControl();
    const irr::core::position2df before = cursor->getRelativePosition();
    cursor->setPosition(*x, *y);
    *x = before.X;
    *y = before.Y;
}
VX_CATCH()
