/*
 * Vornix Engine - public interface.
 *
 * A flat C interface to a small 3D engine: window and frame cycle, input
 * queues, meshes and scene objects, cameras, collision, lights, particles,
 * 2D images and text, and 2D/3D sound. Every function takes and returns only
 * integers, floats, text pointers, addresses of small records and opaque
 * handles, so it can be called from any language with a C FFI.
 *
 * Conventions
 *  - Handles are opaque pointer-sized values; 0 means "none".
 *  - Every number a client passes or reads has a named constant in the
 *    Constants section (key codes, mouse events, camera actions, fog types,
 *    stream modes, material types). Each declaration's comment gives the
 *    units of its arguments: world units for positions and sizes, degrees
 *    for rotations and angles, radians for the field of view, pixels for 2D,
 *    milliseconds for times, integer colours 0-255 (low byte), float colours
 *    0.0-1.0.
 *  - Each declaration's comment ends with tags, for tools: "@names tag" for
 *    every argument that is a number or a Vec3 or HitTriangle (by value or
 *    address). names are arguments separated by commas, or a pattern with
 *    "*" (pos* stands for posX, posY, posZ); tag is one of
 *      flag intflag          the kinds of flag below
 *      VX_FOG, VX_KEY, ...   one of the constants named so (VX_FOG_...)
 *      world world/ms world/s world/s2 world/px world/step 1/world 1/world2
 *                            world units, per millisecond, per second, per
 *                            second per second, per pixel, per brightness
 *                            step; per world unit and per square world unit
 *      deg deg/width rad     degrees, degrees per window width, radians
 *      px ms bits            pixels, milliseconds, bits
 *      0..255 0..1           integer 0-255 (low byte), float 0.0-1.0
 *      factor dir            a scale factor, a direction
 *      1/s frames/s          per second, frames per second
 *      frame count index id  a frame number, a count, an index, an id
 *      unused                an argument the function does not use
 *    The prose before the tags is for people; tools read the tags only.
 *  - A "flag" uses only its low byte (256 is false); an "int flag" compares
 *    the whole value with 0 (256 is true). Truth results are 1 or 0.
 *  - Integer colours use the low 8 bits of red, green and blue.
 *  - A function given a handle that is not live (0, deleted, released, made
 *    before StopEngine, never handed out, or of the wrong kind), a null
 *    address it needs, or called while the engine (or the sound engine) is
 *    not started, does nothing and returns 0 or the empty value. The input
 *    queue functions work at any time. A handle keeps its value (the
 *    object's address) and is never handed out again while one of the last
 *    1024 objects of its kind deleted held it: a stale handle of a deleted
 *    object is refused, not taken for the next object made.
 *  - Every refused call and every failure says why in one line on standard
 *    error ("vornix: Function: reason", each line once) and in
 *    GetErrorText(); VORNIX_LOG=off|error|warning|info sets how much is shown
 *    (warning by default).
 *  - Text and records a function returns belong to the library; each
 *    function's comment says how long they stay valid.
 *  - No function lets a C++ exception out; none ends the process.
 *  - The library belongs to the thread that started it: StartEngine or
 *    StartSoundEngine, whichever comes first while neither engine runs,
 *    until both are stopped. A call from another thread does nothing,
 *    returns 0 or the empty value and says "called from another thread than
 *    StartEngine's" (or StartSoundEngine's); the input queue functions too.
 *    A thread that ends without stopping both engines keeps them: every
 *    other thread's calls, a new thread's StartEngine too, are refused
 *    from then on ("..., which has ended without stopping the engines").
 *    GetErrorText, ClearErrorText and GetLastError are refused on no thread.
 *  - StartEngine tunes the C library's heap to keep about 64 MiB of its top
 *    mapped rather than give it back to the kernel after every frame (the
 *    OpenGL driver's allocations rise and fall by megabytes a frame).
 *    VORNIX_HEAP_PAD=0 in the environment leaves the C library's own tuning.
 *  - File names are UTF-8 on every platform. On Windows a name that is not
 *    valid UTF-8 is taken in the ANSI code page, as older runtimes pass it;
 *    wchar_t text is UTF-16 there (2 bytes), UCS-4 on Linux.
 *
 * Link with -lvornix.
 */
#ifndef VORNIX_H
#define VORNIX_H

/* The version of this interface. Programs built against one major version
 * run with any later library of that major version (libvornix.so.1). */
#define VORNIX_VERSION_MAJOR 1
#define VORNIX_VERSION_MINOR 3
#define VORNIX_VERSION_PATCH 0

#include <wchar.h>

/* The library's own build exports these functions and nothing else: by
 * their visibility in an ELF library, through vornix.def (written from this
 * header) in the Windows DLL. */
#if defined(VORNIX_BUILD) && defined(__ELF__)
#define VX_API __attribute__((visibility("default")))
#else
#define VX_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Shared types ------------------------------------------------------ */

typedef struct VornixNode* NodeHandle;         /* scene node: object, sky box, camera, light, particles */
typedef struct VornixMesh* MeshHandle;         /* animated mesh in the mesh cache */
typedef struct VornixTexture* TextureHandle;   /* texture of the video driver */
typedef struct VornixFont* FontHandle;         /* font of the GUI environment */
typedef struct VornixSelector* SelectorHandle; /* triangle selector */
typedef struct VornixEmitter* EmitterHandle;   /* particle emitter */
typedef struct VornixSound* SoundHandle;       /* a playing (or finished) sound */

typedef struct Vec3 {
    float X, Y, Z;
} Vec3;

/* Three corners of a triangle hit by an ellipsoid query (36 bytes). */
typedef struct HitTriangle {
    Vec3 A, B, C;
} HitTriangle;

/* One key binding of a first-person camera: an action (VX_ACTION_...), then a key code (VX_KEY_...). */
typedef struct KeyMapEntry {
    int Action;
    int KeyCode;
} KeyMapEntry;

/* A queued key event (12 bytes): a key code (VX_KEY_...), 1 pressed or 0 released, modifiers (VX_MODIFIER_...). */
typedef struct KeyEventRecord {
    int KeyCode;
    int Pressed;
    int Modifiers;
} KeyEventRecord;

/* A queued mouse event (16 bytes): its kind (VX_MOUSE_...), the wheel's turn, the cursor in window pixels. */
typedef struct MouseEventRecord {
    int EventKind;
    float WheelDelta;
    int CursorX;
    int CursorY;
} MouseEventRecord;

/* ---- Constants --------------------------------------------------------- */

/* Key codes: KeyEventRecord.KeyCode, KeyMapEntry.KeyCode and KeyDown. A key
 * the engine has no code for comes as its X key code. */
