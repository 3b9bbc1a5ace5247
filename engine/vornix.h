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
 *  - A "flag" uses only its low byte (256 is false); an "int flag" compares
 *    the whole value with 0 (256 is true). Truth results are 1 or 0.
 *  - Integer colours use the low 8 bits of red, green and blue.
 *  - A function given a handle that is not live (0, deleted, released, made
 *    before StopEngine, never handed out, or of the wrong kind), a null
 *    address it needs, or called while the engine (or the sound engine) is
 *    not started, does nothing and returns 0 or the empty value. The input
 *    queue functions work at any time.
 *  - Every refused call and every failure says why in one line on standard
 *    error ("vornix: Function: reason", each line once) and in
 *    GetLastError(); VORNIX_LOG=off|error|warning|info sets how much is shown
 *    (warning by default).
 *  - No function lets a C++ exception out; none ends the process.
 *  - All functions are called from the thread that called StartEngine.
 *
 * Link with -lvornix.
 */
#ifndef VORNIX_H
#define VORNIX_H

/* The version of this interface. Programs built against one major version
 * run with any later library of that major version (libvornix.so.1). */
#define VORNIX_VERSION_MAJOR 1
#define VORNIX_VERSION_MINOR 1
#define VORNIX_VERSION_PATCH 0

#include <wchar.h>

#if defined(VORNIX_BUILD)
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

/* One key binding of a first-person camera: a movement action, then a key code. */
typedef struct KeyMapEntry {
    int Action;
    int KeyCode;
} KeyMapEntry;

/* A queued key event (12 bytes). Modifiers: bit 0 Shift, bit 1 Control. */
typedef struct KeyEventRecord {
    int KeyCode;
    int Pressed;
    int Modifiers;
} KeyEventRecord;

/* A queued mouse event (16 bytes). EventKind is the mouse input event kind. */
typedef struct MouseEventRecord {
    int EventKind;
    float WheelDelta;
    int CursorX;
    int CursorY;
} MouseEventRecord;

/* ---- Engine start and frame cycle -------------------------------------- */

/* Opens the window and OpenGL device; 1 started, 0 failed. reserved is ignored. */
VX_API int StartEngine(int width, int height, int bitsPerPixel, int fullscreen, int stencilBuffer, int reserved, int vsync);
/* Handles window messages and input; 1 while running, 0 once the window was closed. */
VX_API int EngineRunning(void);
/* Begins a frame, clearing colour and depth to (red, green, blue). */
VX_API void BeginScene(int red, int green, int blue);
/* Renders the whole scene through the active camera. */
VX_API void DrawScene(void);
/* Presents the frame. */
VX_API void EndScene(void);
/* Closes the window and releases the device with everything in it. */
VX_API void StopEngine(void);
/* Sets the window caption (wide text; the text is not kept). */
VX_API void SetWindowTitle(const wchar_t* title);
/* The driver's current frames per second. */
VX_API int GetFps(void);
/* Lets transparent materials follow their own z-write switch from now on. */
VX_API void AllowTransparentZWrite(void);
/* Mounts a zip archive so its files can be loaded by name. */
VX_API void OpenZipFile(const char* fileName, int ignoreCase, int ignorePaths);

/* ---- Input queues and cursor ------------------------------------------- */

/* 1 if a key event is queued, else 0. */
VX_API int KeyEventAvailable(void);
/* The oldest queued key event (or an all-zero record when none); read it before the next EngineRunning. */
VX_API const KeyEventRecord* ReadKeyEvent(void);
/* 1 if a mouse event is queued, else 0. */
VX_API int MouseEventAvailable(void);
/* The oldest queued mouse event (or an all-zero record when none). */
VX_API const MouseEventRecord* ReadMouseEvent(void);
/* Shows (flag true) or hides the mouse cursor. */
VX_API void DisplayMouse(int visible);
/* Moves the cursor to (*x, *y) in window fractions and stores where it was. */
VX_API void SetMousePosition(float* x, float* y);

/* ---- Meshes ------------------------------------------------------------ */

/* Loads a mesh (file or archive entry) into the mesh cache; 0 on failure. */
VX_API MeshHandle LoadMesh(const char* fileName);
/* The same as LoadMesh. */
VX_API MeshHandle LoadStaticMesh(const char* fileName);
/* Removes a mesh from the cache; objects built from it stay. */
VX_API void DeleteMesh(MeshHandle mesh);

/* ---- Object creation, fog and 3D lines --------------------------------- */

