// The engine context, device start and stop, and the frame cycle.
#include "context.h"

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
                int vsync) {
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
    context.Device = createDeviceTolerantOfX(params);
    if (!context.Device) return 0;
    context.VideoDriver = context.Device->getVideoDriver();
    if (!context.VideoDriver) return 0;
    context.SceneManager = context.Device->getSceneManager();
    if (!context.SceneManager) return 0;
    context.GuiEnvironment = context.Device->getGUIEnvironment();
    if (!context.GuiEnvironment) return 0;
    context.Started = true;
    return 1;
}

int EngineRunning(void) {
    if (!ready()) return 0;
    return truth(context.Device->run());
}

void BeginScene(int red, int green, int blue) {
    if (!ready()) return;
    context.VideoDriver->beginScene(true, true, colour0(red, green, blue));
}

void DrawScene(void) {
    if (!ready()) return;
    context.SceneManager->drawAll();
}

void EndScene(void) {
    if (!ready()) return;
    context.VideoDriver->endScene();
}

void StopEngine(void) {
    // A device whose driver or managers could not be had is still given back.
    if (!context.Device) return;
    context.Device->drop();
    context.Started = false;
    context.Device = nullptr;
    context.VideoDriver = nullptr;
    context.SceneManager = nullptr;
    context.GuiEnvironment = nullptr;
}

void SetWindowTitle(const wchar_t* title) {
    if (!ready(title)) return;
    context.Device->setWindowCaption(title);
}

int GetFps(void) {
    if (!ready()) return 0;
    return context.VideoDriver->getFPS();
}

void AllowTransparentZWrite(void) {
    if (!ready()) return;
    context.SceneManager->getParameters()->setAttribute(irr::scene::ALLOW_ZWRITE_ON_TRANSPARENT, true);
}

void OpenZipFile(const char* fileName, int ignoreCase, int ignorePaths) {
    if (!ready(fileName)) return;
    context.Device->getFileSystem()->addFileArchive(fileName, flag8(ignoreCase), flag8(ignorePaths),
                                                 irr::io::EFAT_ZIP);
}