enum VornixKeyCode {
    VX_KEY_LBUTTON = 0x01,     /* left mouse button */
    VX_KEY_RBUTTON = 0x02,     /* right mouse button */
    VX_KEY_CANCEL = 0x03,      /* control-break */
    VX_KEY_MBUTTON = 0x04,     /* middle mouse button */
    VX_KEY_XBUTTON1 = 0x05,    /* first extra mouse button */
    VX_KEY_XBUTTON2 = 0x06,    /* second extra mouse button */
    VX_KEY_BACKSPACE = 0x08,
    VX_KEY_TAB = 0x09,
    VX_KEY_CLEAR = 0x0C,
    VX_KEY_ENTER = 0x0D,
    VX_KEY_SHIFT = 0x10,       /* either Shift key */
    VX_KEY_CONTROL = 0x11,     /* either Control key */
    VX_KEY_ALT = 0x12,         /* either Alt key */
    VX_KEY_PAUSE = 0x13,
    VX_KEY_CAPSLOCK = 0x14,
    VX_KEY_KANA = 0x15,        /* input method: Kana mode */
    VX_KEY_HANGUL = 0x15,      /* input method: Hangul mode (same code as Kana) */
    VX_KEY_JUNJA = 0x17,       /* input method: Junja mode */
    VX_KEY_FINAL = 0x18,       /* input method: final mode */
    VX_KEY_HANJA = 0x19,       /* input method: Hanja mode */
    VX_KEY_KANJI = 0x19,       /* input method: Kanji mode (same code as Hanja) */
    VX_KEY_ESCAPE = 0x1B,
    VX_KEY_CONVERT = 0x1C,     /* input method: convert */
    VX_KEY_NONCONVERT = 0x1D,  /* input method: do not convert */
    VX_KEY_ACCEPT = 0x1E,      /* input method: accept */
    VX_KEY_MODECHANGE = 0x1F,  /* input method: mode change */
    VX_KEY_SPACE = 0x20,
    VX_KEY_PAGEUP = 0x21,
    VX_KEY_PAGEDOWN = 0x22,
    VX_KEY_END = 0x23,
    VX_KEY_HOME = 0x24,
    VX_KEY_LEFT = 0x25,        /* arrow left */
    VX_KEY_UP = 0x26,          /* arrow up */
    VX_KEY_RIGHT = 0x27,       /* arrow right */
    VX_KEY_DOWN = 0x28,        /* arrow down */
    VX_KEY_SELECT = 0x29,
    VX_KEY_PRINT = 0x2A,
    VX_KEY_EXECUTE = 0x2B,
    VX_KEY_PRINTSCREEN = 0x2C,
    VX_KEY_INSERT = 0x2D,
    VX_KEY_DELETE = 0x2E,
    VX_KEY_HELP = 0x2F,
    VX_KEY_0 = 0x30,
    VX_KEY_1 = 0x31,
    VX_KEY_2 = 0x32,
    VX_KEY_3 = 0x33,
    VX_KEY_4 = 0x34,
    VX_KEY_5 = 0x35,
    VX_KEY_6 = 0x36,
    VX_KEY_7 = 0x37,
    VX_KEY_8 = 0x38,
    VX_KEY_9 = 0x39,
    VX_KEY_A = 0x41,
    VX_KEY_B = 0x42,
    VX_KEY_C = 0x43,
    VX_KEY_D = 0x44,
    VX_KEY_E = 0x45,
    VX_KEY_F = 0x46,
    VX_KEY_G = 0x47,
    VX_KEY_H = 0x48,
    VX_KEY_I = 0x49,
    VX_KEY_J = 0x4A,
    VX_KEY_K = 0x4B,
    VX_KEY_L = 0x4C,
    VX_KEY_M = 0x4D,
    VX_KEY_N = 0x4E,
    VX_KEY_O = 0x4F,
    VX_KEY_P = 0x50,
    VX_KEY_Q = 0x51,
    VX_KEY_R = 0x52,
    VX_KEY_S = 0x53,
    VX_KEY_T = 0x54,
    VX_KEY_U = 0x55,
    VX_KEY_V = 0x56,
    VX_KEY_W = 0x57,
    VX_KEY_X = 0x58,
    VX_KEY_Y = 0x59,
    VX_KEY_Z = 0x5A,
    VX_KEY_LWIN = 0x5B,        /* left Windows (Super) key */
    VX_KEY_RWIN = 0x5C,        /* right Windows (Super) key */
    VX_KEY_APPS = 0x5D,        /* context menu key */
    VX_KEY_SLEEP = 0x5F,
    VX_KEY_NUMPAD0 = 0x60,
    VX_KEY_NUMPAD1 = 0x61,
    VX_KEY_NUMPAD2 = 0x62,
    VX_KEY_NUMPAD3 = 0x63,
    VX_KEY_NUMPAD4 = 0x64,
    VX_KEY_NUMPAD5 = 0x65,
    VX_KEY_NUMPAD6 = 0x66,
    VX_KEY_NUMPAD7 = 0x67,
    VX_KEY_NUMPAD8 = 0x68,
    VX_KEY_NUMPAD9 = 0x69,
    VX_KEY_MULTIPLY = 0x6A,    /* keypad * */
    VX_KEY_ADD = 0x6B,         /* keypad + */
    VX_KEY_SEPARATOR = 0x6C,   /* keypad separator */
    VX_KEY_SUBTRACT = 0x6D,    /* keypad - */
    VX_KEY_DECIMAL = 0x6E,     /* keypad . */
    VX_KEY_DIVIDE = 0x6F,      /* keypad / */
    VX_KEY_F1 = 0x70,
    VX_KEY_F2 = 0x71,
    VX_KEY_F3 = 0x72,
    VX_KEY_F4 = 0x73,
    VX_KEY_F5 = 0x74,
    VX_KEY_F6 = 0x75,
    VX_KEY_F7 = 0x76,
    VX_KEY_F8 = 0x77,
    VX_KEY_F9 = 0x78,
    VX_KEY_F10 = 0x79,
    VX_KEY_F11 = 0x7A,
    VX_KEY_F12 = 0x7B,
    VX_KEY_F13 = 0x7C,
    VX_KEY_F14 = 0x7D,
    VX_KEY_F15 = 0x7E,
    VX_KEY_F16 = 0x7F,
    VX_KEY_F17 = 0x80,
    VX_KEY_F18 = 0x81,
    VX_KEY_F19 = 0x82,
    VX_KEY_F20 = 0x83,
    VX_KEY_F21 = 0x84,
    VX_KEY_F22 = 0x85,
    VX_KEY_F23 = 0x86,
    VX_KEY_F24 = 0x87,
    VX_KEY_NUMLOCK = 0x90,
    VX_KEY_SCROLLLOCK = 0x91,
    VX_KEY_LSHIFT = 0xA0,
    VX_KEY_RSHIFT = 0xA1,
    VX_KEY_LCONTROL = 0xA2,
    VX_KEY_RCONTROL = 0xA3,
    VX_KEY_LALT = 0xA4,
    VX_KEY_RALT = 0xA5,
    VX_KEY_SEMICOLON = 0xBA,   /* ;: on a US keyboard */
    VX_KEY_PLUS = 0xBB,        /* =+ on a US keyboard */
    VX_KEY_COMMA = 0xBC,
    VX_KEY_MINUS = 0xBD,
    VX_KEY_PERIOD = 0xBE,
    VX_KEY_SLASH = 0xBF,       /* /? on a US keyboard */
    VX_KEY_BACKQUOTE = 0xC0,   /* `~ on a US keyboard */
    VX_KEY_LBRACKET = 0xDB,    /* [{ on a US keyboard */
    VX_KEY_BACKSLASH = 0xDC,   /* \| on a US keyboard */
    VX_KEY_RBRACKET = 0xDD,    /* ]} on a US keyboard */
    VX_KEY_QUOTE = 0xDE,       /* '" on a US keyboard */
    VX_KEY_OEM_8 = 0xDF,       /* varies with the keyboard */
    VX_KEY_OEM_AX = 0xE1,      /* AX on a Japanese keyboard */
    VX_KEY_OEM_102 = 0xE2,     /* <> or \| beside the left Shift */
    VX_KEY_ATTN = 0xF6,
    VX_KEY_CRSEL = 0xF7,
    VX_KEY_EXSEL = 0xF8,
    VX_KEY_EREOF = 0xF9,       /* erase to end of field */
    VX_KEY_PLAY = 0xFA,
    VX_KEY_ZOOM = 0xFB,
    VX_KEY_PA1 = 0xFD,
    VX_KEY_OEM_CLEAR = 0xFE,
    VX_KEY_NONE = 0xFF         /* no key (some laptops send it for Fn) */
};

/* KeyEventRecord.Modifiers: the keys held with the key, bits added together. */
enum VornixModifier {
    VX_MODIFIER_SHIFT = 1,
    VX_MODIFIER_CONTROL = 2
};

/* Mouse event kinds: MouseEventRecord.EventKind. */
enum VornixMouseEvent {
    VX_MOUSE_LEFT_PRESSED = 0,
    VX_MOUSE_RIGHT_PRESSED = 1,
    VX_MOUSE_MIDDLE_PRESSED = 2,
    VX_MOUSE_LEFT_RELEASED = 3,
    VX_MOUSE_RIGHT_RELEASED = 4,
    VX_MOUSE_MIDDLE_RELEASED = 5,
    VX_MOUSE_MOVED = 6,
    VX_MOUSE_WHEEL = 7,                 /* WheelDelta: positive away from the user */
    VX_MOUSE_LEFT_DOUBLE_CLICK = 8,     /* after the second press */
    VX_MOUSE_RIGHT_DOUBLE_CLICK = 9,
    VX_MOUSE_MIDDLE_DOUBLE_CLICK = 10,
    VX_MOUSE_LEFT_TRIPLE_CLICK = 11,    /* after the third press */
    VX_MOUSE_RIGHT_TRIPLE_CLICK = 12,
    VX_MOUSE_MIDDLE_TRIPLE_CLICK = 13
};