/* An octree object from the mesh's first frame; 0 for no mesh. */
VX_API NodeHandle CreateOctreeObject(MeshHandle mesh);
/* A sky box with the six textures. */
VX_API NodeHandle CreateSkyBox(TextureHandle top, TextureHandle bottom, TextureHandle left, TextureHandle right, TextureHandle front, TextureHandle back);
/* A cube of the given edge length at the origin. */
VX_API NodeHandle CreateCube(float size);
/* A sphere of the given radius and polygon count at the origin. */
VX_API NodeHandle CreateSphere(float radius, int polyCount);
/* Sets the scene's fog: fogType 0 exp, 1 linear, 2 exp2. */
VX_API void SetFog(int red, int green, int blue, int fogType, float fogStart, float fogEnd, float density, int pixelFog, int rangeFog);
/* Draws one line into the frame under way, in world coordinates. */
VX_API void Create3DLine(float startX, float startY, float startZ, float endX, float endY, float endZ, int red, int green, int blue);

/* ---- Object attributes and materials ----------------------------------- */

/* Gives the node a name (the node keeps a copy). */
VX_API void SetObjectName(NodeHandle node, const char* name);
/* The node's name; empty text when never named. */
VX_API const char* GetObjectName(NodeHandle node);
/* Sets the node's id. */
VX_API void SetObjectId(NodeHandle node, int id);
/* The node's id. */
VX_API int GetObjectId(NodeHandle node);
/* Hides the node and its children. */
VX_API void HideObject(NodeHandle node);
/* Shows the node. */
VX_API void ShowObject(NodeHandle node);
/* Shows (flag true) or hides the node. */
VX_API void ObjectOnOff(NodeHandle node, int visible);
/* Sets texture layer 0-3 of every material of the node; a higher layer changes nothing. */
VX_API void TextureObject(NodeHandle node, TextureHandle texture, unsigned int layer);
/* Removes the node and its children from the scene. */
VX_API void ObjectDelete(NodeHandle node);
/* Removes every node of the scene; meshes and textures stay. */
VX_API void DeleteAllObjects(void);
/* Adds a shadow volume to an animated-mesh node (needs the stencil buffer). */
VX_API void AddShadowToObject(NodeHandle node);
/* Material switches, one row each: X(Function, FLAG, value) declares
 *     void Function(NodeHandle node);
 * which sets the material flag FLAG (Irrlicht's EMF_FLAG) to value, 1 on or
 * 0 off, in every material the node has; the three filters are set in all
 * four texture layers. A node without materials is left as it is. */
#define VX_MATERIAL_SWITCHES(X)                             \
    X(SetObjectWireframeOn, WIREFRAME, 1)                   \
    X(SetObjectWireframeOff, WIREFRAME, 0)                  \
    X(SetObjectPointCloudOn, POINTCLOUD, 1)                 \
    X(SetObjectPointCloudOff, POINTCLOUD, 0)                \
    X(SetObjectLightOn, LIGHTING, 1)                        \
    X(SetObjectLightOff, LIGHTING, 0)                       \
    X(EnableObjectZwrite, ZWRITE_ENABLE, 1)                 \
    X(DisableObjectZwrite, ZWRITE_ENABLE, 0)                \
    X(EnableObjectZbuffer, ZBUFFER, 1)                      \
    X(DisableObjectZbuffer, ZBUFFER, 0)                     \
    X(SetObjectBilinearFilterOn, BILINEAR_FILTER, 1)        \
    X(SetObjectBilinearFilterOff, BILINEAR_FILTER, 0)       \
    X(SetObjectTrilinearFilterOn, TRILINEAR_FILTER, 1)      \
    X(SetObjectTrilinearFilterOff, TRILINEAR_FILTER, 0)     \
    X(SetObjectAnisotropicFilterOn, ANISOTROPIC_FILTER, 1)  \
    X(SetObjectAnisotropicFilterOff, ANISOTROPIC_FILTER, 0) \
    X(SetObjectAntialiasingOn, ANTI_ALIASING, 1)            \
    X(SetObjectAntialiasingOff, ANTI_ALIASING, 0)           \
    X(SetObjectFogOn, FOG_ENABLE, 1)                        \
    X(SetObjectFogOff, FOG_ENABLE, 0)
#define VX_DECLARE_MATERIAL_SWITCH(function, flag, value) VX_API void function(NodeHandle node);
VX_MATERIAL_SWITCHES(VX_DECLARE_MATERIAL_SWITCH)
#undef VX_DECLARE_MATERIAL_SWITCH

