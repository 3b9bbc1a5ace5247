// The key and mouse queues, the receiver's hand-on to the camera, and the cursor.
#include "events.h"
#include "harness.h"

#include "input.h"
#include "xwindow.h"

#include <functional>
#include <string>
#include <vector>

using vxtest::drainQueues;
using vxtest::keyEvent;
using vxtest::mouseEvent;

namespace {

// Records every event that reaches the camera it is attached to.
class RecordingAnimator : public irr::scene::ISceneNodeAnimator {
public:
    // Event types in order of arrival, so a test can check how many events came and which were
    // first and last.
    std::vector<irr::EEVENT_TYPE> seen;
    void animateNode(irr::scene::ISceneNode*, irr::u32) override {}
    irr::scene::ISceneNodeAnimator* createClone(irr::scene::ISceneNode*, irr::scene::ISceneManager*) override {
        return nullptr;
    }
    // Irrlicht's camera passes events only to animators that answer true here, and the base class
    // answers false.
    bool isEventReceiverEnabled() const override { return true; }
    bool OnEvent(const irr::SEvent& e) override {
        seen.push_back(e.EventType);
        return true;
    }
};

}  // namespace

TEST(Queues, EmptyReadsGiveTheSameZeroRecord) {
    // The queues outlive a single test, so whatever an earlier one left must go before an empty
    // read can be checked.
    drainQueues();
    EXPECT_EQ(KeyEventAvailable(), 0);
    // Two reads in a row must give the same address: an empty queue answers with one fixed record
    // and not with null, so callers may read fields without a check.
    const KeyEventRecord* a = ReadKeyEvent();
    const KeyEventRecord* b = ReadKeyEvent();
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->KeyCode, 0);
    EXPECT_EQ(a->Pressed, 0);
    EXPECT_EQ(a->Modifiers, 0);
    EXPECT_EQ(MouseEventAvailable(), 0);
    const MouseEventRecord* m = ReadMouseEvent();
    EXPECT_EQ(m, ReadMouseEvent());
    EXPECT_EQ(m->EventKind, 0);
    EXPECT_EQ(m->WheelDelta, 0.f);
    EXPECT_EQ(m->CursorX, 0);
    EXPECT_EQ(m->CursorY, 0);
    // Checked when compiling: a field added or widened in either record stops the build here.
    static_assert(sizeof(KeyEventRecord) == 12 && sizeof(MouseEventRecord) == 16, "record layout");
}

TEST(Queues, KeyRecordsCarryCodePressAndModifiers) {
    drainQueues();
    // Events are handed straight to the receiver, so neither X nor a call to EngineRunning plays a
    // part.
    irr::IEventReceiver& r = vx::receiver();
    // The last two flags become bits of Modifiers: the first adds 1 and the second adds 2. Both
    // set gives the 3 expected below, and KEY_UP with only the first gives 1.
    EXPECT_TRUE(r.OnEvent(keyEvent(irr::KEY_KEY_A, true, true, true)));
    EXPECT_TRUE(r.OnEvent(keyEvent(irr::KEY_KEY_A, false)));
    EXPECT_TRUE(r.OnEvent(keyEvent(irr::KEY_UP, true, true, false)));
    EXPECT_TRUE(r.OnEvent(mouseEvent(irr::EMIE_MOUSE_WHEEL, 7, 9, -1.5f)));
    irr::SEvent other{};
    other.EventType = irr::EET_USER_EVENT;
    EXPECT_TRUE(r.OnEvent(other));  // handled, queued nowhere

    const KeyEventRecord* k = ReadKeyEvent();
    EXPECT_EQ(k->KeyCode, irr::KEY_KEY_A);
    EXPECT_EQ(k->Pressed, 1);
    EXPECT_EQ(k->Modifiers, 3);
    k = ReadKeyEvent();
    EXPECT_EQ(k->Pressed, 0);
    EXPECT_EQ(k->Modifiers, 0);
    k = ReadKeyEvent();
    EXPECT_EQ(k->KeyCode, irr::KEY_UP);
    EXPECT_EQ(k->Modifiers, 1);
    // Three keys were read and none is left, so the wheel event and the user event did not land
    // among the keys.
    EXPECT_EQ(KeyEventAvailable(), 0);

    const MouseEventRecord* m = ReadMouseEvent();
    EXPECT_EQ(m->EventKind, irr::EMIE_MOUSE_WHEEL);
    EXPECT_EQ(m->WheelDelta, -1.5f);
    EXPECT_EQ(m->CursorX, 7);
    EXPECT_EQ(m->CursorY, 9);
    EXPECT_EQ(MouseEventAvailable(), 0);
}

