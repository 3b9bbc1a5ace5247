// bench_many_floor: bench_many's cubes drawn straight through OpenGL, the
// floor under every engine on this rasterizer: the same 2000 cubes, texture,
// camera and window, fixed function, one draw a cube, the state set once.
// What the cube node, its mesh, the camera and the texture would give is
// built here the same way (the same vertices and indices, Irrlicht's own
// matrix arithmetic from its headers, the texture decoded by libjpeg as
// Irrlicht's loader does, its mip maps made by the driver), so the frame
// read back matches the library's pixel for pixel. Run by bench_many's
// driver like the other sides (many_scene.h); only --scene=cubes.
#include "many_scene.h"

#include <matrix4.h>
#include <vector3d.h>

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <jpeglib.h>

#include <chrono>
#include <cstdio>
#include <vector>

using irr::core::matrix4;
using irr::core::vector3df;

namespace {

struct Vertex {  // as Irrlicht's S3DVertex: position, normal, colour, texture coordinates
    float x, y, z, nx, ny, nz;
    unsigned char rgba[4];
    float u, v;
};

// The cube mesh of Irrlicht's geometry creator: 12 vertices, 36 indices.
void cubeMesh(float size, std::vector<Vertex>& vertices, std::vector<unsigned short>& indices) {
    indices = {0, 2, 1, 0, 3, 2, 1, 5, 4, 1, 2, 5, 4, 6, 7, 4, 5, 6,
               7, 3, 0, 7, 6, 3, 9, 5, 2, 9, 8, 5, 0, 11, 10, 0, 10, 7};
    const float v[12][8] = {{0, 0, 0, -1, -1, -1, 0, 1}, {1, 0, 0, 1, -1, -1, 1, 1}, {1, 1, 0, 1, 1, -1, 1, 0},
                            {0, 1, 0, -1, 1, -1, 0, 0}, {1, 0, 1, 1, -1, 1, 0, 1},   {1, 1, 1, 1, 1, 1, 0, 0},
                            {0, 1, 1, -1, 1, 1, 1, 0},  {0, 0, 1, -1, -1, 1, 1, 1},  {0, 1, 1, -1, 1, 1, 0, 1},
                            {0, 1, 0, -1, 1, -1, 1, 1}, {1, 0, 1, 1, -1, 1, 1, 0},   {1, 0, 0, 1, -1, -1, 0, 0}};
    vertices.clear();
    for (const auto& a : v) {
        vector3df p(a[0], a[1], a[2]);
        p -= vector3df(0.5f, 0.5f, 0.5f);
        p *= vector3df(size, size, size);
        vertices.push_back({p.X, p.Y, p.Z, a[3], a[4], a[5], {255, 255, 255, 255}, a[6], a[7]});
    }
}

// The JPEG as Irrlicht's loader reads it (RGB, no fancy upsampling), in the
// 32-bit layout its OpenGL textures are uploaded in (B, G, R, A bytes).
bool loadJpeg(const std::string& path, std::vector<unsigned char>& bgra, int& w, int& h) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    cinfo.out_color_components = 3;
    cinfo.do_fancy_upsampling = FALSE;
    jpeg_start_decompress(&cinfo);
    w = static_cast<int>(cinfo.output_width);
    h = static_cast<int>(cinfo.output_height);
    std::vector<unsigned char> row(3 * static_cast<size_t>(w));
    bgra.resize(4 * static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        unsigned char* r = row.data();
        jpeg_read_scanlines(&cinfo, &r, 1);
        for (int x = 0; x < w; ++x) {
            unsigned char* o = &bgra[4 * (static_cast<size_t>(y) * w + x)];
            o[0] = row[3 * x + 2];
            o[1] = row[3 * x + 1];
            o[2] = row[3 * x];
            o[3] = 255;
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(f);
    return true;
}

struct GlWindow {
    Display* display = nullptr;
    ::Window window = 0;
    GLXContext context = nullptr;
};

// An 800x600 window with the frame buffer the library's device asks for
// (RGBA, 16-bit depth, double-buffered, no stencil, no multisampling).
bool openWindow(GlWindow& win) {
    win.display = XOpenDisplay(nullptr);
    if (!win.display) return false;
    const int attributes[] = {GLX_RENDER_TYPE, GLX_RGBA_BIT, GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT, GLX_RED_SIZE, 4,
                              GLX_GREEN_SIZE, 4, GLX_BLUE_SIZE, 4, GLX_ALPHA_SIZE, 0, GLX_DEPTH_SIZE, 16,
                              GLX_DOUBLEBUFFER, True, GLX_STENCIL_SIZE, 0, None};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(win.display, DefaultScreen(win.display), attributes, &count);
    if (!configs || count == 0) return false;
    XVisualInfo* visual = glXGetVisualFromFBConfig(win.display, configs[0]);
    if (!visual) return false;
    XSetWindowAttributes wa{};
    wa.colormap = XCreateColormap(win.display, RootWindow(win.display, visual->screen), visual->visual, AllocNone);
    win.window = XCreateWindow(win.display, RootWindow(win.display, visual->screen), 0, 0, vxmany::kWidth,
                               vxmany::kHeight, 0, visual->depth, InputOutput, visual->visual, CWColormap, &wa);
    XMapRaised(win.display, win.window);
    win.context = glXCreateNewContext(win.display, configs[0], GLX_RGBA_TYPE, nullptr, True);
    XFree(visual);
    XFree(configs);
    if (!win.context || !glXMakeCurrent(win.display, win.window, win.context)) return false;
    XSync(win.display, False);
    return true;
}

struct Scene {
    std::vector<Vertex> vertices;
    std::vector<unsigned short> indices;
    matrix4 projection, view;
};

void frame(const GlWindow& win, const Scene& scene, int n, std::vector<unsigned char>* pixels) {
    glClearColor(vxmany::kBackground[0] / 255.f, vxmany::kBackground[1] / 255.f, vxmany::kBackground[2] / 255.f,
                 0.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    for (int i = 0; i < vxmany::kCubes; ++i) {
        const vxmany::Place p = vxmany::gridPlace(i, vxmany::kCubes, n);
        // A node's absolute transformation: its parent's (the root's, the
        // identity) times rotation and translation.
        const vxmany::Place r = i < vxmany::kRotating ? vxmany::spin(i, n) : vxmany::Place{0.f, 0.f, 0.f};
        matrix4 relative;
        relative.setRotationDegrees(vector3df(r.x, r.y, r.z));
        relative.setTranslation(vector3df(p.x, p.y, p.z));
        const matrix4 world = matrix4() * relative;
        glLoadMatrixf(scene.view.pointer());
        glMultMatrixf(world.pointer());
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(scene.indices.size()), GL_UNSIGNED_SHORT,
                       scene.indices.data());
    }
    if (pixels) {
        pixels->resize(4 * vxmany::kWidth * vxmany::kHeight);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, vxmany::kWidth, vxmany::kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels->data());
    }
    glXSwapBuffers(win.display, win.window);
}

}  // namespace

