"""tools/interface.py on small headers: what the tags and the Extensions
blocks give each function, and the declarations it refuses, named."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tools"))
import interface  # noqa: E402

TOP = """/* A test interface. */
#define VORNIX_VERSION_MAJOR 1
#define VORNIX_VERSION_MINOR %d
#define VORNIX_VERSION_PATCH 0
typedef struct VornixNode* NodeHandle;
typedef struct Vec3 {
    float X, Y, Z;
} Vec3;
enum VornixFogType {
    VX_FOG_EXP = 0,
    VX_FOG_LINEAR = 1
};
/* ---- Objects ---- */
"""


def header(body, minor=0):
    return TOP % minor + body


class Tags(unittest.TestCase):
    def test_what_the_tags_and_blocks_give(self):
        desc = interface.describe(header(
            "/* Places it. x, y: world units (prose the tools do not read). @x,y world @visible flag @pos* deg */\n"
            "VX_API void Place(NodeHandle node, float x, float y, int visible, float posX, float posY, float posZ);\n"
            "/* ---- Extensions ---- */\n"
            "#ifndef _WIN32\n"
            "/* Extension: old. @fogType VX_FOG */\n"
            "VX_API void Old(int fogType);\n"
            "#endif\n"
            "/* ---- Extensions ---- */\n"
            "/* Extension: new. @value intflag @at unused */\n"
            "VX_API void New(int value, const Vec3* at);\n", minor=2))
        f = {fn["name"]: fn for fn in desc["functions"]}
        args = {a["name"]: a for a in f["Place"]["args"]}
        self.assertEqual(f["Place"]["doc"], "Places it. x, y: world units (prose the tools do not read).")
        self.assertEqual((args["x"]["unit"], args["y"]["unit"], args["x"]["tag"]), ("world units", "world units", "world"))
        self.assertEqual((args["visible"]["kind"], "unit" in args["visible"]), ("flag", False))
        self.assertEqual([args[n]["unit"] for n in ("posX", "posY", "posZ")], ["degrees"] * 3)
        self.assertEqual(f["Old"]["args"][0]["unit"], "VX_FOG_...")
        self.assertEqual(f["New"]["args"][0]["kind"], "int flag")
        self.assertEqual([(n, f[n]["version"], f[n]["windows"], f[n]["extension"]) for n in ("Place", "Old", "New")],
                         [("Place", "VORNIX_1", True, False), ("Old", "VORNIX_2", False, True),
                          ("New", "VORNIX_3", True, True)])
        self.assertEqual([fam["name"] for fam in desc["families"]].count("Extensions"), 1)

    def test_refused_declarations_are_named(self):
        cases = [
            ("/* Sets it. */\nVX_API void SetIt(NodeHandle node, float x);\n", "SetIt: the argument x (float) has no tag"),
            ("/* Sets it. @y world */\nVX_API void SetIt(float x);\n", "SetIt: the tag @y names no argument"),
            ("/* Sets it. @x world @x deg */\nVX_API void SetIt(float x);\n", "SetIt: x is tagged twice"),
            ("/* Sets it. @x metres */\nVX_API void SetIt(float x);\n", "SetIt: x is tagged 'metres', which is no tag"),
            ("/* Sets it. @x flag */\nVX_API void SetIt(float x);\n", "SetIt: x is float, but @flag is for int"),
            ("/* Sets it. @x VX_MIST */\nVX_API void SetIt(int x);\n", "SetIt: no constants are named VX_MIST_"),
            ("/* Sets it. @node id */\nVX_API void SetIt(NodeHandle node);\n", "SetIt: node (NodeHandle) needs no tag"),
            ("#define VX_SWITCHES(X) X(On, 1) X(Off, 0)\n", "defines no function-like macros"),
            ("/* Sets it. @x world*/\nVX_API void SetIt(float x);\n/* ---- Extensions ---- */\n",
             "VORNIX_VERSION_MINOR is 0 but the header has 1 Extensions blocks"),
        ]
        for body, message in cases:
            with self.subTest(message=message):
                with self.assertRaises(interface.HeaderError) as caught:
                    interface.describe(header(body))
                self.assertIn(message, str(caught.exception))


if __name__ == "__main__":
    unittest.main(verbosity=1)