TEST(Queues, FullRingKeepsThe255Newest) {
    drainQueues();
    irr::IEventReceiver& r = vx::receiver();
    // 300 presses into room for 255 push out the 45 oldest, so the first code left is 46 and the
    // last is 46 + 254 = 300. Codes above 255, which KeyDown refuses, are still queued like the
    // others.
    for (int i = 1; i <= 300; ++i) r.OnEvent(keyEvent(static_cast<irr::EKEY_CODE>(i), true));
    // One event more than fits: only the first is lost, and the positions left run from 2 to 256.
    // The mouse has a ring of its own, so these push out no keys.
    for (int i = 1; i <= 256; ++i) r.OnEvent(mouseEvent(irr::EMIE_MOUSE_MOVED, i, -i));

    // The answer is a yes or no and not a count: it is 1 with 255 events waiting. That is why the
    // loops below read until it turns 0.
    EXPECT_EQ(KeyEventAvailable(), 1);
    std::vector<int> keys;
    while (KeyEventAvailable()) keys.push_back(ReadKeyEvent()->KeyCode);
    // Must stop the test when it fails, since the loop below indexes 255 elements.
    ASSERT_EQ(keys.size(), 255u);
    for (int i = 0; i < 255; ++i) EXPECT_EQ(keys[i], 46 + i);

    std::vector<int> xs;
    while (MouseEventAvailable()) xs.push_back(ReadMouseEvent()->CursorX);
    ASSERT_EQ(xs.size(), 255u);
    for (int i = 0; i < 255; ++i) EXPECT_EQ(xs[i], 2 + i);
    EXPECT_EQ(ReadKeyEvent()->KeyCode, 0);
}

TEST(Receiver, HandsKeyAndMouseEventsToTheActiveCamera) {
    vxtest::startEngine();
    drainQueues();
    irr::scene::ISceneManager* smgr = vx::context.SceneManager;
    irr::IEventReceiver& r = vx::receiver();
    // An earlier test may have left a camera active; the receiver must also work with none.
    smgr->setActiveCamera(nullptr);
    EXPECT_TRUE(r.OnEvent(keyEvent(irr::KEY_KEY_B, true)));  // no camera: only queued
    EXPECT_EQ(ReadKeyEvent()->KeyCode, irr::KEY_KEY_B);

    // Irrlicht makes a newly added camera the active one by default, so no setActiveCamera call is
    // needed.
    irr::scene::ICameraSceneNode* camera = smgr->addCameraSceneNode();
    auto* recorder = new RecordingAnimator;
    camera->addAnimator(recorder);
    // More events than the queue holds: the camera must get each of them even while older ones are
    // being pushed out of the queue.
    for (int i = 0; i < 300; ++i) r.OnEvent(keyEvent(irr::KEY_KEY_C, i % 2 == 0));  // the queue is full by now
    r.OnEvent(mouseEvent(irr::EMIE_MOUSE_MOVED, 1, 2));
    irr::SEvent other{};
    other.EventType = irr::EET_USER_EVENT;
    r.OnEvent(other);
    // 300 keys and one mouse move. The user event sent last is not handed on, so the mouse move
    // stays the last one seen.
    ASSERT_EQ(recorder->seen.size(), 301u);
    EXPECT_EQ(recorder->seen.back(), irr::EET_MOUSE_INPUT_EVENT);
    EXPECT_EQ(recorder->seen.front(), irr::EET_KEY_INPUT_EVENT);
    // Gives up the reference that came with new. The camera took its own in addAnimator, so the
    // recorder must not be touched through this pointer afterwards.
    recorder->drop();
    camera->remove();
    drainQueues();
}