/* Mouse buttons: MouseDown. */
enum VornixMouseButton {
    VX_BUTTON_LEFT = 0,
    VX_BUTTON_RIGHT = 1,
    VX_BUTTON_MIDDLE = 2
};

/* First-person camera actions: KeyMapEntry.Action. */
enum VornixCameraAction {
    VX_ACTION_MOVE_FORWARD = 0,
    VX_ACTION_MOVE_BACKWARD = 1,
    VX_ACTION_STRAFE_LEFT = 2,
    VX_ACTION_STRAFE_RIGHT = 3,
    VX_ACTION_JUMP_UP = 4,     /* jumps once the camera has a collision response (AddCollisionResponse) */
    VX_ACTION_CROUCH = 5       /* accepted; the camera does not crouch */
};

/* Fog types: SetFog's fogType. */
enum VornixFogType {
    VX_FOG_EXP = 0,            /* exponential, by density */
    VX_FOG_LINEAR = 1,         /* from fogStart to fogEnd */
    VX_FOG_EXP2 = 2            /* exponential squared, by density */
};

/* Stream modes: Play2DSound's and Play3DSound's streamMode. */
enum VornixStreamMode {
    VX_STREAM_AUTO = 0,        /* streamed when large or of unknown length */
    VX_STREAM_STREAMED = 1,    /* decoded while it plays */
    VX_STREAM_WHOLE_FILE = 2   /* decoded once, as a whole */
};

/* GetPlayLength for a length not known, GetPlayPosition once finished. */
#define VX_TIME_UNKNOWN 0xFFFFFFFFu

/* Material types: SetObjectMaterialType's type. */
enum VornixMaterialType {
    VX_MATERIAL_SOLID = 0,                                  /* opaque, one texture */
    VX_MATERIAL_SOLID_2_LAYER = 1,                          /* two textures blended by vertex alpha */
    VX_MATERIAL_LIGHTMAP = 2,                               /* texture 0 times the light map in texture 1 */
    VX_MATERIAL_LIGHTMAP_ADD = 3,                           /* texture 0 plus the light map */
    VX_MATERIAL_LIGHTMAP_M2 = 4,                            /* light map, twice as bright */
    VX_MATERIAL_LIGHTMAP_M4 = 5,                            /* light map, four times as bright */
    VX_MATERIAL_LIGHTMAP_LIGHTING = 6,                      /* light map and dynamic lights */
    VX_MATERIAL_LIGHTMAP_LIGHTING_M2 = 7,
    VX_MATERIAL_LIGHTMAP_LIGHTING_M4 = 8,
    VX_MATERIAL_DETAIL_MAP = 9,                             /* texture 1 added as a detail map */
    VX_MATERIAL_SPHERE_MAP = 10,                            /* texture 0 as a sphere map (reflection look) */
    VX_MATERIAL_REFLECTION_2_LAYER = 11,                    /* texture 0 with a reflection of texture 1 */
    VX_MATERIAL_TRANSPARENT_ADD_COLOR = 12,                 /* added to what is behind: black is invisible */
    VX_MATERIAL_TRANSPARENT_ALPHA_CHANNEL = 13,             /* blended by the texture's alpha */
    VX_MATERIAL_TRANSPARENT_ALPHA_CHANNEL_REF = 14,         /* texels drawn or not by their alpha, no blending */
    VX_MATERIAL_TRANSPARENT_VERTEX_ALPHA = 15,              /* blended by the vertex colours' alpha */
    VX_MATERIAL_TRANSPARENT_REFLECTION_2_LAYER = 16,
    VX_MATERIAL_NORMAL_MAP_SOLID = 17,                      /* texture 1 a normal map (needs tangents) */
    VX_MATERIAL_NORMAL_MAP_TRANSPARENT_ADD_COLOR = 18,
    VX_MATERIAL_NORMAL_MAP_TRANSPARENT_VERTEX_ALPHA = 19,
    VX_MATERIAL_PARALLAX_MAP_SOLID = 20,                    /* normal map with parallax (needs tangents) */
    VX_MATERIAL_PARALLAX_MAP_TRANSPARENT_ADD_COLOR = 21,
    VX_MATERIAL_PARALLAX_MAP_TRANSPARENT_VERTEX_ALPHA = 22,
    VX_MATERIAL_ONETEXTURE_BLEND = 23                       /* one texture with the blend factors of the material */
};

/* ---- Engine start and frame cycle -------------------------------------- */

/* Opens the window and OpenGL device; 1 started, 0 failed. width, height: pixels, each 1 to 32767 and at most the OpenGL driver's largest viewport (16384 for Mesa's software driver; a larger size is refused with the driver's limit); bitsPerPixel: colour depth in bits; fullscreen, stencilBuffer, vsync: flags; reserved is ignored. @width,height px @bitsPerPixel bits @fullscreen,stencilBuffer flag @reserved unused @vsync flag @return truth */
VX_API int StartEngine(int width, int height, int bitsPerPixel, int fullscreen, int stencilBuffer, int reserved, int vsync);
/* Handles window messages and input; 1 while running, 0 once the window was closed. @return truth */
VX_API int EngineRunning(void);
/* Begins a frame, clearing colour and depth. red, green, blue: 0-255 (low byte). @red,green,blue 0..255 */
VX_API void BeginScene(int red, int green, int blue);
/* Renders the whole scene through the active camera. */
VX_API void DrawScene(void);
/* Presents the frame. */
VX_API void EndScene(void);
/* Closes the window and releases the device with everything in it. */
VX_API void StopEngine(void);
/* Sets the window caption (wide text; the text is not kept). A title longer than 4096 characters is shortened to its first 4096 (and says so). */
VX_API void SetWindowTitle(const wchar_t* title);
/* The driver's frames per second, as Irrlicht counts them: 60 before the first EndScene; 1 from the first EndScene until the first frame at least 1.5 s later (its first count spans the clock's whole past, so a run shorter than 1.5 s always sees 1); from then on the frames of each window of at least 1.5 s divided by its length, rounded up, changing once per window. */
VX_API int GetFps(void);
/* Lets transparent materials follow their own z-write switch from now on. */
VX_API void AllowTransparentZWrite(void);
/* Mounts a zip archive so its files can be loaded by name. ignoreCase, ignorePaths: flags. @ignoreCase,ignorePaths flag */
VX_API void OpenZipFile(const char* fileName, int ignoreCase, int ignorePaths);

/* ---- Input queues and cursor ------------------------------------------- */

/* 1 if a key event is queued, else 0. @return truth */
VX_API int KeyEventAvailable(void);
/* The oldest queued key event (or an all-zero record when none); read it before the next EngineRunning. */
VX_API const KeyEventRecord* ReadKeyEvent(void);
/* 1 if a mouse event is queued, else 0. @return truth */
VX_API int MouseEventAvailable(void);
/* The oldest queued mouse event (or an all-zero record when none); read it before the next EngineRunning. */
VX_API const MouseEventRecord* ReadMouseEvent(void);
/* Shows or hides the mouse cursor. visible: flag. @visible flag */
VX_API void DisplayMouse(int visible);
/* Moves the cursor to (*x, *y) and stores where it was. x, y: window fractions, 0.0 left or top to 1.0 right or bottom; a point more than 32767 pixels outside is moved to that distance, and one that is not finite is refused. @x,y 0..1 */
VX_API void SetMousePosition(float* x, float* y);

/* ---- Meshes ------------------------------------------------------------ */

