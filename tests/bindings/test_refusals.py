"""What the reference says a refused call reports, called through the Python
binding: each function given zeros and nulls with no engine started must
say one of the refusals its reference entry lists (or nothing, for those
that need no engine or take 0 as nothing to do)."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
import reference  # noqa: E402
import vornix as vx  # noqa: E402


def zeros(f):
    args = []
    for a in f["args"]:
        if a["kind"] in ("int", "flag", "int flag", "unsigned"):
            args.append(0)
        elif a["kind"] == "float":
            args.append(0.0)
        elif a["kind"] == "record":
            args.append(vx.Vec3())
        else:
            args.append(None)
    return args


class Refusals(unittest.TestCase):
    def test_every_function_says_what_its_reference_says(self):
        import json
        with open(os.environ.get("VORNIX_INTERFACE", "vornix-interface.json"), encoding="utf-8") as f:
            desc = json.load(f)
        for f in desc["functions"]:
            if f["name"] in ("StartEngine", "StartSoundEngine", "GetErrorText", "GetLastError", "ClearErrorText"):
                continue  # they would start something, or are the means of asking
            with self.subTest(function=f["name"]):
                vx.CreateCube(1.0)  # a known last error to tell a new one from
                before = vx.GetErrorText()
                getattr(vx, f["name"])(*zeros(f))
                said = vx.GetErrorText()
                listed = [m for when, m in reference.refusals(desc, f) if "not live" not in when]
                if f["name"] in reference.ZERO_IS_NOTHING or not listed:
                    self.assertEqual(said, before, "it should say nothing")
                else:
                    self.assertIn(said, listed)

if __name__ == "__main__":
    unittest.main(verbosity=1)