TEST(Receiver, RealXEventsArriveThroughEngineRunning) {
    vxtest::startEngine();
    drainQueues();
    vxtest::EngineWindow x;
    ASSERT_TRUE(vxtest::focusEngineWindow(x));
    Display* d = x.display;
    const Window w = x.window;
    // Starts the pointer at a known place away from the later target, as a warp to where it
    // already is would bring no motion event.
    XWarpPointer(d, None, w, 0, 0, 0, 0, 100, 100);
    XSync(d, False);
    // Takes in the events of the focus change and the warp, so that the drain after it removes
    // them and only the input below is counted.
    for (int i = 0; i < 5; ++i) EngineRunning();
    drainQueues();

    const KeyCode up = XKeysymToKeycode(d, XK_Up);
    XTestFakeKeyEvent(d, up, True, CurrentTime);
    XTestFakeKeyEvent(d, up, False, CurrentTime);
    XWarpPointer(d, None, w, 0, 0, 0, 0, 200, 150);
    // Waits until the X server has handled the requests, so the bounded loop below does not spend
    // its turns before the events exist.
    XSync(d, False);
    for (int i = 0; i < 20 && !(KeyEventAvailable() && MouseEventAvailable()); ++i) EngineRunning();

    ASSERT_EQ(KeyEventAvailable(), 1);
    const KeyEventRecord* k = ReadKeyEvent();
    EXPECT_EQ(k->KeyCode, irr::KEY_UP);
    EXPECT_EQ(k->Pressed, 1);
    ASSERT_EQ(MouseEventAvailable(), 1);
    // One move may arrive as several events, so only the last one is held to the target. The check
    // above guarantees at least one, so m is not null after the loop.
    const MouseEventRecord* m = nullptr;
    while (MouseEventAvailable()) m = ReadMouseEvent();
    EXPECT_EQ(m->EventKind, irr::EMIE_MOUSE_MOVED);
    EXPECT_EQ(m->CursorX, 200);
    EXPECT_EQ(m->CursorY, 150);
    drainQueues();
}

TEST(Cursor, SetMousePositionMovesAndReportsWhereItWas) {
    vxtest::startEngine();
    irr::gui::ICursorControl* cursor = vx::context.Device->getCursorControl();
    cursor->setPosition(0.25f, 0.75f);
    float x = 0.5f, y = 0.5f;
    // Both variables go in as the new position and come back as the old one: 0.5, 0.5 in and 0.25,
    // 0.75 out.
    SetMousePosition(&x, &y);
    // The cursor sits on whole pixels, so a relative position comes back only nearly equal.
    EXPECT_NEAR(x, 0.25f, 0.01f);
    EXPECT_NEAR(y, 0.75f, 0.01f);
    const irr::core::position2df now = cursor->getRelativePosition();
    EXPECT_NEAR(now.X, 0.5f, 0.01f);
    EXPECT_NEAR(now.Y, 0.5f, 0.01f);

    // Without either address nothing moves, the other variable keeps its
    // value, and the call says which address was missing.
    x = 0.1f;
    y = 0.9f;
    // 0.1 and 0.9 differ from the cursor's 0.5, so both a move and a write of the old position
    // would show.
    SetMousePosition(nullptr, &y);
    EXPECT_EQ(y, 0.9f);
    EXPECT_STREQ(GetErrorText(), "SetMousePosition: x is a null address");
    SetMousePosition(&x, nullptr);
    EXPECT_EQ(x, 0.1f);
    EXPECT_STREQ(GetErrorText(), "SetMousePosition: y is a null address");
    const irr::core::position2df after = cursor->getRelativePosition();
    EXPECT_NEAR(after.X, 0.5f, 0.01f);
    EXPECT_NEAR(after.Y, 0.5f, 0.01f);
}

