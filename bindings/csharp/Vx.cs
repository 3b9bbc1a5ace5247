    // The hand-written part of Vornix.cs, inside namespace Vornix after the
    // generated declarations: finding the library, the conversions of text
    // and records, and Vec3's arithmetic.

    public partial struct Vec3
    {
        public Vec3(float x, float y, float z) { X = x; Y = y; Z = z; }
        public static Vec3 operator +(Vec3 a, Vec3 b) { return new Vec3(a.X + b.X, a.Y + b.Y, a.Z + b.Z); }
        public static Vec3 operator -(Vec3 a, Vec3 b) { return new Vec3(a.X - b.X, a.Y - b.Y, a.Z - b.Z); }
        public static Vec3 operator -(Vec3 a) { return new Vec3(-a.X, -a.Y, -a.Z); }
        public static Vec3 operator *(Vec3 a, float k) { return new Vec3(a.X * k, a.Y * k, a.Z * k); }
        public static Vec3 operator *(float k, Vec3 a) { return a * k; }
        public float Length { get { return (float)Math.Sqrt(X * X + Y * Y + Z * Z); } }
        public override string ToString() { return string.Format(System.Globalization.CultureInfo.InvariantCulture, "Vec3({0}, {1}, {2})", X, Y, Z); }
    }

    public static partial class Vx
    {
        /// <summary>The size of the platform's wchar_t: 2 bytes (UTF-16) on Windows, 4 (UCS-4) elsewhere.</summary>
        public static readonly int WideCharSize = Environment.OSVersion.Platform == PlatformID.Win32NT ? 2 : 4;

        static Vx()
        {
            // .NET (Core 3 and later) finds "vornix" through a resolver:
            // libvornix.so.1 on Linux, vornix.dll on Windows. Mono maps the
            // name with the dllmap of Vornix.Net.dll.config instead.
            var nativeLibrary = Type.GetType("System.Runtime.InteropServices.NativeLibrary");
            var resolver = Type.GetType("System.Runtime.InteropServices.DllImportResolver");
            if (nativeLibrary != null && resolver != null)
            {
                var set = nativeLibrary.GetMethod("SetDllImportResolver");
                var resolve = typeof(Vx).GetMethod("Resolve", System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Static);
                set.Invoke(null, new object[] { typeof(Vx).Assembly, Delegate.CreateDelegate(resolver, resolve) });
            }
            CheckLayouts();
        }

        static IntPtr Resolve(string name, System.Reflection.Assembly assembly, DllImportSearchPath? path)
        {
            if (name != Library) return IntPtr.Zero;
            var nativeLibrary = Type.GetType("System.Runtime.InteropServices.NativeLibrary");
            var tryLoad = nativeLibrary.GetMethod("TryLoad", new[] { typeof(string), typeof(System.Reflection.Assembly),
                typeof(DllImportSearchPath?), typeof(IntPtr).MakeByRefType() });
            var given = Environment.GetEnvironmentVariable("VORNIX_LIBRARY");
            foreach (var candidate in new[] { given, WideCharSize == 2 ? "vornix.dll" : "libvornix.so.1" })
            {
                if (string.IsNullOrEmpty(candidate)) continue;
                var args = new object[] { candidate, assembly, path, IntPtr.Zero };
                if ((bool)tryLoad.Invoke(null, args)) return (IntPtr)args[3];
            }
            return IntPtr.Zero;
        }

        // The layouts C# gives the records must be the ones C gives them.
        static void CheckLayouts()
        {
            for (int i = 0; i < RecordLayouts.Length; i += 3)
            {
                var type = (Type)RecordLayouts[i];
                var fields = (string[])RecordLayouts[i + 2];
                bool same = Marshal.SizeOf(type) == (int)RecordLayouts[i + 1];
                for (int f = 0; f < fields.Length; f += 2)
                    same = same && Marshal.OffsetOf(type, fields[f]).ToInt32() == int.Parse(fields[f + 1]);
                if (!same)
                    throw new TypeLoadException("vornix: " + type.Name + " is not laid out as the library's");
            }
        }

        /// <summary>Wide text for the library: the string at the width of the platform's wchar_t, ending with 0.</summary>
        public static byte[] WideText(string text)
        {
            if (text == null) return null;
            var encoding = WideCharSize == 2 ? (System.Text.Encoding)new System.Text.UnicodeEncoding(false, false)
                                             : new System.Text.UTF32Encoding(false, false);
            return encoding.GetBytes(text + "\0");
        }

        // Text the library returns (UTF-8), as a string; the library keeps the memory.
        static string TextResult(IntPtr text)
        {
            if (text == IntPtr.Zero) return "";
            int length = 0;
            while (Marshal.ReadByte(text, length) != 0) length++;
            var bytes = new byte[length];
            Marshal.Copy(text, bytes, 0, length);
            return System.Text.Encoding.UTF8.GetString(bytes);
        }

        // A record the library returns the address of, copied out.
        static T RecordResult<T>(IntPtr record) where T : struct
        {
            return record == IntPtr.Zero ? default(T) : (T)Marshal.PtrToStructure(record, typeof(T));
        }
    }