/* Loads a mesh (file or archive entry) into the mesh cache; 0 on failure. */
VX_API MeshHandle LoadMesh(const char* fileName);
/* The same as LoadMesh. */
VX_API MeshHandle LoadStaticMesh(const char* fileName);
/* Removes a mesh from the cache; objects built from it stay. */
VX_API void DeleteMesh(MeshHandle mesh);

/* ---- Object creation, fog and 3D lines --------------------------------- */

/* An octree object from the mesh's first frame at the origin; 0 for no mesh. */
VX_API NodeHandle CreateOctreeObject(MeshHandle mesh);
/* A sky box with the six textures (0 leaves a face untextured). */
VX_API NodeHandle CreateSkyBox(TextureHandle top, TextureHandle bottom, TextureHandle left, TextureHandle right, TextureHandle front, TextureHandle back);
/* A cube at the origin. size: edge length, world units. @size world */
VX_API NodeHandle CreateCube(float size);
/* A sphere at the origin. radius: world units; polyCount: segments around and from pole to pole. @radius world @polyCount count */
VX_API NodeHandle CreateSphere(float radius, int polyCount);
/* Sets the scene's fog. red, green, blue: 0-255 (low byte); fogType: VX_FOG_...; fogStart, fogEnd: world units from the camera (linear fog); density: exponential fog's density; pixelFog, rangeFog: flags. @red,green,blue 0..255 @fogType VX_FOG @fogStart,fogEnd world @density 1/world @pixelFog,rangeFog flag */
VX_API void SetFog(int red, int green, int blue, int fogType, float fogStart, float fogEnd, float density, int pixelFog, int rangeFog);
/* Draws one line into the frame under way. start, end: world units; red, green, blue: 0-255 (low byte). @start*,end* world @red,green,blue 0..255 */
VX_API void Create3DLine(float startX, float startY, float startZ, float endX, float endY, float endZ, int red, int green, int blue);

/* ---- Object attributes and materials ----------------------------------- */

/* Gives the node a name (the node keeps a copy). */
VX_API void SetObjectName(NodeHandle node, const char* name);
/* The node's name; empty text when never named. The text is the library's copy: it stays as it is after the node is renamed or deleted, until the second GetObjectName call after this one (so two names can be compared). */
VX_API const char* GetObjectName(NodeHandle node);
/* Sets the node's id. @id id */
VX_API void SetObjectId(NodeHandle node, int id);
/* The node's id. */
VX_API int GetObjectId(NodeHandle node);
/* Hides the node and its children. */
VX_API void HideObject(NodeHandle node);
/* Shows the node. */
VX_API void ShowObject(NodeHandle node);
/* Shows or hides the node. visible: flag. @visible flag */
VX_API void ObjectOnOff(NodeHandle node, int visible);
/* Sets a texture layer of every material of the node. layer: 0-3 (a higher layer changes nothing); texture 0 empties it. @layer index */
VX_API void TextureObject(NodeHandle node, TextureHandle texture, unsigned int layer);
/* Removes the node and its children from the scene. */
VX_API void ObjectDelete(NodeHandle node);
/* Removes every node of the scene; meshes and textures stay. */
VX_API void DeleteAllObjects(void);
/* Adds a shadow volume to an animated-mesh node (needs the stencil buffer). */
VX_API void AddShadowToObject(NodeHandle node);
/* The material switches: each sets one material flag, on or off, in every
 * material the node has (the filters in all four texture layers); a node
 * without materials is left as it is. */
/* Sets the material flag EMF_WIREFRAME on in every material the node has. */
VX_API void SetObjectWireframeOn(NodeHandle node);
/* Sets the material flag EMF_WIREFRAME off in every material the node has. */
VX_API void SetObjectWireframeOff(NodeHandle node);
/* Sets the material flag EMF_POINTCLOUD on in every material the node has. */
VX_API void SetObjectPointCloudOn(NodeHandle node);
/* Sets the material flag EMF_POINTCLOUD off in every material the node has. */
VX_API void SetObjectPointCloudOff(NodeHandle node);
/* Sets the material flag EMF_LIGHTING on in every material the node has. */
VX_API void SetObjectLightOn(NodeHandle node);
/* Sets the material flag EMF_LIGHTING off in every material the node has. */
VX_API void SetObjectLightOff(NodeHandle node);
/* Sets the material flag EMF_ZWRITE_ENABLE on in every material the node has. */
VX_API void EnableObjectZwrite(NodeHandle node);
/* Sets the material flag EMF_ZWRITE_ENABLE off in every material the node has. */
VX_API void DisableObjectZwrite(NodeHandle node);
/* Sets the material flag EMF_ZBUFFER on in every material the node has. */
VX_API void EnableObjectZbuffer(NodeHandle node);
/* Sets the material flag EMF_ZBUFFER off in every material the node has. */
VX_API void DisableObjectZbuffer(NodeHandle node);
/* Sets the material flag EMF_BILINEAR_FILTER on in all four texture layers of every material the node has. */
VX_API void SetObjectBilinearFilterOn(NodeHandle node);
/* Sets the material flag EMF_BILINEAR_FILTER off in all four texture layers of every material the node has. */
VX_API void SetObjectBilinearFilterOff(NodeHandle node);
/* Sets the material flag EMF_TRILINEAR_FILTER on in all four texture layers of every material the node has. */
VX_API void SetObjectTrilinearFilterOn(NodeHandle node);
/* Sets the material flag EMF_TRILINEAR_FILTER off in all four texture layers of every material the node has. */
VX_API void SetObjectTrilinearFilterOff(NodeHandle node);
/* Sets the material flag EMF_ANISOTROPIC_FILTER on in all four texture layers of every material the node has. */
VX_API void SetObjectAnisotropicFilterOn(NodeHandle node);
/* Sets the material flag EMF_ANISOTROPIC_FILTER off in all four texture layers of every material the node has. */
VX_API void SetObjectAnisotropicFilterOff(NodeHandle node);
/* Sets the material flag EMF_ANTI_ALIASING on in every material the node has. */
VX_API void SetObjectAntialiasingOn(NodeHandle node);
/* Sets the material flag EMF_ANTI_ALIASING off in every material the node has. */
VX_API void SetObjectAntialiasingOff(NodeHandle node);
/* Sets the material flag EMF_FOG_ENABLE on in every material the node has. */
VX_API void SetObjectFogOn(NodeHandle node);
/* Sets the material flag EMF_FOG_ENABLE off in every material the node has. */
VX_API void SetObjectFogOff(NodeHandle node);

/* ---- Placement --------------------------------------------------------- */

/* Sets the node's position relative to its parent. x, y, z: world units. @x,y,z world */
VX_API void SetObjectPosition(NodeHandle node, float x, float y, float z);
/* Sets X of the position, keeping Y and Z. x: world units. @x world */
VX_API void XpositionObject(NodeHandle node, float x);
/* Sets Y of the position, keeping X and Z. y: world units. @y world */
VX_API void YpositionObject(NodeHandle node, float y);
/* Sets Z of the position, keeping X and Y. z: world units. @z world */
VX_API void ZpositionObject(NodeHandle node, float z);
/* Sets the position from a Vec3. position: world units. @position world */
VX_API void SetObjectPositionVector(NodeHandle node, const Vec3* position);
/* Sets the rotation from a Vec3. rotation: degrees about X, Y, Z. @rotation deg */
VX_API void RotateObjectVector(NodeHandle node, const Vec3* rotation);
/* Sets the rotation about X, keeping the two others. angle: degrees. @angle deg */
VX_API void XrotateObject(NodeHandle node, float angle);
/* Sets the rotation about Y, keeping the two others. angle: degrees. @angle deg */
VX_API void YrotateObject(NodeHandle node, float angle);
/* Sets the rotation about Z, keeping the two others. angle: degrees. @angle deg */
VX_API void ZrotateObject(NodeHandle node, float angle);
/* X of the position, world units. */
VX_API float ObjectPositionX(NodeHandle node);
/* Y of the position, world units. */
VX_API float ObjectPositionY(NodeHandle node);
/* Z of the position, world units. */
VX_API float ObjectPositionZ(NodeHandle node);
/* Writes the position (world units) to a Vec3. @outPosition world */
VX_API void ObjectPositionVector(NodeHandle node, Vec3* outPosition);
/* The rotation about X, degrees. */
VX_API float ObjectAngleX(NodeHandle node);
/* The rotation about Y, degrees. */
VX_API float ObjectAngleY(NodeHandle node);
/* The rotation about Z, degrees. */
VX_API float ObjectAngleZ(NodeHandle node);
/* Writes the rotation (degrees about X, Y, Z) to a Vec3. @outRotation deg */
VX_API void ObjectAngleVector(NodeHandle node, Vec3* outRotation);

