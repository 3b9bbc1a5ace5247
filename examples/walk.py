#!/usr/bin/env python3
"""A walk through the level with collision, in Python.

The camera walks forward a fixed step each frame; the level's collision
makes it slide along walls and stand on the floor, and it turns a quarter
when a wall stops it. Escape or closing the window ends it.

    PYTHONPATH=build/python python3 examples/walk.py       (from a folder with Media/)

With VORNIX_EXAMPLE_FRAMES=N it draws N frames, saves VORNIX_EXAMPLE_SHOT
(walk.png by default) and ends.
"""
import math
import os
import sys

import vornix as vx

STEP = 4.0                      # world units a frame
RADIUS = (30.0, 50.0, 30.0)     # the walker's ellipsoid
GRAVITY = 3.0                   # world units a frame, downwards

frames = int(os.environ.get("VORNIX_EXAMPLE_FRAMES", "0"))
if not vx.StartEngine(800, 600, 32, 0, 0, 0, 0):
    sys.exit("walk: " + vx.GetLastError())
vx.OpenZipFile("Media/map-20kdm2.pk3", 1, 1)
mesh = vx.LoadMesh("20kdm2.bsp")
if not mesh:
    sys.exit("walk: " + vx.GetLastError())
level = vx.CreateOctreeObject(mesh)
selector = vx.CreateOctreeCollisionStatic(mesh, level)

position = vx.Vec3(1750, 149, 1369)
heading = 0.0                   # degrees about Y, 0 along +X
camera = vx.CreateCamera(*position, position.X + 1, position.Y, position.Z)

drawn = 0
while vx.EngineRunning():
    escape = False
    while vx.KeyEventAvailable():
        event = vx.ReadKeyEvent()
        escape = escape or (event.KeyCode == vx.VX_KEY_ESCAPE and event.Pressed)
    if escape:
        break

    ahead = vx.Vec3(math.cos(math.radians(heading)), 0, math.sin(math.radians(heading))) * STEP
    moved, hit = vx.Vec3(), vx.NodeHandle()
    vx.RaycastEllipsoidFloats(selector, *position, *RADIUS, ahead.X, -GRAVITY, ahead.Z, moved, hit)
    if math.hypot(moved.X - position.X, moved.Z - position.Z) < STEP / 2:
        heading += 90.0         # a wall: turn a quarter
    position = moved
    look = position + vx.Vec3(math.cos(math.radians(heading)), 0, math.sin(math.radians(heading))) * 100
    vx.SetCameraPosition(camera, *position)
    vx.SetCameraTarget(camera, *look)

    vx.BeginScene(40, 60, 90)
    vx.DrawScene()
    vx.EndScene()
    vx.SetWindowTitle("Vornix walk (Python) - %d fps" % vx.GetFps())
    drawn += 1
    if frames and drawn == frames:
        shot = os.environ.get("VORNIX_EXAMPLE_SHOT", "walk.png")
        if not vx.SaveScreenShot(shot):
            sys.exit("walk: " + vx.GetLastError())
        break
vx.StopEngine()
