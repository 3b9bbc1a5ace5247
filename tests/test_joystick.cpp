// Game controllers as the device finds them when the engine starts: on
// Linux stand-in joystick devices that the test drives (stand_in_joystick.h
// says how), on every platform the answers with none.
#include "harness.h"

#include "stand_in_joystick.h"

#include <functional>

namespace {

// The engine started anew, so that the device looks for controllers again.
void restartEngine() {
    StopEngine();
    vxtest::startEngine();
}

void runOnce() { EngineRunning(); }

}  // namespace

TEST(Joysticks, StandInsAreFoundAndReadAsOfTheLastEngineRunning) {
    const unsigned char axes[] = {2, 6}, buttons[] = {4, 12};
    ASSERT_EQ(vxtest_stand_in_joysticks(2, axes, buttons), 1) << "no stand-in joysticks on this platform";
    restartEngine();
    ASSERT_EQ(JoystickCount(), 2);
    runOnce();
    EXPECT_EQ(JoystickAxis(0, 0), 0.0f);
    EXPECT_EQ(JoystickButtonDown(1, 11), 0);

    vxtest_stand_in_axis(0, 0, 32767);
    vxtest_stand_in_axis(0, 1, -32767);
    vxtest_stand_in_axis(1, 5, -32768);
    vxtest_stand_in_axis(1, 2, 16384);
    vxtest_stand_in_button(0, 3, 1);
    vxtest_stand_in_button(1, 11, 1);
    vxtest_stand_in_button(1, 0, 1);
    // Nothing changes before the next EngineRunning.
    EXPECT_EQ(JoystickAxis(0, 0), 0.0f);
    EXPECT_EQ(JoystickButtonDown(0, 3), 0);
    runOnce();
    EXPECT_EQ(JoystickAxis(0, 0), 1.0f);
    EXPECT_EQ(JoystickAxis(0, 1), -1.0f);
    EXPECT_EQ(JoystickAxis(1, 5), -1.0f);
    EXPECT_NEAR(JoystickAxis(1, 2), 0.5f, 0.001f);
    EXPECT_EQ(JoystickAxis(1, 0), 0.0f);
    EXPECT_EQ(JoystickButtonDown(0, 3), 1);
    EXPECT_EQ(JoystickButtonDown(0, 2), 0);
    EXPECT_EQ(JoystickButtonDown(1, 11), 1);
    EXPECT_EQ(JoystickButtonDown(1, 0), 1);

    // Held until released; an axis stays where it was moved.
    runOnce();
    EXPECT_EQ(JoystickButtonDown(0, 3), 1);
    vxtest_stand_in_button(0, 3, 0);
    vxtest_stand_in_axis(0, 0, 0);
    runOnce();
    EXPECT_EQ(JoystickButtonDown(0, 3), 0);
    EXPECT_EQ(JoystickAxis(0, 0), 0.0f);
    EXPECT_EQ(JoystickAxis(0, 1), -1.0f);
    EXPECT_EQ(JoystickButtonDown(1, 11), 1);

    // What a controller does not have is refused, by its own number.
    struct Case {
        std::function<bool()> call;
        const char* said;
    };
    const Case cases[] = {
        {[] { return JoystickAxis(2, 0) == 0.0f; }, "JoystickAxis: there is no joystick 2 (they are 0 to 1)"},
        {[] { return JoystickAxis(-1, 0) == 0.0f; }, "JoystickAxis: there is no joystick -1 (they are 0 to 1)"},
        {[] { return JoystickAxis(0, 2) == 0.0f; }, "JoystickAxis: joystick 0 has no axis 2 (it has 2)"},
        {[] { return JoystickAxis(1, 6) == 0.0f; }, "JoystickAxis: joystick 1 has no axis 6 (it has 6)"},
        {[] { return JoystickButtonDown(0, 4) == 0; }, "JoystickButtonDown: joystick 0 has no button 4 (it has 4)"},
        {[] { return JoystickButtonDown(1, -1) == 0; }, "JoystickButtonDown: joystick 1 has no button -1 (it has 12)"},
        {[] { return JoystickButtonDown(5, 0) == 0; }, "JoystickButtonDown: there is no joystick 5 (they are 0 to 1)"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.call()) << c.said;
        EXPECT_STREQ(GetErrorText(), c.said);
    }
    // Controllers are found as the engine starts: gone at the next start.
    vxtest_stand_in_joysticks(0, nullptr, nullptr);
    restartEngine();
    EXPECT_EQ(JoystickCount(), 0);
}

TEST(Joysticks, WithoutControllersThereAreNone) {
    vxtest_stand_in_joysticks(0, nullptr, nullptr);
    restartEngine();
    EXPECT_EQ(JoystickCount(), 0);
    runOnce();
    EXPECT_EQ(JoystickAxis(0, 0), 0.0f);
    EXPECT_STREQ(GetErrorText(), "JoystickAxis: there is no joystick 0: no joystick was found when the engine started");
    EXPECT_EQ(JoystickButtonDown(0, 0), 0);
    EXPECT_STREQ(GetErrorText(),
                 "JoystickButtonDown: there is no joystick 0: no joystick was found when the engine started");
    StopEngine();
    EXPECT_EQ(JoystickCount(), 0);
    EXPECT_STREQ(GetErrorText(), "JoystickCount: the engine is not started");
}