/* ---- Placement --------------------------------------------------------- */

/* Sets the node's position relative to its parent. */
VX_API void SetObjectPosition(NodeHandle node, float x, float y, float z);
/* Replaces one coordinate of the position, keeping the two others. */
VX_API void XpositionObject(NodeHandle node, float x);
VX_API void YpositionObject(NodeHandle node, float y);
VX_API void ZpositionObject(NodeHandle node, float z);
/* Sets the position from a Vec3. */
VX_API void SetObjectPositionVector(NodeHandle node, const Vec3* position);
/* Sets the rotation (degrees) from a Vec3. */
VX_API void RotateObjectVector(NodeHandle node, const Vec3* rotation);
/* Replaces one angle of the rotation, keeping the two others. */
VX_API void XrotateObject(NodeHandle node, float angle);
VX_API void YrotateObject(NodeHandle node, float angle);
VX_API void ZrotateObject(NodeHandle node, float angle);
/* One coordinate of the position. */
VX_API float ObjectPositionX(NodeHandle node);
VX_API float ObjectPositionY(NodeHandle node);
VX_API float ObjectPositionZ(NodeHandle node);
/* Writes the position to a Vec3. */
VX_API void ObjectPositionVector(NodeHandle node, Vec3* outPosition);
/* One angle of the rotation, degrees. */
VX_API float ObjectAngleX(NodeHandle node);
VX_API float ObjectAngleY(NodeHandle node);
VX_API float ObjectAngleZ(NodeHandle node);
/* Writes the rotation to a Vec3. */
VX_API void ObjectAngleVector(NodeHandle node, Vec3* outRotation);

/* ---- Animation (animated-mesh nodes) ----------------------------------- */

/* Plays frames startFrame..endFrame once. */
VX_API void PlayObject(NodeHandle node, int startFrame, int endFrame);
/* Plays frames startFrame..endFrame in a loop. */
VX_API void LoopObject(NodeHandle node, int startFrame, int endFrame);
/* Makes the current range repeat (the second argument is ignored). */
VX_API void SetObjectLooped(NodeHandle node, int ignored);
/* Makes the current range play once (the second argument is ignored). */
VX_API void SetObjectPlayed(NodeHandle node, int ignored);
/* Sets the animation speed in frames per second. */
VX_API void SetObjectSpeed(NodeHandle node, float framesPerSecond);
/* Jumps to a frame. */
VX_API void SetObjectFrame(NodeHandle node, float frame);
/* The current frame. */
VX_API float GetObjectFrame(NodeHandle node);

/* ---- Cameras ----------------------------------------------------------- */

/* A fixed camera at pos looking at target; it becomes the active camera. */
VX_API NodeHandle CreateCamera(float posX, float posY, float posZ, float targetX, float targetY, float targetZ);
/* A first-person camera steered by mouse and keys; keyMap 0 for the default keys (entries with an unknown action are skipped). */
VX_API NodeHandle CreateFPSCamera(NodeHandle parent, float rotateSpeed, float moveSpeed, int id, const KeyMapEntry* keyMap, int keyMapSize, int noVerticalMovement, float jumpSpeed);
/* Sets the vertical field of view in radians. */
VX_API void SetCameraFOV(NodeHandle camera, float fov);
/* Places a camera (any node). */
VX_API void SetCameraPosition(NodeHandle camera, float x, float y, float z);

/* ---- Collision selectors and ray casts --------------------------------- */

