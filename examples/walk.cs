// walk, in C#: examples/walk.c's walk through a level, with collision,
// through the C# binding; frame for frame the same walk. The arrow keys walk
// and turn; Escape or closing the window ends it.
//
//     cd build && mcs -codepage:utf8 -r:bindings/csharp/Vornix.Net.dll -out:walk.exe ../examples/walk.cs
//     MONO_PATH=bindings/csharp mono walk.exe
//
// With VORNIX_EXAMPLE_FRAMES=N it draws exactly N frames, saves the last to
// VORNIX_EXAMPLE_SHOT (or walk.png) and ends.
using System;
using Vornix;
using static Vornix.Vx;

static class Walk
{
    static int Fail(string what)
    {
        Console.Error.WriteLine("walk: " + what + ": " + GetErrorText() + " (is Media/ in the working directory?)");
        StopEngine();
        return 1;
    }

    static int Main()
    {
        int frames;
        if (!int.TryParse(Environment.GetEnvironmentVariable("VORNIX_EXAMPLE_FRAMES"), out frames) || frames < 0) frames = 0;

        // No vertical sync when drawing a set number of frames: there is no one to watch them.
        if (!StartEngine(512, 384, 32, false, false, 0, frames == 0))
        {
            Console.Error.WriteLine("walk: could not open a window: " + GetErrorText());
            return 1;
        }
        FontHandle font = LoadBitmapFont("Media/Arial.bmp");

        // The level lies in a zip archive: mount it, then load by name.
        OpenZipFile("Media/map-20kdm2.pk3", true, true);
        MeshHandle mesh = LoadMesh("20kdm2.bsp");
        if (font.IsNull || mesh.IsNull) return Fail("cannot load the font or the level");
        NodeHandle level = CreateOctreeObject(mesh);
        // The level's triangles, for the collision response.
        SelectorHandle walls = CreateOctreeCollisionStatic(mesh, level);
        if (level.IsNull || walls.IsNull) return Fail("cannot make the level's object or its selector");

        // The walker's eyes, looking along -X; its body an ellipsoid 30 wide
        // and 50 high whose centre lies 30 below the eyes, pulled down by 800
        // units per second per second.
        float heading = 270; // degrees: 0 looks along +Z, 90 along +X
        NodeHandle camera = CreateCamera(1750, 149, 1369, 1749, 149, 1369);
        if (!AddCollisionResponse(camera, walls, 30, 50, 30, 800, 30))
            return Fail("cannot give the camera a collision response");
        Vec3 at;

        int frame = 0;
        while (!(frames > 0 && frame >= frames) && EngineRunning() && !KeyDown(KeyCode.Escape))
        {
            frame++;
            // What the walker wants this frame: turn (degrees) and step (world
            // units), a fixed amount per frame, along its own axes.
            float step = KeyDown(KeyCode.Up) ? 6 : KeyDown(KeyCode.Down) ? -6 : 0;
            float turn = KeyDown(KeyCode.Left) ? -2 : KeyDown(KeyCode.Right) ? 2 : 0;
            if (frames > 0) // walking by itself
            {
                step = 6;
                turn = 0.5f;
            }
            heading += turn;
            TurnObject(camera, 0, turn, 0);
            MoveObject(camera, 0, 0, step);

            BeginScene(166, 235, 255);
            DrawScene(); // the response moves the camera as the scene is drawn
            ObjectPositionVector(camera, out at);
            Draw2DText(font, string.Format(System.Globalization.CultureInfo.InvariantCulture,
                "at {0:F0}, {1:F0}, {2:F0} facing {3:F0} degrees", at.X, at.Y, at.Z, heading % 360), 10, 10, 500, 30);
            Draw2DText(font, "arrow keys: walk and turn", 10, 30, 500, 50);
            EndScene();
            SetWindowTitle("Vornix Engine - walk (C#), " + GetFps() + " fps");
        }

        int status = 0;
        if (frames > 0)
        {
            string shot = Environment.GetEnvironmentVariable("VORNIX_EXAMPLE_SHOT");
            if (string.IsNullOrEmpty(shot)) shot = "walk.png";
            if (frame < frames)
            {
                Console.Error.WriteLine("walk: the window closed after " + frame + " of " + frames + " frames");
                status = 1;
            }
            else if (!SaveScreenShot(shot))
            {
                Console.Error.WriteLine("walk: could not save " + shot + ": " + GetErrorText());
                status = 1;
            }
            else
            {
                Console.WriteLine("walk: " + frames + " frames drawn, the last saved to " + shot);
            }
        }
        StopEngine();
        return status;
    }
}
