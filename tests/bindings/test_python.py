"""The Python binding as a game uses it: the package found in the build tree
(or an installed prefix, PYTHONPATH), the library found from there, a short
scene drawn in the level, pixels read back, refused handles, Vec3 values.
Run from a folder with Media/ in it, on a display."""
import ctypes
import os
import shutil
import struct
import subprocess
import tempfile
import unittest

import vornix as vx

GL_BACK, GL_RGBA, GL_UNSIGNED_BYTE = 0x0405, 0x1908, 0x1401
WIDTH, HEIGHT = 320, 240
BLUE = (0, 0, 255)
START = vx.Vec3(1750, 149, 1369)  # the walk's starting point, above the floor
TITLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "window-titles.sh")


class Frame:
    """The pixels of the frame under way, read from the back buffer."""

    gl = ctypes.CDLL("libGL.so.1")

    def __init__(self):
        self.pixels = (ctypes.c_ubyte * (WIDTH * HEIGHT * 4))()
        self.gl.glReadBuffer(GL_BACK)
        self.gl.glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, self.pixels)

    def at(self, x, y):  # y from the top
        i = ((HEIGHT - 1 - y) * WIDTH + x) * 4
        return tuple(self.pixels[i:i + 3])

    def colours(self):
        return {tuple(self.pixels[i:i + 3]) for i in range(0, len(self.pixels), 4)}

    def block(self, x, y, width, height):  # from the top
        return [self.at(i, j) for j in range(y, y + height) for i in range(x, x + width)]

    def share(self, colour):
        every = [tuple(self.pixels[i:i + 3]) for i in range(0, len(self.pixels), 4)]
        return every.count(colour) / len(every)


def bmp_pixel(path, x, y):
    """The colour at (x, y from the top) of an uncompressed 24- or 32-bit BMP file."""
    with open(path, "rb") as f:
        data = f.read()
    offset, = struct.unpack_from("<I", data, 10)
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    row = (bits * width + 31) // 32 * 4
    line = height - 1 - y if height > 0 else y
    i = offset + line * row + x * bits // 8
    return data[i + 2], data[i + 1], data[i]


def draw(red=0, green=0, blue=255):
    vx.EngineRunning()
    vx.BeginScene(red, green, blue)
    vx.DrawScene()
    frame = Frame()
    vx.EndScene()
    return frame


