// The C# binding as a game uses it (Mono): Vornix.Net.dll found through
// MONO_PATH, the library through its dllmap; a cube drawn and read back,
// refused handles, truth results, records and constants, wide text.
// Run from a folder with Media/ in it, on a display.
using System;
using System.Diagnostics;
using System.IO;
using System.Linq;
using System.Runtime.InteropServices;
using Vornix;
using static Vornix.Vx;

static class TestCSharp
{
    const int Width = 320, Height = 240;
    const uint GL_BACK = 0x0405, GL_RGBA = 0x1908, GL_UNSIGNED_BYTE = 0x1401;
    [DllImport("libGL.so.1")] static extern void glReadBuffer(uint mode);
    [DllImport("libGL.so.1")] static extern void glReadPixels(int x, int y, int width, int height, uint format, uint type, byte[] pixels);

    static int failures;
    static void Check(bool ok, string what)
    {
        if (ok) return;
        failures++;
        Console.Error.WriteLine("FAIL: " + what + "\n" + new StackTrace(1, true));
    }

    // The frame under way (from the bottom row, RGBA), drawn cleared to (r, g, b).
    static byte[] Draw(int r, int g, int b, Action drawing = null)
    {
        EngineRunning();
        BeginScene(r, g, b);
        DrawScene();
        if (drawing != null) drawing();
        var pixels = new byte[Width * Height * 4];
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        EndScene();
        return pixels;
    }

    static string Pixel(byte[] frame, int x, int y) // y from the top
    {
        int i = ((Height - 1 - y) * Width + x) * 4;
        return frame[i] + "," + frame[i + 1] + "," + frame[i + 2];
    }

