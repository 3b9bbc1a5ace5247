"""tools/messages.py on small sources: each message an exported function can
print lands in that function's list, through its helpers too, and one it
cannot place is named instead of lost."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tools"))
import messages  # noqa: E402

SOURCE = r'''
namespace vx {
namespace {
bool opened(const char* function, const char* name) {
    fail(function, "cannot open \"%s\"", name);
    return false;
}
}  // namespace
}  // namespace vx

int KeyDown(int keyCode) try {
    if (keyCode > 9) {
        misuse(__func__, "%d is no key code (they are 0 to %d)", keyCode,
               9);
        return 0;
    }
    return 1;
}
VX_CATCH(0)

int SaveScreenShot(const char* fileName) try {
    if (!opened(__func__, fileName)) return 0;
    fail(__func__, "cannot write \"%s\": "
                   "%s", fileName, systemReason(errno, reason, sizeof reason));
    fail(__func__, "100%% of nothing");
    return 1;
}
VX_CATCH(0)
'''


def read(sources, names=("KeyDown", "SaveScreenShot")):
    with tempfile.TemporaryDirectory() as engine:
        for name, text in sources.items():
            with open(os.path.join(engine, name), "w", encoding="utf-8") as f:
                f.write(text)
        return messages.messages(engine, list(names))


class Messages(unittest.TestCase):
    def test_each_message_goes_to_its_function(self):
        found, unplaced = read({"input.cpp": SOURCE})
        self.assertEqual(unplaced, [])
        self.assertEqual(found["KeyDown"], [("misuse", "… is no key code (they are 0 to …)")])
        self.assertEqual(found["SaveScreenShot"], [
            ("fail", 'cannot write "…": the system\'s reason, e.g. no such file or directory'),
            ("fail", "100% of nothing"),
            ("fail", 'cannot open "…"'),
        ])

    def test_a_helper_in_another_source_counts_and_shared_guards_do_not(self):
        helper = 'bool Room::open(const char* function) {\n    fail(function, "no display");\n    return false;\n}\n'
        caller = 'int KeyDown(int k) try {\n    room.open(__func__);\n    return 0;\n}\nVX_CATCH(0)\n'
        guard = 'void notStarted(const char* function) { misuse(function, "the engine is not started"); }\n'
        found, unplaced = read({"platform.cpp": helper, "input.cpp": caller, "refusals.cpp": guard})
        self.assertEqual(found["KeyDown"], [("fail", "no display")])
        self.assertEqual(unplaced, [])

    def test_a_helper_reached_through_another_or_a_constructor_counts(self):
        text = (
            'int capped(const char* function, int r) {\n    misuse(function, "a rate of %d is capped", r);\n'
            '    return r;\n}\n'
            'struct Emission {\n    Emission(const char* function, int r)\n        : rate(capped(function, r)) {}\n'
            '    int rate;\n};\n'
            'int KeyDown(int k) try {\n    Emission emission(__func__, k);\n    return 0;\n}\nVX_CATCH(0)\n')
        found, unplaced = read({"particles.cpp": text})
        self.assertEqual(found["KeyDown"], [("misuse", "a rate of … is capped")])
        self.assertEqual(unplaced, [])

    def test_messages_it_cannot_place_are_named(self):
        cases = [
            # no literal text
            'int KeyDown(int k) try {\n    fail(__func__, text);\n    return 0;\n}\nVX_CATCH(0)\n',
            # said for a function outside any exported one
            'static void later() {\n    misuse(__func__, "too late");\n}\n',
            # a helper no exported function calls with __func__
            'void helper(const char* function) {\n    fail(function, "unused");\n}\n',
        ]
        for text in cases:
            with self.subTest(text=text):
                found, unplaced = read({"input.cpp": text})
                self.assertEqual(len(unplaced), 1, unplaced)
                self.assertTrue(unplaced[0].startswith("engine/input.cpp:2: "), unplaced)


if __name__ == "__main__":
    unittest.main()
