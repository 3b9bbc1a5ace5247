"""The walk example in Python, Lua and Pascal, run as CI runs the examples:
VORNIX_EXAMPLE_FRAMES frames, then a screenshot. The three walk the same
fixed steps through the same level, so their pictures must be the same to
the pixel; the level must be in them, and the walk must have moved.
Usage: test_walk.py SOURCE BUILD WORK (run on a display)"""
import os
import subprocess
import sys
import unittest

SOURCE, BUILD, WORK = sys.argv[1:4]
del sys.argv[1:4]
EXAMPLES = os.path.join(SOURCE, "examples")


def pixels(path):
    """The pixel bytes of an uncompressed BMP file, with its size."""
    with open(path, "rb") as f:
        data = f.read()
    offset = int.from_bytes(data[10:14], "little")
    width = int.from_bytes(data[18:22], "little", signed=True)
    height = int.from_bytes(data[22:26], "little", signed=True)
    return (width, height), data[offset:]


def walk(language, frames):
    shot = os.path.join(WORK, "walk-%s-%d.bmp" % (language, frames))
    env = dict(os.environ, VORNIX_EXAMPLE_FRAMES=str(frames), VORNIX_EXAMPLE_SHOT=shot,
               PYTHONPATH=os.path.join(BUILD, "python"), LUA_PATH=os.path.join(BUILD, "lua", "?.lua"))
    if language == "python":
        command = [sys.executable, os.path.join(EXAMPLES, "walk.py")]
    elif language == "lua":
        command = ["luajit", os.path.join(EXAMPLES, "walk.lua")]
    else:
        command = ["bash", os.path.join(SOURCE, "tests", "bindings", "run_pascal.sh"), os.path.join(EXAMPLES, "walk.pas"),
                   os.path.join(BUILD, "pascal"), BUILD, os.path.join(WORK, "pascal")]
    run = subprocess.run(command, cwd=BUILD, env=env, capture_output=True, text=True, timeout=240)
    if run.returncode != 0:
        raise AssertionError("walk.%s ended with status %d:\n%s%s" % (language, run.returncode, run.stdout, run.stderr))
    return pixels(shot)


class Walk(unittest.TestCase):
    def test_the_three_walks_see_the_same_level(self):
        os.makedirs(WORK, exist_ok=True)
        size, python = walk("python", 60)
        self.assertEqual(size, (800, 600))
        colours = {python[i:i + 3] for i in range(0, len(python) - 3, 3 * 97)}
        self.assertGreater(len(colours), 100, "the level should be in the picture")
        self.assertNotEqual(walk("python", 1)[1], python, "the walk should have moved")
        for language in ("lua", "pascal"):
            with self.subTest(language=language):
                self.assertEqual(walk(language, 60), (size, python))


if __name__ == "__main__":
    unittest.main(verbosity=2)