TEST(Cursor, DisplayMouseUsesLowByte) {
    vxtest::startEngine();
    irr::gui::ICursorControl* cursor = vx::context.Device->getCursorControl();
    // Shows the cursor first, so that hiding it below is a real change.
    DisplayMouse(1);
    EXPECT_TRUE(cursor->isVisible());
    // 256 is 0x100, whose low byte is 0, so it hides; 0x101 has low byte 1 and shows.
    DisplayMouse(256);
    EXPECT_FALSE(cursor->isVisible());
    DisplayMouse(0x101);
    EXPECT_TRUE(cursor->isVisible());
}

namespace {

// Pumps the window until a key event with this code and press is queued;
// the events before it are read.
bool pumpUntil(int keyCode, int pressed) {
    // The limit makes an event that never comes fail the caller's check instead of hanging the
    // test.
    for (int i = 0; i < 50; ++i) {
        EngineRunning();
        while (KeyEventAvailable()) {
            const KeyEventRecord* k = ReadKeyEvent();
            // Returns at the match, so events queued after it stay for the caller.
            if (k->KeyCode == keyCode && k->Pressed == pressed) return true;
        }
    }
    return false;
}

}  // namespace

TEST(Keys, KeyDownFollowsRealPressesAndReleasesAndLeavesTheQueue) {
    vxtest::startEngine();
    vxtest::EngineWindow x;
    ASSERT_TRUE(vxtest::focusEngineWindow(x));
    Display* d = x.display;
    for (int i = 0; i < 5; ++i) EngineRunning();
    drainQueues();
    EXPECT_EQ(KeyDown(VX_KEY_SPACE), 0);

    const KeyCode space = XKeysymToKeycode(d, XK_space);
    XTestFakeKeyEvent(d, space, True, CurrentTime);
    XSync(d, False);
    // Waits without reading, unlike pumpUntil, because the press must still be in the queue for
    // the checks that follow.
    for (int i = 0; i < 50 && !KeyEventAvailable(); ++i) EngineRunning();
    EXPECT_EQ(KeyDown(VX_KEY_SPACE), 1);
    EXPECT_EQ(KeyDown(VX_KEY_A), 0);
    // The press is still queued, and reading it leaves the key held.
    ASSERT_EQ(KeyEventAvailable(), 1);
    const KeyEventRecord* k = ReadKeyEvent();
    EXPECT_EQ(k->KeyCode, VX_KEY_SPACE);
    EXPECT_EQ(k->Pressed, 1);
    EXPECT_EQ(KeyDown(VX_KEY_SPACE), 1);

    // Shift held with it: the left Shift, and Shift whichever side.
    const KeyCode shift = XKeysymToKeycode(d, XK_Shift_L);
    XTestFakeKeyEvent(d, shift, True, CurrentTime);
    XSync(d, False);
    ASSERT_TRUE(pumpUntil(VX_KEY_LSHIFT, 1));
    EXPECT_EQ(KeyDown(VX_KEY_LSHIFT), 1);
    EXPECT_EQ(KeyDown(VX_KEY_SHIFT), 1);
    EXPECT_EQ(KeyDown(VX_KEY_RSHIFT), 0);
    EXPECT_EQ(KeyDown(VX_KEY_SPACE), 1);

    XTestFakeKeyEvent(d, space, False, CurrentTime);
    XSync(d, False);
    ASSERT_TRUE(pumpUntil(VX_KEY_SPACE, 0));
    EXPECT_EQ(KeyDown(VX_KEY_SPACE), 0);
    EXPECT_EQ(KeyDown(VX_KEY_SHIFT), 1);
    // A key pressed through XTest stays down in the X server until it is released, so leaving it
    // held would reach into later tests.
    XTestFakeKeyEvent(d, shift, False, CurrentTime);
    XSync(d, False);
    ASSERT_TRUE(pumpUntil(VX_KEY_LSHIFT, 0));
    EXPECT_EQ(KeyDown(VX_KEY_SHIFT), 0);
    EXPECT_EQ(KeyDown(VX_KEY_LSHIFT), 0);
    drainQueues();
}