/* Octree triangle selector of the mesh's frame 0, placed by node (a selector keeps its node alive). */
VX_API SelectorHandle CreateOctreeCollisionAnimated(MeshHandle mesh, NodeHandle node);
/* The same as CreateOctreeCollisionAnimated. */
VX_API SelectorHandle CreateOctreeCollisionStatic(MeshHandle mesh, NodeHandle node);
/* Selector of the node's bounding box. */
VX_API SelectorHandle CreateBoxCollision(NodeHandle node);
/* Selector of a terrain node at a level of detail (0 finest); 0 for a level the terrain does not have. */
VX_API SelectorHandle CreateTerrainCollision(NodeHandle terrain, int lod);
/* The nearest node whose bounding box the segment meets, or 0; cameras and lights are not candidates. */
VX_API NodeHandle RayCastObject(float startX, float startY, float startZ, float endX, float endY, float endZ);
/* The same, with the segment given as two Vec3. */
VX_API NodeHandle RaycastObjectVector(const Vec3* start, const Vec3* end);
/* The nearest node the camera looks at, or 0 (cameras and lights are not candidates). */
VX_API NodeHandle RayCastFromCamera(NodeHandle camera);
/* First hit of a segment on a selector: 1 and the point and node, or 0 (outputs untouched). */
VX_API int RaycastSimpleVector(const Vec3* start, const Vec3* end, SelectorHandle selector, Vec3* outPoint, NodeHandle* outNode);
/* Moves an ellipsoid through a selector, sliding; writes the end position, returns *outNode. */
VX_API NodeHandle RaycastEllipsoidFloats(SelectorHandle selector, float posX, float posY, float posZ, float radiusX, float radiusY, float radiusZ, float moveX, float moveY, float moveZ, Vec3* outPosition, NodeHandle* outNode);
/* The same with Vec3 inputs; also reports the triangle and point hit. */
VX_API NodeHandle RaycastEllipsoidVectors(SelectorHandle selector, const Vec3* position, const Vec3* radius, const Vec3* move, HitTriangle* outTriangle, Vec3* outHit, Vec3* outPosition, NodeHandle* outNode);
/* Always 1. */
VX_API int GetSlideX(void);
VX_API int GetSlideY(void);
VX_API int GetSlideZ(void);

/* ---- Lights ------------------------------------------------------------ */

/* A point light with the given diffuse colour and radius. */
VX_API NodeHandle CreateLight(NodeHandle parent, float x, float y, float z, float red, float green, float blue, float radius);
/* Sets the scene's ambient light. */
VX_API void SetAmbientLight(float red, float green, float blue);
/* Light setters: each writes one field of the light's data. */
VX_API void SetLightAmbientColor(NodeHandle light, float red, float green, float blue);
VX_API void SetLightDiffuseColor(NodeHandle light, float red, float green, float blue);
VX_API void SetLightSpecularColor(NodeHandle light, float red, float green, float blue);
VX_API void SetLightAttenuation(NodeHandle light, float constant, float linear, float quadratic);
VX_API void SetLightOuterCone(NodeHandle light, float value);
VX_API void SetLightInnerCone(NodeHandle light, float value);
VX_API void SetLightFalloff(NodeHandle light, float value);
VX_API void SetLightRadius(NodeHandle light, float value);
VX_API void SetPointLight(NodeHandle light);
VX_API void SetSpotLight(NodeHandle light);
VX_API void SetDirectionalLight(NodeHandle light);
VX_API void SetLightShadowsOn(NodeHandle light);
VX_API void SetLightShadowsOff(NodeHandle light);
/* Switches a light off and on again. */
VX_API void HideLight(NodeHandle light);
VX_API void ShowLight(NodeHandle light);

/* ---- Particle systems -------------------------------------------------- */

/* A particle system; defaultEmitter (flag) gives it the engine's default emitter. */
VX_API NodeHandle CreateParticle(int defaultEmitter, NodeHandle parent, int id, float posX, float posY, float posZ, float rotX, float rotY, float rotZ, float scaleX, float scaleY, float scaleZ);
/* Sets the particle size. */
VX_API void SetParticleSize(NodeHandle particles, float width, float height);
/* Gives the particle system a new box emitter, replacing the old one. */
VX_API EmitterHandle SetParticleEmitter(NodeHandle particles, float minX, float minY, float minZ, float maxX, float maxY, float maxZ, float dirX, float dirY, float dirZ, int minPerSecond, int maxPerSecond, int minRed, int minGreen, int minBlue, int maxRed, int maxGreen, int maxBlue, int lifeTimeMin, int lifeTimeMax, int maxAngle);
/* Gives the particle system a new emitter on the vertices of an animated-mesh node; ignored1-6 are not read. */
VX_API EmitterHandle SetParticleEmitterAnimated(NodeHandle particles, NodeHandle meshNode, int useNormalDirection, float normalModifier, int everyMeshVertex, float ignored1, float ignored2, float ignored3, float ignored4, float ignored5, float ignored6, float dirX, float dirY, float dirZ, int minPerSecond, int maxPerSecond, int minRed, int minGreen, int minBlue, int maxRed, int maxGreen, int maxBlue, int lifeTimeMin, int lifeTimeMax, int maxAngle);

/* ---- Sound ------------------------------------------------------------- */