/* ---- Animation (animated-mesh nodes) ----------------------------------- */

/* Plays frames startFrame..endFrame once. @startFrame,endFrame frame */
VX_API void PlayObject(NodeHandle node, int startFrame, int endFrame);
/* Plays frames startFrame..endFrame in a loop. @startFrame,endFrame frame */
VX_API void LoopObject(NodeHandle node, int startFrame, int endFrame);
/* Makes the current range repeat (the second argument is ignored). @ignored unused */
VX_API void SetObjectLooped(NodeHandle node, int ignored);
/* Makes the current range play once (the second argument is ignored). @ignored unused */
VX_API void SetObjectPlayed(NodeHandle node, int ignored);
/* Sets the animation speed. framesPerSecond: frames per second of the engine's clock. @framesPerSecond frames/s */
VX_API void SetObjectSpeed(NodeHandle node, float framesPerSecond);
/* Jumps to a frame (fractions lie between frames). @frame frame */
VX_API void SetObjectFrame(NodeHandle node, float frame);
/* The current frame, with its fraction. */
VX_API float GetObjectFrame(NodeHandle node);

/* ---- Cameras ----------------------------------------------------------- */

/* A fixed camera; it becomes the active camera. pos, target: world units. @pos*,target* world */
VX_API NodeHandle CreateCamera(float posX, float posY, float posZ, float targetX, float targetY, float targetZ);
/* A first-person camera steered by mouse and keys; it becomes the active camera. rotateSpeed: degrees per window width the mouse moves; moveSpeed: world units per millisecond; keyMap: keyMapSize entries, or 0 for the arrow keys (entries with an unknown action are skipped); noVerticalMovement: flag; jumpSpeed: the upward speed of a jump (the jump key) once the camera has a collision response (AddCollisionResponse); without one it does not jump. @rotateSpeed deg/width @moveSpeed world/ms @id id @keyMapSize count @noVerticalMovement flag @jumpSpeed world/s */
VX_API NodeHandle CreateFPSCamera(NodeHandle parent, float rotateSpeed, float moveSpeed, int id, const KeyMapEntry* keyMap, int keyMapSize, int noVerticalMovement, float jumpSpeed);
/* Sets the vertical field of view. fov: radians. @fov rad */
VX_API void SetCameraFOV(NodeHandle camera, float fov);
/* Places a camera (any node), keeping its target. x, y, z: world units. @x,y,z world */
VX_API void SetCameraPosition(NodeHandle camera, float x, float y, float z);

/* ---- Collision selectors and ray casts --------------------------------- */

/* Octree triangle selector of the mesh's frame 0, placed by node; the selector ends when its node does. */
VX_API SelectorHandle CreateOctreeCollisionAnimated(MeshHandle mesh, NodeHandle node);
/* The same as CreateOctreeCollisionAnimated. */
VX_API SelectorHandle CreateOctreeCollisionStatic(MeshHandle mesh, NodeHandle node);
/* Selector of the node's bounding box. */
VX_API SelectorHandle CreateBoxCollision(NodeHandle node);
/* Selector of a terrain node. lod: level of detail, 0 finest; 0 for a level the terrain does not have. @lod index */
VX_API SelectorHandle CreateTerrainCollision(NodeHandle terrain, int lod);
/* The nearest node whose bounding box the segment meets, or 0; cameras and lights are not candidates. start, end: world units. @start*,end* world */
VX_API NodeHandle RayCastObject(float startX, float startY, float startZ, float endX, float endY, float endZ);
/* The same, with the segment given as two Vec3. start, end: world units. @start,end world */
VX_API NodeHandle RaycastObjectVector(const Vec3* start, const Vec3* end);
/* The nearest node the camera looks at, or 0 (cameras and lights are not candidates). */
VX_API NodeHandle RayCastFromCamera(NodeHandle camera);
/* First hit of a segment on a selector: 1 and the point and node, or 0 (outputs untouched). start, end, outPoint: world units. @start,end,outPoint world @return truth */
VX_API int RaycastSimpleVector(const Vec3* start, const Vec3* end, SelectorHandle selector, Vec3* outPoint, NodeHandle* outNode);
/* Moves an ellipsoid through a selector, sliding; writes the end position, returns *outNode. pos, radius, move, outPosition: world units. @pos*,radius*,move*,outPosition world */
VX_API NodeHandle RaycastEllipsoidFloats(SelectorHandle selector, float posX, float posY, float posZ, float radiusX, float radiusY, float radiusZ, float moveX, float moveY, float moveZ, Vec3* outPosition, NodeHandle* outNode);
/* The same with Vec3 inputs; also reports the triangle and point hit. All vectors: world units. @position,radius,move,outTriangle,outHit,outPosition world */
VX_API NodeHandle RaycastEllipsoidVectors(SelectorHandle selector, const Vec3* position, const Vec3* radius, const Vec3* move, HitTriangle* outTriangle, Vec3* outHit, Vec3* outPosition, NodeHandle* outNode);
/* Always 1. */
VX_API int GetSlideX(void);
/* Always 1. */
VX_API int GetSlideY(void);
/* Always 1. */
VX_API int GetSlideZ(void);

/* ---- Lights ------------------------------------------------------------ */

/* A point light with a diffuse colour. x, y, z: world units from the parent; red, green, blue: 0.0-1.0; radius: world units. @x,y,z world @red,green,blue 0..1 @radius world */
VX_API NodeHandle CreateLight(NodeHandle parent, float x, float y, float z, float red, float green, float blue, float radius);
/* Sets the scene's ambient light. red, green, blue: 0.0-1.0. @red,green,blue 0..1 */
VX_API void SetAmbientLight(float red, float green, float blue);
/* Sets the light's ambient colour. red, green, blue: 0.0-1.0. @red,green,blue 0..1 */
VX_API void SetLightAmbientColor(NodeHandle light, float red, float green, float blue);
/* Sets the light's diffuse colour. red, green, blue: 0.0-1.0. @red,green,blue 0..1 */
VX_API void SetLightDiffuseColor(NodeHandle light, float red, float green, float blue);
/* Sets the light's specular colour. red, green, blue: 0.0-1.0. @red,green,blue 0..1 */
VX_API void SetLightSpecularColor(NodeHandle light, float red, float green, float blue);
/* Sets the light's attenuation: constant, linear (per world unit) and quadratic (per square world unit) factors. @constant factor @linear 1/world @quadratic 1/world2 */
VX_API void SetLightAttenuation(NodeHandle light, float constant, float linear, float quadratic);
/* Sets a spot light's outer cone. value: degrees. @value deg */
VX_API void SetLightOuterCone(NodeHandle light, float value);
/* Sets a spot light's inner cone. value: degrees. @value deg */
VX_API void SetLightInnerCone(NodeHandle light, float value);
/* Sets a spot light's fall-off from the inner to the outer cone (an exponent). @value factor */
VX_API void SetLightFalloff(NodeHandle light, float value);
/* Sets the light's reach, keeping its attenuation. value: world units. @value world */
VX_API void SetLightRadius(NodeHandle light, float value);
/* Makes the light a point light. */
VX_API void SetPointLight(NodeHandle light);
/* Makes the light a spot light. */
VX_API void SetSpotLight(NodeHandle light);
/* Makes the light a directional light. */
VX_API void SetDirectionalLight(NodeHandle light);
/* Lets the light cast shadows. */
VX_API void SetLightShadowsOn(NodeHandle light);
/* Stops the light casting shadows. */
VX_API void SetLightShadowsOff(NodeHandle light);
/* Switches a light off. */
VX_API void HideLight(NodeHandle light);
/* Switches a light on again. */
VX_API void ShowLight(NodeHandle light);