TEST(Keys, CodesThatAreNoKeyAreNeverHeld) {
    // The nearest values on each side of the range, and the largest int.
    for (int code : {-1, 256, 0x7FFFFFFF}) {
        EXPECT_EQ(KeyDown(code), 0) << code;
        EXPECT_EQ(std::string(GetErrorText()), "KeyDown: " + std::to_string(code) + " is no key code (they are 0 to 255)");
    }
}

// A new window has no key held, whatever the last one had.
TEST(Keys, ARestartedEngineHasNoKeyHeld) {
    vxtest::startEngine();
    // No release ever follows this press, so only the restart can clear it.
    vx::receiver().OnEvent(keyEvent(irr::KEY_KEY_W, true));
    EXPECT_EQ(KeyDown(VX_KEY_W), 1);
    StopEngine();
    // The key is already up while no engine runs, not just after the next start.
    EXPECT_EQ(KeyDown(VX_KEY_W), 0);
    vxtest::startEngine();
    EXPECT_EQ(KeyDown(VX_KEY_W), 0);
    drainQueues();
}

// The cursor and the buttons as the last EngineRunning left them, from real
// X input: moved and pressed between two EngineRunnings, they change only
// with the second.
TEST(MouseState, FollowsRealMovesAndButtonsAsOfTheLastEngineRunning) {
    vxtest::startEngine();
    vxtest::EngineWindow x;
    ASSERT_TRUE(vxtest::focusEngineWindow(x));
    Display* d = x.display;
    // Hides the function of the same name above: this one waits for a state and reads no events,
    // so the queues fill until the drain at the end.
    auto pumpUntil = [](const std::function<bool()>& done) {
        for (int i = 0; i < 50 && !done(); ++i) EngineRunning();
        return done();
    };
    XWarpPointer(d, None, x.window, 0, 0, 0, 0, 120, 90);
    XSync(d, False);
    ASSERT_TRUE(pumpUntil([] { return MouseX() == 120 && MouseY() == 90; }))
        << MouseX() << ", " << MouseY();

    struct Case {
        const char* what;
        // X and the library number the buttons differently: right is 3 in X and 1 here, while
        // middle is 2 in both.
        unsigned xButton;
        int button;
    };
    const Case cases[] = {{"left", 1, VX_BUTTON_LEFT}, {"right", 3, VX_BUTTON_RIGHT}, {"middle", 2, VX_BUTTON_MIDDLE}};
    for (const Case& c : cases) {
        XTestFakeButtonEvent(d, c.xButton, True, CurrentTime);
        XWarpPointer(d, None, x.window, 0, 0, 0, 0, 300, 200);
        // The server has handled the press and the move once this returns, so the old values below
        // show that the state waits for EngineRunning and not that the input is late.
        XSync(d, False);
        // Not yet: no EngineRunning since.
        EXPECT_EQ(MouseDown(c.button), 0) << c.what;
        EXPECT_EQ(MouseX(), 120) << c.what;
        // Waits for both at once, since the press and the move may come in with different
        // EngineRunning calls.
        ASSERT_TRUE(pumpUntil([&] { return MouseDown(c.button) == 1 && MouseX() == 300; })) << c.what;
        EXPECT_EQ(MouseY(), 200) << c.what;
        for (const Case& other : cases)
            if (other.button != c.button) EXPECT_EQ(MouseDown(other.button), 0) << other.what << " with " << c.what;
        XTestFakeButtonEvent(d, c.xButton, False, CurrentTime);
        // Back to the starting point, because the next round again expects 120 before its first
        // EngineRunning.
        XWarpPointer(d, None, x.window, 0, 0, 0, 0, 120, 90);
        XSync(d, False);
        ASSERT_TRUE(pumpUntil([&] { return MouseDown(c.button) == 0 && MouseX() == 120; })) << c.what;
    }
    drainQueues();

    // What is no button is never held, and says so.
    for (int button : {-1, 3, 256}) {
        // 256 has low byte 0, the number of the left button; the message proves that the whole
        // value is judged, unlike in DisplayMouse.
        EXPECT_EQ(MouseDown(button), 0);
        EXPECT_EQ(GetErrorText(), "MouseDown: " + std::to_string(button) + " is no mouse button (0 left, 1 right, 2 middle)");
    }
}
