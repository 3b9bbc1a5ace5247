// The engine context, device start and stop, and the frame cycle.
#include "loading.h"

#include <X11/Xlib.h>

namespace vx {

EngineContext context;

namespace {

// While the device is created, X errors are swallowed instead of ending the
// process: software GLX (Xvfb, X servers without a GPU driver) refuses the
// swap-interval request that asks for vsync with GLXBadContextTag, and the
// default Xlib handler would exit. Frames are then simply not synced.
int swallowXError(Display*, XErrorEvent*) { return 0; }

irr::IrrlichtDevice* createDeviceTolerantOfX(const irr::SIrrlichtCreationParameters& params) {
    XErrorHandler previous = XSetErrorHandler(swallowXError);
    irr::IrrlichtDevice* device = irr::createDeviceEx(params);
    if (device && device->getVideoDriver()) {
        // Errors arrive asynchronously: flush them while our handler is in place.
        auto* display = static_cast<Display*>(device->getVideoDriver()->getExposedVideoData().OpenGLLinux.X11Display);
        if (display) XSync(display, False);
    }
    XSetErrorHandler(previous);
    return device;
}

}  // namespace
}  // namespace vx

using namespace vx;

int StartEngine(int width, int height, int bitsPerPixel, int fullscreen, int stencilBuffer, int /*reserved*/,
                int vsync) try {
    if (context.Device) {
        // Two devices at once would leak the first and mix their handles.
        misuse(__func__, "the engine is already started: stopping it first (its handles end)");
        StopEngine();
    }
    // The same parameters createDevice() would build from its arguments.
    irr::SIrrlichtCreationParameters params;
    params.DriverType = irr::video::EDT_OPENGL;
    params.WindowSize = irr::core::dimension2du(static_cast<irr::u32>(width), static_cast<irr::u32>(height));
    params.Bits = static_cast<irr::u8>(bitsPerPixel);
    params.Fullscreen = flag8(fullscreen);
    params.Stencilbuffer = flag8(stencilBuffer);
    params.Vsync = flag8(vsync);
    params.EventReceiver = &receiver();

    context.Started = false;
    Attempt attempt(__func__, nullptr);
    context.Device = createDeviceTolerantOfX(params);
    if (!context.Device) {
        const char* heard = attempt.takeReason();
        if (*heard)
            fail(__func__, "cannot create the OpenGL device: %s", heard);
        else
            fail(__func__, "cannot create the OpenGL device");
        return 0;
    }
    context.VideoDriver = context.Device->getVideoDriver();
    if (!context.VideoDriver) return 0;
    context.SceneManager = context.Device->getSceneManager();
    if (!context.SceneManager) return 0;
    context.GuiEnvironment = context.Device->getGUIEnvironment();
    if (!context.GuiEnvironment) return 0;
    context.Started = true;
    return 1;
}
VX_CATCH(0)

int EngineRunning(void) try {
    // Asked before a start or after a stop, the answer is simply "not running".
    if (!context.Started) return 0;
    return truth(context.Device->run());
}
VX_CATCH(0)

void BeginScene(int red, int green, int blue) try {
    if (!started(__func__)) return;
    context.VideoDriver->beginScene(true, true, colour0(red, green, blue));
}
VX_CATCH()

void DrawScene(void) try {
    if (!started(__func__)) return;
    context.SceneManager->drawAll();
}
VX_CATCH()

void EndScene(void) try {
    if (!started(__func__)) return;
    context.VideoDriver->endScene();
}
VX_CATCH()

void StopEngine(void) try {
    // A second stop has nothing to do. Every engine-side handle ends here,
    // while the objects behind them still exist.
    if (!context.Device) return;
    endEngineHandles();
    irr::IrrlichtDevice* device = context.Device;
    context.Started = false;
    context.Device = nullptr;
    context.VideoDriver = nullptr;
    context.SceneManager = nullptr;
    context.GuiEnvironment = nullptr;
    device->drop();
}
VX_CATCH()

void SetWindowTitle(const wchar_t* title) try {
    if (!started(__func__) || !given(__func__, title, "title")) return;
    context.Device->setWindowCaption(title);
}
VX_CATCH()

int GetFps(void) try {
    if (!started(__func__)) return 0;
    return context.VideoDriver->getFPS();
}
VX_CATCH(0)

void AllowTransparentZWrite(void) try {
    if (!started(__func__)) return;
    context.SceneManager->getParameters()->setAttribute(irr::scene::ALLOW_ZWRITE_ON_TRANSPARENT, true);
}
VX_CATCH()

namespace {

bool isZipArchive(irr::io::IReadFile* file) {
    irr::io::IFileSystem* fs = context.Device->getFileSystem();
    for (irr::u32 i = 0; i < fs->getArchiveLoaderCount(); ++i) {
        irr::io::IArchiveLoader* loader = fs->getArchiveLoader(i);
        file->seek(0);
        if (loader->isALoadableFileFormat(irr::io::EFAT_ZIP) && loader->isALoadableFileFormat(file)) return true;
    }
    return false;
}

}  // namespace

void OpenZipFile(const char* fileName, int ignoreCase, int ignorePaths) try {
    if (!started(__func__) || !given(__func__, fileName, "fileName")) return;
    Attempt attempt(__func__, fileName);
    if (!context.Device->getFileSystem()->addFileArchive(fileName, flag8(ignoreCase), flag8(ignorePaths),
                                                          irr::io::EFAT_ZIP))
        notLoaded(__func__, fileName, attempt, isZipArchive, "zip archive");
}
VX_CATCH()