/* Starts the sound engine on the default output; 1 started, 0 failed. */
VX_API int StartSoundEngine(void);
/* Stops the sound engine. */
VX_API void StopSoundEngine(void);
/* Lets the sound engine do its periodic work. */
VX_API void UpdateSounds(void);
/* Sets the master volume (1.0 full). */
VX_API void SetGlobalVolume(float volume);
/* Pauses (flag true) or resumes all sounds. */
VX_API void PauseAllSounds(int paused);
/* Stops all sounds. */
VX_API void StopAllSounds(void);
/* Places the listener: position, look direction, velocity per second, up vector. */
VX_API void SetListenerPosition(float positionX, float positionY, float positionZ, float lookX, float lookY, float lookZ, float velocityX, float velocityY, float velocityZ, float upX, float upY, float upZ);
/* Plays a file in 2D; streamMode 0 auto, 1 streaming, 2 whole file. A handle only when track, startPaused or enableSoundEffects is set. */
VX_API SoundHandle Play2DSound(const char* fileName, int playLooped, int startPaused, int track, int streamMode, int enableSoundEffects);
/* Plays a file at (x, y, z); handle as for Play2DSound. */
VX_API SoundHandle Play3DSound(const char* fileName, float x, float y, float z, int playLooped, int startPaused, int track, int streamMode, int enableSoundEffects);
/* Removes the sound source of a file name, stopping its sounds. */
VX_API void DeleteSound(const char* name);
/* Removes all sound sources, stopping all sounds. */
VX_API void DeleteAllSoundSources(void);
/* Gives back a sound handle. */
VX_API void ReleaseSound(SoundHandle sound);
/* Stops a sound; the handle stays valid. */
VX_API void StopSound(SoundHandle sound);
/* Pauses (int flag true) or resumes a sound. */
VX_API void PauseSound(SoundHandle sound, int paused);
/* 1 when the sound has finished or was stopped. */
VX_API int SoundIsFinished(SoundHandle sound);
/* Length in milliseconds (0xFFFFFFFF when unknown). */
VX_API unsigned int GetPlayLength(SoundHandle sound);
/* Position in milliseconds (0xFFFFFFFF once finished). */
VX_API unsigned int GetPlayPosition(SoundHandle sound);
/* Seeks; 1 when moved. */
VX_API int SetPlayPosition(SoundHandle sound, unsigned int playPosition);
/* Changes speed and pitch (1.0 normal); 1 when changed. */
VX_API int SetPlaybackSpeed(SoundHandle sound, float speed);
/* Sets the sound's volume. */
VX_API void SetSoundVolume(SoundHandle sound, float volume);
/* Sets the distance up to which a 3D sound plays at full volume. */
VX_API void SetMinDistance(SoundHandle sound, float minDistance);
/* Moves a 3D sound. */
VX_API void SetSoundPosition(SoundHandle sound, float x, float y, float z);
/* Moves a 3D sound to a Vec3 passed by value. */
VX_API void SetSoundPositionVector(SoundHandle sound, Vec3 position);

/* ---- Textures and 2D images -------------------------------------------- */

/* Loads a texture (file or archive entry); 0 on failure. */
VX_API TextureHandle LoadTexture(const char* fileName);
/* Removes a texture; the handle is invalid afterwards and objects that showed it go untextured. */
VX_API void DeleteTexture(TextureHandle texture);
/* Rewrites the texture, read as a height map, into a normal map. */
VX_API void CreateNormalMapTexture(TextureHandle texture, float amplitude);
/* Makes the texture's white texels transparent (seen through DrawImagePart with useAlpha). */
VX_API void SetTextureColorkey(TextureHandle texture);
/* Draws the whole texture at (x, y). */
VX_API void DrawImage(TextureHandle texture, int x, int y);
/* Draws the texels (left, top)-(right, bottom) at (x, y); useAlpha (flag) blends with the alpha channel. */
VX_API void DrawImagePart(TextureHandle texture, int x, int y, int left, int top, int right, int bottom, int useAlpha);

/* ---- Fonts and 2D text ------------------------------------------------- */

/* Loads a bitmap font image; 0 on failure. */
VX_API FontHandle LoadBitmapFont(const char* fileName);
/* Draws wide text in white starting at (left, top); not centred, not clipped. */
VX_API void Draw2DText(FontHandle font, const wchar_t* text, int left, int top, int right, int bottom);

/* ---- Extensions -------------------------------------------------------- */
/* Functions beyond the original interface, exported under the next symbol
 * version (VORNIX_2); everything above this marker is VORNIX_1. */

/* The last failure or refused call as "Function: reason", "" when none; reading does not clear it. */
VX_API const char* GetLastError(void);

#ifdef __cplusplus
}
#endif

#endif /* VORNIX_H */