int main(int argc, char** argv) {
    vxmany::Run run;
    if (!vxmany::parse(argc, argv, run) || run.scene != vxmany::Scene::Cubes) {
        std::fprintf(stderr, "usage: %s --scene=cubes --frames=N --out=FILE --media=DIR\n", argv[0]);
        return 2;
    }
    GlWindow win;
    if (!openWindow(win)) {
        std::fprintf(stderr, "bench_many_floor: no OpenGL window\n");
        return 1;
    }
    using PFNGENERATEMIPMAP = void (*)(GLenum);
    auto generateMipmap = reinterpret_cast<PFNGENERATEMIPMAP>(
        glXGetProcAddress(reinterpret_cast<const GLubyte*>("glGenerateMipmap")));
    std::vector<unsigned char> texels;
    int tw = 0, th = 0;
    if (!generateMipmap || !loadJpeg(vxmany::media(run, "wall.jpg"), texels, tw, th)) return 1;

    Scene scene;
    cubeMesh(vxmany::kCubeSize, scene.vertices, scene.indices);
    // The camera: Irrlicht's default field of view, planes and up vector.
    const vector3df at(vxmany::kCameraAt.x, vxmany::kCameraAt.y, vxmany::kCameraAt.z);
    const vector3df target(vxmany::kCameraTarget.x, vxmany::kCameraTarget.y, vxmany::kCameraTarget.z);
    scene.projection.buildProjectionMatrixPerspectiveFovLH(irr::core::PI / 2.5f,
                                                           static_cast<float>(vxmany::kWidth) / vxmany::kHeight,
                                                           1.0f, 3000.0f);
    scene.view.buildCameraLookAtMatrixLH(at, target, vector3df(0.f, 1.f, 0.f));
    scene.view *= matrix4();

    // The state, set once: what the driver sets for an unlit solid material.
    glViewport(0, 0, vxmany::kWidth, vxmany::kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(scene.projection.pointer());
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_LIGHTING);
    glShadeModel(GL_SMOOTH);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, tw, th, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, texels.data());
    generateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    const Vertex* v = scene.vertices.data();
    glVertexPointer(3, GL_FLOAT, sizeof(Vertex), &v->x);
    glNormalPointer(GL_FLOAT, sizeof(Vertex), &v->nx);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), v->rgba);
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &v->u);

    int n = 0;
    for (; n < vxmany::kWarmUp; ++n) frame(win, scene, n, nullptr);
    const long f0 = vxmany::pageFaults();
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < run.frames; ++i, ++n) frame(win, scene, n, nullptr);
    const auto t1 = std::chrono::steady_clock::now();
    const long f1 = vxmany::pageFaults();
    std::vector<unsigned char> pixels;
    frame(win, scene, n, &pixels);
    glXMakeCurrent(win.display, None, nullptr);
    glXDestroyContext(win.display, win.context);
    XDestroyWindow(win.display, win.window);
    XCloseDisplay(win.display);
    return vxmany::finish(run.out, pixels, run.frames, std::chrono::duration<double>(t1 - t0).count(), f1 - f0);
}