/* ---- Particle systems -------------------------------------------------- */

/* A particle system. defaultEmitter: flag, the engine's default emitter; pos: world units; rot: degrees; scale: factors. @defaultEmitter flag @id id @pos* world @rot* deg @scale* factor */
VX_API NodeHandle CreateParticle(int defaultEmitter, NodeHandle parent, int id, float posX, float posY, float posZ, float rotX, float rotY, float rotZ, float scaleX, float scaleY, float scaleZ);
/* Sets the particle size. width, height: world units, finite and 0 or more (else refused, the size unchanged). @width,height world */
VX_API void SetParticleSize(NodeHandle particles, float width, float height);
/* Gives the particle system a new box emitter, replacing the old one. min, max: box corners, world units; dir: world units per millisecond; per second: particles, 0 to 16250 (the most a system keeps alive; others are taken as the nearer end); colours: 0-255 (low byte); lifeTime: milliseconds; maxAngle: degrees. @minX,minY,minZ,maxX,maxY,maxZ world @dir* world/ms @minPerSecond,maxPerSecond 1/s @minRed,minGreen,minBlue,maxRed,maxGreen,maxBlue 0..255 @lifeTimeMin,lifeTimeMax ms @maxAngle deg */
VX_API EmitterHandle SetParticleEmitter(NodeHandle particles, float minX, float minY, float minZ, float maxX, float maxY, float maxZ, float dirX, float dirY, float dirZ, int minPerSecond, int maxPerSecond, int minRed, int minGreen, int minBlue, int maxRed, int maxGreen, int maxBlue, int lifeTimeMin, int lifeTimeMax, int maxAngle);
/* Gives the particle system an emitter on the vertices of an animated-mesh node; ignored1-6 are not read. useNormalDirection, everyMeshVertex: flags; the rest as SetParticleEmitter. @useNormalDirection flag @normalModifier factor @everyMeshVertex flag @ignored1,ignored2,ignored3,ignored4,ignored5,ignored6 unused @dir* world/ms @minPerSecond,maxPerSecond 1/s @minRed,minGreen,minBlue,maxRed,maxGreen,maxBlue 0..255 @lifeTimeMin,lifeTimeMax ms @maxAngle deg */
VX_API EmitterHandle SetParticleEmitterAnimated(NodeHandle particles, NodeHandle meshNode, int useNormalDirection, float normalModifier, int everyMeshVertex, float ignored1, float ignored2, float ignored3, float ignored4, float ignored5, float ignored6, float dirX, float dirY, float dirZ, int minPerSecond, int maxPerSecond, int minRed, int minGreen, int minBlue, int maxRed, int maxGreen, int maxBlue, int lifeTimeMin, int lifeTimeMax, int maxAngle);

/* ---- Sound ------------------------------------------------------------- */

/* Starts the sound engine on the default output; 1 started, 0 failed (no output device: the message names VORNIX_AUDIO). With the environment variable VORNIX_AUDIO=none it opens a silent output instead, on which sounds play, pause, seek and finish in real time, unheard, says so once and gives 1. The audio system's own messages (ALSA's) show only at VORNIX_LOG=info. @return truth */
VX_API int StartSoundEngine(void);
/* Stops the sound engine. */
VX_API void StopSoundEngine(void);
/* Lets the sound engine do its periodic work. */
VX_API void UpdateSounds(void);
/* Sets the master volume. volume: 0.0 silent to 1.0 full. @volume 0..1 */
VX_API void SetGlobalVolume(float volume);
/* Pauses or resumes all sounds. paused: flag. @paused flag */
VX_API void PauseAllSounds(int paused);
/* Stops all sounds. */
VX_API void StopAllSounds(void);
/* Places the listener. position: world units; look, up: directions; velocity: world units per second. @position* world @look* dir @velocity* world/s @up* dir */
VX_API void SetListenerPosition(float positionX, float positionY, float positionZ, float lookX, float lookY, float lookZ, float velocityX, float velocityY, float velocityZ, float upX, float upY, float upZ);
/* Plays a file in 2D. playLooped, startPaused, track, enableSoundEffects: int flags; streamMode: VX_STREAM_...; a handle only when track, startPaused or enableSoundEffects is set. @playLooped,startPaused,track intflag @streamMode VX_STREAM @enableSoundEffects intflag */
VX_API SoundHandle Play2DSound(const char* fileName, int playLooped, int startPaused, int track, int streamMode, int enableSoundEffects);
/* Plays a file at (x, y, z), world units; the rest as Play2DSound. @x,y,z world @playLooped,startPaused,track intflag @streamMode VX_STREAM @enableSoundEffects intflag */
VX_API SoundHandle Play3DSound(const char* fileName, float x, float y, float z, int playLooped, int startPaused, int track, int streamMode, int enableSoundEffects);
/* Removes the sound source of a file name, stopping its sounds. */
VX_API void DeleteSound(const char* name);
/* Removes all sound sources, stopping all sounds. */
VX_API void DeleteAllSoundSources(void);
/* Gives back a sound handle. */
VX_API void ReleaseSound(SoundHandle sound);
/* Stops a sound; the handle stays valid. */
VX_API void StopSound(SoundHandle sound);
/* Pauses or resumes a sound. paused: int flag. @paused intflag */
VX_API void PauseSound(SoundHandle sound, int paused);
/* 1 when the sound has finished or was stopped; every sound has finished once the sound engine is stopped. @return truth */
VX_API int SoundIsFinished(SoundHandle sound);
/* Length in milliseconds (VX_TIME_UNKNOWN when unknown). */
VX_API unsigned int GetPlayLength(SoundHandle sound);
/* Position in milliseconds (VX_TIME_UNKNOWN once finished). */
VX_API unsigned int GetPlayPosition(SoundHandle sound);
/* Seeks; 1 when moved. playPosition: milliseconds. @playPosition ms @return truth */
VX_API int SetPlayPosition(SoundHandle sound, unsigned int playPosition);
/* Changes speed and pitch; 1 when changed. speed: factor, 1.0 normal, from 1/64 to 8 (others, 0, infinities and NaN too, are refused with 0). @speed factor @return truth */
VX_API int SetPlaybackSpeed(SoundHandle sound, float speed);
/* Sets the sound's volume. volume: 0.0 silent to 1.0 full. @volume 0..1 */
VX_API void SetSoundVolume(SoundHandle sound, float volume);
/* Sets the distance up to which a 3D sound plays at full volume. minDistance: world units. @minDistance world */
VX_API void SetMinDistance(SoundHandle sound, float minDistance);
/* Moves a 3D sound. x, y, z: world units. @x,y,z world */
VX_API void SetSoundPosition(SoundHandle sound, float x, float y, float z);
/* Moves a 3D sound to a Vec3 passed by value. position: world units. @position world */
VX_API void SetSoundPositionVector(SoundHandle sound, Vec3 position);

/* ---- Textures and 2D images -------------------------------------------- */

/* Loads a texture (file or archive entry); 0 on failure. */
VX_API TextureHandle LoadTexture(const char* fileName);
/* Removes a texture; the handle is invalid afterwards and objects that showed it go untextured. */
VX_API void DeleteTexture(TextureHandle texture);
/* Rewrites the texture, read as a height map, into a normal map. amplitude: height scale. @amplitude factor */
VX_API void CreateNormalMapTexture(TextureHandle texture, float amplitude);
/* Makes the texture's white texels transparent (seen through DrawImagePart with useAlpha). */
VX_API void SetTextureColorkey(TextureHandle texture);
/* Draws the whole texture. x, y: pixels. @x,y px */
VX_API void DrawImage(TextureHandle texture, int x, int y);
/* Draws the texels (left, top)-(right, bottom) at (x, y), all pixels; useAlpha (flag) blends with the alpha channel. @x,y,left,top,right,bottom px @useAlpha flag */
VX_API void DrawImagePart(TextureHandle texture, int x, int y, int left, int top, int right, int bottom, int useAlpha);

/* ---- Fonts and 2D text ------------------------------------------------- */

