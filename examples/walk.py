#!/usr/bin/env python3
"""walk, in Python: examples/walk.c's walk through a level, with collision,
through the Python binding; frame for frame the same walk. The arrow keys
walk and turn; Escape or closing the window ends it.

    cd build && PYTHONPATH=bindings/python python3 ../examples/walk.py

With VORNIX_EXAMPLE_FRAMES=N it draws exactly N frames, saves the last to
VORNIX_EXAMPLE_SHOT (or walk.png) and ends.
"""
import math
import os
import sys

import vornix as vx

frames = max(0, int(os.environ.get("VORNIX_EXAMPLE_FRAMES") or 0))


def fail(what):
    print("walk: %s: %s (is Media/ in the working directory?)" % (what, vx.GetErrorText()), file=sys.stderr)
    vx.StopEngine()
    sys.exit(1)


# No vertical sync when drawing a set number of frames: there is no one to watch them.
if not vx.StartEngine(512, 384, 32, 0, 0, 0, int(frames == 0)):
    sys.exit("walk: could not open a window: " + vx.GetErrorText())
font = vx.LoadBitmapFont("Media/Arial.bmp")

# The level lies in a zip archive: mount it, then load by name.
vx.OpenZipFile("Media/map-20kdm2.pk3", 1, 1)
mesh = vx.LoadMesh("20kdm2.bsp")
if not font or not mesh:
    fail("cannot load the font or the level")
level = vx.CreateOctreeObject(mesh)
# The level's triangles, for the collision response.
walls = vx.CreateOctreeCollisionStatic(mesh, level)
if not level or not walls:
    fail("cannot make the level's object or its selector")

# The walker's eyes, looking along -X; its body an ellipsoid 30 wide and 50
# high whose centre lies 30 below the eyes, pulled down by 800 units per
# second per second.
heading = 270.0                 # degrees: 0 looks along +Z, 90 along +X
camera = vx.CreateCamera(1750, 149, 1369, 1749, 149, 1369)
if not vx.AddCollisionResponse(camera, walls, 30, 50, 30, 800, 30):
    fail("cannot give the camera a collision response")
at = vx.Vec3()

frame = 0
while not (frames and frame >= frames) and vx.EngineRunning() and not vx.KeyDown(vx.VX_KEY_ESCAPE):
    frame += 1
    # What the walker wants this frame: turn (degrees) and step (world
    # units), a fixed amount per frame, along its own axes.
    step = 6.0 if vx.KeyDown(vx.VX_KEY_UP) else -6.0 if vx.KeyDown(vx.VX_KEY_DOWN) else 0.0
    turn = -2.0 if vx.KeyDown(vx.VX_KEY_LEFT) else 2.0 if vx.KeyDown(vx.VX_KEY_RIGHT) else 0.0
    if frames:  # walking by itself
        step, turn = 6.0, 0.5
    heading += turn
    vx.TurnObject(camera, 0, turn, 0)
    vx.MoveObject(camera, 0, 0, step)

    vx.BeginScene(166, 235, 255)
    vx.DrawScene()  # the response moves the camera as the scene is drawn
    vx.ObjectPositionVector(camera, at)
    vx.Draw2DText(font, "at %.0f, %.0f, %.0f facing %.0f degrees" % (at.X, at.Y, at.Z, math.fmod(heading, 360)),
                  10, 10, 500, 30)
    vx.Draw2DText(font, "arrow keys: walk and turn", 10, 30, 500, 50)
    vx.EndScene()
    vx.SetWindowTitle("Vornix Engine - walk (Python), %d fps" % vx.GetFps())

status = 0
if frames:
    shot = os.environ.get("VORNIX_EXAMPLE_SHOT") or "walk.png"
    if frame < frames:
        print("walk: the window closed after %d of %d frames" % (frame, frames), file=sys.stderr)
        status = 1
    elif not vx.SaveScreenShot(shot):
        print("walk: could not save %s: %s" % (shot, vx.GetErrorText()), file=sys.stderr)
        status = 1
    else:
        print("walk: %d frames drawn, the last saved to %s" % (frames, shot))
vx.StopEngine()
sys.exit(status)