    static int Main()
    {
        if (!StartEngine(Width, Height, 32, false, false, 0, false))
        {
            Console.Error.WriteLine("StartEngine: " + GetErrorText());
            return 1;
        }

        // A white cube before a blue background; switched off with false, gone.
        NodeHandle cube = CreateCube(10);
        Check(!cube.IsNull, "CreateCube gives a handle");
        SetObjectLightOff(cube);
        CreateCamera(0, 0, -20, 0, 0, 0);
        var frame = Draw(0, 0, 255);
        Check(Pixel(frame, Width / 2, Height / 2) == "255,255,255", "the cube is white in the middle: " + Pixel(frame, Width / 2, Height / 2));
        Check(Pixel(frame, 2, 2) == "0,0,255", "the background is blue: " + Pixel(frame, 2, 2));
        ObjectOnOff(cube, false);
        Check(Pixel(Draw(0, 0, 255), Width / 2, Height / 2) == "0,0,255", "a node switched off is not drawn");
        ObjectOnOff(cube, true);

        // Out-parameters: a Vec3 and a node through out, a float through ref.
        SetObjectPositionVector(cube, new Vec3(1.5f, -2.25f, 1e6f));
        Vec3 at;
        ObjectPositionVector(cube, out at);
        Check(at.X == 1.5f && at.Y == -2.25f && at.Z == 1e6f, "the position comes back: " + at);
        Vec3 sum = (at + new Vec3(1, 1, 1)) * 2;
        Check(sum.X == 5 && sum.Y == -2.5f && sum.Z == 2e6f + 2, "Vec3 arithmetic: " + sum);
        SetObjectName(cube, "cube é");
        Check(GetObjectName(cube) == "cube é", "the name comes back: " + GetObjectName(cube));

        // int out-parameters; the built-in font (None) measuring a string.
        int px = -7, py = -7;
        Check(ProjectToScreen(0, 0, 0, out px, out py) && px == Width / 2 && py == Height / 2,
              "the camera's target projects to the centre: " + px + ", " + py + " " + GetErrorText());
        Check(TextWidth(FontHandle.None, "Größe") > TextWidth(FontHandle.None, "Gr"), "the built-in font measures a string");

        // A dead handle is refused with the library's message; 0 is none.
        NodeHandle gone = CreateCube(1);
        ObjectDelete(gone);
        Check(ObjectPositionX(gone) == 0, "a deleted node's position is 0");
        Check(System.Text.RegularExpressions.Regex.IsMatch(GetErrorText(), "^ObjectPositionX: 0x[0-9a-f]+ is not a live scene node$"), GetErrorText());
        Check(GetObjectId(NodeHandle.None) == 0, "a null node's id is 0");
        Check(GetErrorText() == "GetObjectId: no scene node given (the handle is 0)", GetErrorText());
        Check(GetObjectName(default(NodeHandle)) == "", "a null node's name is empty");
        Check(NodeHandle.None.IsNull && !gone.IsNull && gone != cube, "handles compare");

        // Truth results are bools; the queues are empty.
        Check(EngineRunning() && !KeyDown(KeyCode.Escape) && !KeyEventAvailable(), "truth results");
        Check(ReadKeyEvent().KeyCode == 0 && ReadMouseEvent().EventKind == 0, "an empty queue gives a record of zeros");

        // Records as C lays them out, constants as the header gives them.
        Check(Marshal.SizeOf(typeof(Vec3)) == 12 && Marshal.SizeOf(typeof(HitTriangle)) == 36 &&
              Marshal.SizeOf(typeof(KeyEventRecord)) == 12 && Marshal.SizeOf(typeof(MouseEventRecord)) == 16 &&
              Marshal.OffsetOf(typeof(HitTriangle), "C").ToInt32() == 24 &&
              Marshal.OffsetOf(typeof(MouseEventRecord), "CursorY").ToInt32() == 12, "record layouts");
        Check((int)KeyCode.Escape == 0x1B && (int)KeyCode.Key0 == 0x30 && (int)MouseEvent.Wheel == 7 &&
              (int)FogType.Linear == 1 && TimeUnknown == 0xFFFFFFFF && Vx.Version.Major == 1, "the constants");

        // Wide text and file names from C# strings: the title read back from
        // the X server, the text as UCS-4 and drawn unlike its ASCII look-alike,
        // a file with such a name loaded.
        const string title = "Größe € C#";
        SetWindowTitle(title);
        EngineRunning();
        var titles = Process.Start(new ProcessStartInfo("bash", "'" + Environment.GetEnvironmentVariable("VORNIX_TEST_TITLES") + "'")
            { RedirectStandardOutput = true, UseShellExecute = false, StandardOutputEncoding = System.Text.Encoding.UTF8 })
            .StandardOutput.ReadToEnd().Split('\n');
        Check(titles.Contains(title), "the window's title is '" + title + "': " + string.Join(" | ", titles));
        Check(WideText("Gö€").SequenceEqual(new byte[] { 0x47, 0, 0, 0, 0xF6, 0, 0, 0, 0xAC, 0x20, 0, 0, 0, 0, 0, 0 }), "wide text is UCS-4");
        FontHandle font = LoadBitmapFont("Media/Arial.bmp");
        DeleteAllObjects();
        var text = Draw(0, 0, 0, () => Draw2DText(font, "Größe €", 10, 10, 300, 40));
        var plain = Draw(0, 0, 0, () => Draw2DText(font, "Grosse E", 10, 10, 300, 40));
        Check(!text.SequenceEqual(plain) && !text.SequenceEqual(Draw(0, 0, 0)), "the text is drawn, not its look-alike");
        string folder = Path.Combine(Path.GetTempPath(), "vornix-csharp-" + Process.GetCurrentProcess().Id);
        Directory.CreateDirectory(folder);
        string file = Path.Combine(folder, "Größe €.bmp");
        File.Copy("Media/sydney.bmp", file);
        Check(!LoadTexture(file).IsNull, "a UTF-8 file name loads: " + GetErrorText());
        Directory.Delete(folder, true);

        StopEngine();
        if (failures > 0)
        {
            Console.Error.WriteLine(failures + " check(s) failed");
            return 1;
        }
        Console.WriteLine("ok");
        return 0;
    }
}