/* Loads a bitmap font image; 0 on failure. */
VX_API FontHandle LoadBitmapFont(const char* fileName);
/* Draws wide text in white starting at (left, top); not centred, not clipped. left, top, right, bottom: pixels. @left,top,right,bottom px */
VX_API void Draw2DText(FontHandle font, const wchar_t* text, int left, int top, int right, int bottom);

/* ---- Extensions -------------------------------------------------------- */
/* Functions beyond the original interface. Each block headed "Extensions"
 * is exported under the next symbol version: everything above the first is
 * VORNIX_1, this block VORNIX_2, the next VORNIX_3; each minor version of
 * the interface adds one block. */

#ifndef _WIN32
/* Extension: the old name of GetErrorText (the same text, living as long), kept for the programs built with it; not on Windows, where the system has a function of this name. */
VX_API const char* GetLastError(void);
#endif
/* Extension: an animated-mesh node of a loaded mesh at the origin, for the animation functions, AddShadowToObject and SetParticleEmitterAnimated; 0 on failure. */
VX_API NodeHandle CreateAnimatedObject(MeshHandle mesh);
/* Extension: a terrain from a height map image (file or archive entry; brighter is higher), 17 to 2049 pixels wide (wider maps are refused: the finest collision selector of 2049 takes seconds and about 700 MB), at the origin; 0 on failure. scaleX, scaleZ: world units per pixel; scaleY: world units per brightness step (0-255). @scaleX world/px @scaleY world/step @scaleZ world/px */
VX_API NodeHandle CreateTerrainObject(const char* heightMapFile, float scaleX, float scaleY, float scaleZ);
/* Extension: sets the material type of every material of the node. type: VX_MATERIAL_...; another value changes nothing. @type VX_MATERIAL */
VX_API void SetObjectMaterialType(NodeHandle node, int type);
/* Extension: sets the node's scale relative to its parent. x, y, z: factors, 1.0 the size made. @x,y,z factor */
VX_API void SetObjectScale(NodeHandle node, float x, float y, float z);
/* Extension: writes the node's scale (factors) to a Vec3. @outScale factor */
VX_API void ObjectScaleVector(NodeHandle node, Vec3* outScale);
/* Extension: aims a camera at a point, keeping its position; a first-person camera turns on from there. x, y, z: world units. @x,y,z world */
VX_API void SetCameraTarget(NodeHandle camera, float x, float y, float z);
/* Extension: makes the camera the active one: the scene is drawn through it from the next DrawScene, and input goes to it. */
VX_API void SetActiveCamera(NodeHandle camera);
/* Extension: milliseconds of the engine's clock since StartEngine, the clock animations and cameras use; it advances with EngineRunning. */
VX_API unsigned int GetTime(void);
/* Extension: 1 while the key is held down, else 0 (also for a code that is no key). keyCode: VX_KEY_...; the key queue is not changed. @keyCode VX_KEY @return truth */
VX_API int KeyDown(int keyCode);
/* Extension: writes the last drawn frame (the frame under way between BeginScene and EndScene) to an image file, PNG, BMP, JPG, TGA, PCX or PPM by the name's extension; 1 written, 0 not. After EndScene, on a driver that does not say what a swap leaves in the back buffer (on Windows, a pixel format with neither PFD_SWAP_COPY nor PFD_SWAP_EXCHANGE), the first such call reads the back buffer, and from then on every EndScene keeps a copy of its frame on the GPU, which later calls read. @return truth */
VX_API int SaveScreenShot(const char* fileName);

/* ---- Extensions -------------------------------------------------------- */
/* Functions added in version 1.2 of the interface (VORNIX_3). */

/* Extension: the calling thread's last failure or refused call as "Function: reason", "" when none (each thread has its own, as errno); a call that succeeds leaves it as it was, and reading does not clear it. The text stays valid until the thread's next failure. */
VX_API const char* GetErrorText(void);
/* Extension: empties the text GetErrorText gives the calling thread. */
VX_API void ClearErrorText(void);
/* Extension: moves the node by (x, y, z) along its own axes as it is turned now: +Z its forward, +Y its up, +X its right (a camera's forward is where it looks). x, y, z: world units, finite; a move that would end past the largest float is refused. @x,y,z world */
VX_API void MoveObject(NodeHandle node, float x, float y, float z);
/* Extension: turns the node further about its own axes, as a rotation (x, y, z) applied in its own frame; a camera looks where its forward then points. The angles read back (ObjectAngleY...) are those nearest the node's angles before: a turn about Y alone changes only Y, past 180 and 360 too; a turn of (0, 0, 0) changes nothing. x, y, z: degrees, finite. @x,y,z deg */
VX_API void TurnObject(NodeHandle node, float x, float y, float z);
/* Extension: turns the node (any node) so that its forward axis (+Z) faces a point; a camera looks at it. The angles read back are those nearest the node's angles before, as after TurnObject. x, y, z: world units; not the point where the node stands. @x,y,z world */
VX_API void PointObject(NodeHandle node, float x, float y, float z);
/* Extension: hangs the node under another, parent 0 for the scene root; refuses the node itself or a node under it. keepWorld: int flag, 1 keeps the node's place, turn and size in the world (the relative ones change), 0 keeps the relative ones. @keepWorld intflag */
VX_API void SetObjectParent(NodeHandle node, NodeHandle parent, int keepWorld);
/* Extension: 1 when the two nodes' bounding boxes in the world intersect (touching counts), else 0; a camera or a light counts as the point where it stands. @return truth */
VX_API int ObjectsOverlap(NodeHandle a, NodeHandle b);
/* Extension: the distance between the two nodes' positions in the world, in world units. */
VX_API float ObjectDistance(NodeHandle a, NodeHandle b);
/* Extension: from the next frame the node (a camera too) moves as an ellipsoid that slides along the selector's triangles, climbs steps and falls; 1 attached, 0 refused; a second call replaces the first. Placing the node (SetObjectPosition...) puts it there; moving it (MoveObject, a camera's keys) collides. radiusX, radiusY, radiusZ: world units, above 0 and at most 1e6; gravity: world units per second per second pulling along -Y, 0 to 1e6 (0 floats); offsetY: world units the ellipsoid's centre lies below the node's position (a camera's eye above its body's centre), -1e6 to 1e6; a body placed so far out that its place cannot be computed stays where it was put. @radius* world @gravity world/s2 @offsetY world @return truth */
VX_API int AddCollisionResponse(NodeHandle node, SelectorHandle world, float radiusX, float radiusY, float radiusZ, float gravity, float offsetY);
/* Extension: 1 while the node's collision response stands on something (is not falling), else 0; refused for a node without one. @return truth */
VX_API int ObjectOnGround(NodeHandle node);
/* Extension: a node whose collision response stands on the ground jumps with that upward speed; otherwise nothing (refused for a node without a response, or a speed above 1e6). speed: world units per second, at most 1e6. @speed world/s */
VX_API void JumpObject(NodeHandle node, float speed);
/* Extension: the nearest node under a window point as the active camera sees it, 0 when none; the world point hit goes to *outPoint, untouched when nothing is hit. x, y: window fractions (0.0-1.0, 0 the left and top edges; pixels divided by WindowWidth() and WindowHeight()), others refused. The visible nodes' bounding boxes are tested, but not a box the camera stands in (the level around it), nor a node SetObjectPickable took out; sky boxes, cameras, lights, particle systems, pivots and labels are never hit. With a selector its triangles are tested too (exact) and block what lies behind them: a box farther than the selector's first triangle on the ray is not hit, and the triangle's node (a wall of the level) is the answer; the nodes the selector is made for are tested by their triangles only. Refused with no active camera. @x,y 0..1 @outPoint world */
VX_API NodeHandle PickObject(float x, float y, SelectorHandle selector, Vec3* outPoint);
/* Extension: a rectangle that always faces the camera, at the origin; textured by TextureObject, made transparent by SetObjectMaterialType, placed like any node; 0 on failure. width, height: world units, above 0. @width,height world */
VX_API NodeHandle CreateBillboard(float width, float height);
/* Extension: a text label over the node (a child of it, just above the top of its bounding box), drawn facing the screen at the font's size; ends with the node; 0 on failure. It stands in the scene: what stands before it hides it, as any object; DisableObjectZbuffer on the label shows it through walls. With font 0 the built-in font is used (a bitmap font); text: wide text; red, green, blue: 0-255. @red,green,blue 0..255 */
VX_API NodeHandle CreateTextLabel(NodeHandle node, FontHandle font, const wchar_t* text, int red, int green, int blue);

