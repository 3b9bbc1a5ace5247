// walk, in C#: examples/walk.c's walk through a level, with collision,
// through the C# binding; frame for frame the same walk. The arrow keys walk
// and turn; Escape or closing the window ends it.
//
//     cd build && mcs -codepage:utf8 -r:bindings/csharp/Vornix.dll -out:walk.exe ../examples/walk.cs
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
        // The level's triangles, for the collision queries.
        SelectorHandle walls = CreateOctreeCollisionStatic(mesh, level);
        if (level.IsNull || walls.IsNull) return Fail("cannot make the level's object or its selector");

        var at = new Vec3(1750, 149, 1369); // where the walker's eyes are
        float heading = 270;                // degrees: 0 looks along +Z, 90 along +X
        NodeHandle camera = CreateCamera(at.X, at.Y, at.Z, at.X + 1, at.Y, at.Z);

        int frame = 0;
        while (!(frames > 0 && frame >= frames) && EngineRunning() && !KeyDown(KeyCode.Escape))
        {
            frame++;
            // What the walker wants this frame: turn (degrees) and step (world
            // units), a fixed amount per frame.
            float step = KeyDown(KeyCode.Up) ? 6 : KeyDown(KeyCode.Down) ? -6 : 0;
            float turn = KeyDown(KeyCode.Left) ? -2 : KeyDown(KeyCode.Right) ? 2 : 0;
            if (frames > 0) // walking by itself
            {
                step = 6;
                turn = 0.5f;
            }
            heading += turn;
            var ahead = new Vec3((float)Math.Sin(heading * Math.PI / 180), 0, (float)Math.Cos(heading * Math.PI / 180));

            // The body is an ellipsoid 30 wide and 50 high around the eyes; the
            // move is the step ahead plus a fall of 4 units a frame (gravity).
            // The query slides it along whatever it touches and gives back where it ends.
            NodeHandle hit;
            RaycastEllipsoidFloats(walls, at.X, at.Y, at.Z, 30, 50, 30, step * ahead.X, -4, step * ahead.Z, out at, out hit);
            SetCameraPosition(camera, at.X, at.Y, at.Z);
            Vec3 look = at + ahead;
            SetCameraTarget(camera, look.X, look.Y, look.Z);

            BeginScene(166, 235, 255);
            DrawScene();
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