class Binding(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        assert vx.StartEngine(WIDTH, HEIGHT, 32, False, False, False, False) is True, vx.GetErrorText()

    @classmethod
    def tearDownClass(cls):
        vx.StopEngine()

    def setUp(self):
        vx.DeleteAllObjects()

    def test_a_white_cube_before_a_blue_background(self):
        cube = vx.CreateCube(10.0)
        self.assertTrue(cube)
        vx.SetObjectLightOff(cube)
        vx.CreateCamera(0, 0, -20, 0, 0, 0)
        frame = draw(*BLUE)
        self.assertEqual(frame.at(WIDTH // 2, HEIGHT // 2), (255, 255, 255))
        self.assertEqual(frame.at(2, 2), BLUE)
        # The frame as SaveScreenShot writes it.
        with tempfile.TemporaryDirectory() as folder:
            shot = os.path.join(folder, "frame.bmp")
            self.assertEqual(vx.SaveScreenShot(shot), 1, vx.GetErrorText())
            self.assertEqual(bmp_pixel(shot, WIDTH // 2, HEIGHT // 2), (255, 255, 255))
            self.assertEqual(bmp_pixel(shot, 2, 2), BLUE)
        # Moved out of sight, the cube leaves the background alone.
        vx.SetObjectPosition(cube, 0, 1000, 0)
        self.assertEqual(draw(*BLUE).colours(), {BLUE})

    def test_the_level_is_drawn_and_stops_a_fall(self):
        vx.OpenZipFile(os.path.join("Media", "map-20kdm2.pk3"), 1, 1)
        mesh = vx.LoadMesh("20kdm2.bsp")
        self.assertTrue(mesh, vx.GetErrorText())
        level = vx.CreateOctreeObject(mesh)
        selector = vx.CreateOctreeCollisionStatic(mesh, level)
        self.assertTrue(selector, vx.GetErrorText())
        vx.CreateCamera(START.X, START.Y, START.Z, START.X + 100, START.Y, START.Z)
        frame = draw(*BLUE)
        self.assertLess(frame.share(BLUE), 0.25, "the level should fill most of the view")
        self.assertGreater(len(frame.colours()), 50)
        # An ellipsoid dropped 1000 units comes to rest on the floor below the start.
        end, hit = vx.Vec3(), vx.NodeHandle()
        vx.RaycastEllipsoidFloats(selector, START.X, START.Y, START.Z, 30, 50, 30, 0, -1000, 0, end, hit)
        self.assertAlmostEqual(end.X, START.X, delta=1)
        self.assertLess(end.Y, START.Y)
        self.assertGreater(end.Y, START.Y - 1000 + 100, "the floor should stop the fall")
        self.assertEqual(hit, level)

    def test_refused_handles_give_zero_and_say_why(self):
        cube = vx.CreateCube(1.0)
        vx.ObjectDelete(cube)
        self.assertEqual(vx.ObjectPositionX(cube), 0.0)
        self.assertRegex(vx.GetErrorText(), r"^ObjectPositionX: 0x[0-9a-f]+ is not a live scene node$")
        self.assertEqual(vx.GetObjectId(None), 0)
        self.assertEqual(vx.GetErrorText(), "GetObjectId: no scene node given (the handle is 0)")
        # A handle of another type is refused before the call; its bare value by the engine.
        mesh = vx.LoadMesh(os.path.join("Media", "sydney.md2"))
        self.assertTrue(mesh, vx.GetErrorText())
        with self.assertRaisesRegex(TypeError, r"^ObjectPositionX: argument node wants a NodeHandle, got a MeshHandle$"):
            vx.ObjectPositionX(mesh)
        self.assertEqual(vx.ObjectPositionX(mesh.value), 0.0)
        self.assertRegex(vx.GetErrorText(), r"^ObjectPositionX: 0x[0-9a-f]+ is a mesh, not a scene node$")
        self.assertFalse(vx.NodeHandle())
        self.assertEqual(vx.NodeHandle(), None)
        self.assertEqual(vx.GetObjectName(None), "")

    def test_vectors_and_text_round_trip(self):
        node = vx.CreateCube(1.0)
        self.assertGreater(node.value, 0)
        vx.SetObjectPositionVector(node, vx.Vec3(1.5, -2.25, 1e6))
        out = vx.Vec3()
        vx.ObjectPositionVector(node, out)
        self.assertEqual(out, vx.Vec3(1.5, -2.25, 1e6))
        self.assertEqual(vx.ObjectPositionY(node), -2.25)
        self.assertEqual((out + vx.Vec3(1, 1, 1)) * 2, vx.Vec3(5, -2.5, 2e6 + 2))
        vx.SetObjectName(node, "cube é")
        self.assertEqual(vx.GetObjectName(node), "cube é")
        vx.SetWindowTitle("Vornix — Python")
        self.assertIs(vx.KeyEventAvailable(), False)
        self.assertEqual(vx.ReadKeyEvent().KeyCode, 0)
        self.assertEqual((vx.VX_KEY_ESCAPE, vx.VX_MOUSE_WHEEL, vx.VX_TIME_UNKNOWN), (0x1B, 7, 0xFFFFFFFF))

    def test_int_out_parameters_and_the_built_in_font(self):
        vx.CreateCamera(0, 0, -20, 0, 0, 0)
        x, y = ctypes.c_int(-7), ctypes.c_int(-7)
        self.assertIs(vx.ProjectToScreen(0, 0, 0, x, y), True, vx.GetErrorText())
        self.assertEqual((x.value, y.value), (WIDTH // 2, HEIGHT // 2))
        self.assertIs(vx.ProjectToScreen(0, 0, -40, ctypes.byref(x), ctypes.byref(y)), False)
        self.assertEqual((x.value, y.value), (WIDTH // 2, HEIGHT // 2))
        # Font None is the built-in font; text is measured from a str.
        self.assertGreater(vx.TextWidth(None, "Größe"), vx.TextWidth(None, "Gr"))
        self.assertEqual(vx.TextHeight(None, "a\nb"), 2 * vx.TextHeight(None, "a"))

    def test_a_wrong_argument_names_the_function_the_argument_and_what_it_wants(self):
        node, texture = vx.CreateCube(1.0), vx.LoadTexture(os.path.join("Media", "sydney.bmp"))
        self.assertTrue(texture, vx.GetErrorText())
        for call, args, message in [
                (vx.SetObjectPosition, (texture, 1, 2, 3), "SetObjectPosition: argument node wants a NodeHandle, got a TextureHandle"),
                (vx.SetObjectPosition, (node, "1", 2, 3), "SetObjectPosition: argument x wants a number, got a str"),
                (vx.SetObjectPosition, (node, 1, 2), "SetObjectPosition takes 4 arguments (node, x, y, z), 3 given"),
                (vx.ObjectPositionVector, (node, 3), "ObjectPositionVector: argument outPosition wants a Vec3 (or byref of one), got an int"),
                (vx.SetObjectName, (node, 7), "SetObjectName: argument name wants a str, got an int")]:
            with self.subTest(message=message), self.assertRaises(TypeError) as raised:
                call(*args)
            self.assertEqual(str(raised.exception), message)
        # An out-parameter is given as the variable or as byref of it.
        vx.SetObjectPosition(node, 4, 5, 6)
        plain, by_reference = vx.Vec3(), vx.Vec3()
        vx.ObjectPositionVector(node, plain)
        vx.ObjectPositionVector(node, ctypes.byref(by_reference))
        self.assertEqual((plain, by_reference), (vx.Vec3(4, 5, 6), vx.Vec3(4, 5, 6)))
        # Truth results are bools; flags take bools.
        self.assertIs(vx.EngineRunning(), True)
        self.assertIs(vx.KeyDown(vx.VX_KEY_ESCAPE), False)
        vx.ObjectOnOff(node, False)
        vx.SetObjectPosition(node, 0, 0, 0)
        vx.CreateCamera(0, 0, -20, 0, 0, 0)
        vx.SetObjectLightOff(node)
        self.assertEqual(draw(*BLUE).colours(), {BLUE})
        vx.ObjectOnOff(node, True)
        self.assertIn((255, 255, 255), draw(*BLUE).colours())

    def test_wide_text_and_file_names_from_python_strings(self):
        title = "Größe € Python"
        vx.SetWindowTitle(title)
        vx.EngineRunning()
        shown = subprocess.run(["bash", TITLES], capture_output=True, text=True, encoding="utf-8").stdout.splitlines()
        self.assertIn(title, shown)
        # The text drawn from a str is the one drawn from its code points as the library takes them.
        font = vx.LoadBitmapFont(os.path.join("Media", "Arial.bmp"))
        self.assertTrue(font, vx.GetErrorText())
        points = [ord(c) for c in "Größe €"] + [0]
        raw = (ctypes.c_uint32 * len(points))(*points) if ctypes.sizeof(ctypes.c_wchar) == 4 else None

        def drawn(text):
            vx.EngineRunning()
            vx.BeginScene(0, 0, 0)
            vx.Draw2DText(font, text, 10, 10, 300, 40)
            frame = Frame()
            vx.EndScene()
            return frame.block(0, 0, 160, 40)

        as_str = drawn("Größe €")
        self.assertNotEqual(as_str, drawn("Grosse E"))
        if raw is not None:
            self.assertEqual(as_str, drawn(ctypes.cast(raw, ctypes.c_wchar_p)))
        # A file with such a name loads.
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "Größe €.bmp")
            shutil.copy(os.path.join("Media", "sydney.bmp"), path)
            self.assertTrue(vx.LoadTexture(path), vx.GetErrorText())


if __name__ == "__main__":
    unittest.main(verbosity=2)