/* ---- Extensions -------------------------------------------------------- */
/* Functions added in version 1.3 of the interface (VORNIX_4). */

/* -- Placement, heading, picking and the window -- */
/* Extension: writes the unit direction in the world in which MoveObject(node, 0, 0, 1) moves the node (its forward axis; a camera's is where it looks). @outForward dir */
VX_API void ObjectForwardVector(NodeHandle node, Vec3* outForward);
/* Extension: whether PickObject and the ray casts by box (RayCastObject, RaycastObjectVector, RayCastFromCamera) may hit the node; every node may until this says otherwise. Its children keep their own setting. Sky boxes, cameras, lights, particle systems, pivots and text labels are never hit. pickable: flag. @pickable flag */
VX_API void SetObjectPickable(NodeHandle node, int pickable);
/* Extension: the width in pixels of the window's drawing area, as frames are drawn now; 0 when the engine is not started. PickObject(MouseX() / (float)WindowWidth(), ...) picks under the mouse. */
VX_API int WindowWidth(void);
/* Extension: the height in pixels of the window's drawing area, as frames are drawn now; 0 when the engine is not started. */
VX_API int WindowHeight(void);

/* -- 2D drawing, text, images and input -- */

/* Extension: draws wide text as Draw2DText does, in a colour of its own (opaque); font 0 is the built-in font. left, top, right, bottom: pixels; red, green, blue: 0-255. @left,top,right,bottom px @red,green,blue 0..255 */
VX_API void Draw2DTextColor(FontHandle font, const wchar_t* text, int left, int top, int right, int bottom, int red, int green, int blue);
/* Extension: the width in pixels of the wide text as Draw2DText draws it in the font (its longest line; 0 for an empty text); font 0 is the built-in font. */
VX_API int TextWidth(FontHandle font, const wchar_t* text);
/* Extension: the height in pixels of the wide text as Draw2DText draws it in the font: the font's line height for each line (one line for an empty text); font 0 is the built-in font. */
VX_API int TextHeight(FontHandle font, const wchar_t* text);
/* Extension: the texture's width in pixels, as its image was loaded. */
VX_API int TextureWidth(TextureHandle texture);
/* Extension: the texture's height in pixels, as its image was loaded. */
VX_API int TextureHeight(TextureHandle texture);
/* Extension: draws the whole texture scaled by scale with its upper-left corner at (x, y), turned by angle degrees clockwise about its centre, its colours times red, green, blue and its alpha channel times alpha (255 as loaded, 0 unseen). x, y: pixels; scale: a factor, 0 or more, finite; angle: degrees, finite. @x,y px @scale factor @angle deg @red,green,blue,alpha 0..255 */
VX_API void DrawImageEx(TextureHandle texture, int x, int y, float scale, float angle, int red, int green, int blue, int alpha);
/* Extension: the cursor's x in window pixels (0 the left edge) as of the last EngineRunning. */
VX_API int MouseX(void);
/* Extension: the cursor's y in window pixels (0 the top edge) as of the last EngineRunning. */
VX_API int MouseY(void);
/* Extension: 1 while the mouse button is held down as of the last EngineRunning, else 0. button: VX_BUTTON_...; the mouse queue is not changed. @button VX_BUTTON @return truth */
VX_API int MouseDown(int button);
/* Extension: the number of game controllers (joysticks, game pads) found when the engine started. */
VX_API int JoystickCount(void);
/* Extension: an axis of a game controller as of the last EngineRunning, -1.0 to 1.0 (0 at rest; X and Y: -1 left and up). joystick: 0 to JoystickCount() - 1; axis: 0 to 5, and below the controller's axes (0 X, 1 Y, then the others). @joystick,axis index */
VX_API float JoystickAxis(int joystick, int axis);
/* Extension: 1 while the game controller's button is held down as of the last EngineRunning, else 0. joystick: 0 to JoystickCount() - 1; button: 0 to 31, and below the controller's buttons. @joystick,button index @return truth */
VX_API int JoystickButtonDown(int joystick, int button);
/* Extension: the window pixel where the active camera sees a world point, written to *outX and *outY (which may lie outside the window); 1 when the point is in front of the camera, 0 when it is behind it (then *outX and *outY are untouched). x, y, z: world units, finite. Refused with no active camera. @x,y,z world @outX,outY px @return truth */
VX_API int ProjectToScreen(float x, float y, float z, int* outX, int* outY);
/* Extension: the seconds between the last two EndScenes, the time a frame took (to move things at a steady speed); 0 until the second EndScene after StartEngine. */
VX_API float GetFrameTime(void);

/* -- Scene, world and sound -- */

/* Extension: gives every material of the node one colour: an untextured node shows it as it is with lighting off, and is lit in it with lighting on; a texture is tinted by it (255, 255, 255 shows it as it is). red, green, blue: 0-255 (low byte). @red,green,blue 0..255 */
VX_API void SetObjectColor(NodeHandle node, int red, int green, int blue);
/* Extension: a node that is never drawn, only placed: position, rotation, scale and children (a rig for a camera, a turn for a model made facing another way); under parent, 0 for the scene root; 0 on failure. */
VX_API NodeHandle CreatePivot(NodeHandle parent);
/* Extension: stops or starts the world: while paused, animations, particles (ageing and emission), collision-response falls, animators and a first-person camera's walking stand still, and GetTime stands still with them; on resuming they go on from where they stopped. Drawing, 2D, input and sound go on (a first-person camera still turns with the mouse: SetCameraInput stops that, for a menu). paused: int flag. @paused intflag */
VX_API void SetWorldPaused(int paused);
/* Extension: 1 while the world is paused (SetWorldPaused), else 0. @return truth */
VX_API int WorldPaused(void);
/* Extension: takes the node's collision response away (AddCollisionResponse): from the next frame it moves freely, through walls and without falling; refused for a node without one. */
VX_API void RemoveCollisionResponse(NodeHandle node);
/* Extension: a first-person camera stops (0) or starts again (1) taking keys and mouse, as for a menu or a game over; while stopped it does not hold the mouse in the window's middle. Any other camera takes the setting and ignores it. enabled: int flag. @enabled intflag */
VX_API void SetCameraInput(NodeHandle camera, int enabled);
/* Extension: an empty meta selector, one selector made of many (AddToMetaSelector), usable wherever a selector is: collision responses, picking, ray casts; it ends with StopEngine; 0 on failure. */
VX_API SelectorHandle CreateMetaSelector(void);
/* Extension: adds a selector's triangles to a meta selector; 1 added (or there already), 0 refused. A member that ends with its node leaves the meta selector; a meta selector cannot be a member of one. @return truth */
VX_API int AddToMetaSelector(SelectorHandle meta, SelectorHandle selector);
/* Extension: the world height (Y) of the terrain's surface at the world point (x, z), at its finest detail (as CreateTerrainCollision with lod 0 has it); refused (0) outside the terrain. x, z: world units. @x,z world */
VX_API float TerrainHeight(NodeHandle terrain, float x, float z);
/* Extension: from the next DrawScene on, every DrawScene puts the sound listener where the camera is: its position, the way it looks, its up and its velocity over the last frame (by the world's clock); camera 0 detaches it, as does the camera's end. */
VX_API void AttachListenerToCamera(NodeHandle camera);
/* Extension: seeds the engine's random numbers (particle emitters); StartEngine seeds them with the same value every run, so that a run whose frames take the same times of GetTime draws the same particles. seed: any value; equal seeds give equal runs. @seed id */
VX_API void SetRandomSeed(int seed);


#ifdef __cplusplus
}
#endif

#endif /* VORNIX_H */
