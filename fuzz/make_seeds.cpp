// Writes seed files for the formats Debian's media has no example of, with
// Irrlicht's own writers: a small mesh in every mesh writer's format and a
// small image in every image writer's format; the mesh also as .my3d and
// .lmts, formats Irrlicht reads but has no writer for.
//   make_seeds MESH IMAGE OUTDIR
#include "fuzz_common.h"

#include <string>

namespace {

using namespace irr;

template <typename T> void put(std::string& out, const T& value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void putName(std::string& out, const char* name, size_t field) {
    std::string n(name);
    n.resize(field, '\0');
    out += n;
}

u32 indexAt(const scene::IMeshBuffer* b, u32 i) {
    return b->getIndexType() == video::EIT_16BIT ? b->getIndices()[i] : reinterpret_cast<const u32*>(b->getIndices())[i];
}

// A 4x4 lightmap of 24-bit pixels embedded in a material, stored plainly,
// in runs of one colour or RLE-coded.
enum Lightmap : u32 { NoLightmap = 0, Plain = 0x4e4f4e45, Runs = 0x53494d50, Rle = 0x20524c45 };

void putLightmap(std::string& d, Lightmap kind) {
    put(d, u16(0x2500)); put(d, u16(0x2501)); putName(d, "lightmap", 256);
    put(d, u32(kind)); put(d, u32(0x5f32345f)); put(d, u32(4)); put(d, u32(4));
    if (kind == Plain) {
        for (int i = 0; i < 48; ++i) put(d, u8(i * 5));
    } else if (kind == Runs) {
        put(d, u32(10)); put(d, u8(200)); put(d, u8(100)); put(d, u8(50));
        put(d, u32(6)); put(d, u8(20)); put(d, u8(40)); put(d, u8(60));
    } else {
        // 24 bytes of one value, then 24 given as they are
        put(d, u16(0x2502)); put(d, u32(27)); put(d, u32(48));
        put(d, u8(127 + 24)); put(d, u8(0x80)); put(d, u8(23));
        for (int i = 0; i < 24; ++i) put(d, u8(i * 10));
    }
}

// One material and one mesh of each buffer: vertices with their colour and
// normal, faces, and one texture channel of the buffer's coordinates; the
// first material with a lightmap when one is asked for.
std::string my3d(const scene::IMesh* mesh, Lightmap lightmap) {
    std::string d;
    const u32 n = mesh->getMeshBufferCount();
    put(d, u32(0x4d593344)); put(d, u16(3)); put(d, u16(0x1000));
    for (int i = 0; i < 8; ++i) put(d, s32(0));
    put(d, s32(n)); put(d, s32(n)); put(d, u16(0x2000));
    for (u32 m = 0; m < n; ++m) {
        put(d, u16(0x2100)); putName(d, "material", 256); put(d, m);
        for (int i = 0; i < 16; ++i) put(d, s32(255));
        put(d, 0.f); put(d, 0.f); put(d, u32(m == 0 && lightmap ? 1 : 0));
        if (m == 0 && lightmap) putLightmap(d, lightmap);
    }
    put(d, u16(0x3000));
    for (u32 m = 0; m < n; ++m) {
        const scene::IMeshBuffer* b = mesh->getMeshBuffer(m);
        put(d, u16(0x3100)); putName(d, "mesh", 256); put(d, m); put(d, u32(1));
        put(d, u16(0x3101)); put(d, s32(b->getVertexCount()));
        for (u32 v = 0; v < b->getVertexCount(); ++v) {
            put(d, b->getPosition(v)); for (int c = 0; c < 4; ++c) put(d, s32(255)); put(d, b->getNormal(v));
        }
        const u32 faces = b->getIndexCount() / 3;
        std::string f;
        for (u32 i = 0; i < faces * 3; ++i) put(f, indexAt(b, i));
        put(d, u16(0x3102)); put(d, s32(faces)); d += f;
        put(d, u16(0x3103)); put(d, s32(b->getVertexCount()));
        for (u32 v = 0; v < b->getVertexCount(); ++v) put(d, b->getTCoords(v));
        put(d, u16(0x3104)); put(d, s32(faces)); d += f;
    }
    put(d, u16(0xffff));
    return d;
}

// One subset of each buffer, its triangles' corners in order.
std::string lmts(const scene::IMesh* mesh) {
    std::string subsets, tris;
    u32 triangles = 0;
    for (u32 m = 0; m < mesh->getMeshBufferCount(); ++m) {
        const scene::IMeshBuffer* b = mesh->getMeshBuffer(m);
        const u32 count = b->getIndexCount() / 3;
        put(subsets, triangles); put(subsets, count); put(subsets, u16(0)); put(subsets, u16(0));
        for (u32 i = 0; i < count * 3; ++i) {
            const u32 v = indexAt(b, i);
            put(tris, b->getPosition(v)); put(tris, b->getTCoords(v)); put(tris, b->getTCoords(v));
        }
        triangles += count;
    }
    std::string d;
    put(d, u32(0x53544D4C)); put(d, u32(4)); put(d, u32(24)); put(d, u16(1));
    put(d, u16(mesh->getMeshBufferCount())); put(d, triangles); put(d, u16(12)); put(d, u16(28));
    put(d, u32(0x54584554)); putName(d, "wall.bmp", 256); put(d, u16(0));
    put(d, u32(0x53425553)); d += subsets;
    put(d, u32(0x53495254)); d += tris;
    return d;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace irr;
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_seeds MESH IMAGE OUTDIR\n");
        return 2;
    }
    IrrlichtDevice* dev = fz::device();
    scene::ISceneManager* smgr = dev->getSceneManager();
    video::IVideoDriver* driver = dev->getVideoDriver();
    io::IFileSystem* fs = dev->getFileSystem();
    const io::path out = argv[3];

    scene::IAnimatedMesh* mesh = smgr->getMesh(argv[1]);
    if (!mesh) {
        std::fprintf(stderr, "make_seeds: cannot load %s\n", argv[1]);
        return 1;
    }
    const struct { scene::EMESH_WRITER_TYPE type; const char* ext; } meshWriters[] = {
        {scene::EMWT_OBJ, "obj"}, {scene::EMWT_STL, "stl"}, {scene::EMWT_PLY, "ply"},
        {scene::EMWT_IRR_MESH, "irrmesh"}, {scene::EMWT_COLLADA, "dae"},
    };
    for (const auto& w : meshWriters) {
        scene::IMeshWriter* writer = smgr->createMeshWriter(w.type);
        io::IWriteFile* file = fs->createAndWriteFile(out + "/mesh/" + w.ext + "/seed." + w.ext);
        if (!writer || !file || !writer->writeMesh(file, mesh->getMesh(0))) {
            std::fprintf(stderr, "make_seeds: cannot write a .%s mesh\n", w.ext);
            return 1;
        }
        file->drop();
        writer->drop();
    }

    const struct { std::string data; const char* ext; const char* name; } ownWriters[] = {
        {my3d(mesh->getMesh(0), NoLightmap), "my3d", "seed"},
        {my3d(mesh->getMesh(0), Plain), "my3d", "seed-lightmap"},
        {my3d(mesh->getMesh(0), Runs), "my3d", "seed-lightmap-runs"},
        {my3d(mesh->getMesh(0), Rle), "my3d", "seed-lightmap-rle"},
        {lmts(mesh->getMesh(0)), "lmts", "seed"},
    };
    for (const auto& w : ownWriters) {
        io::IWriteFile* file = fs->createAndWriteFile(out + "/mesh/" + w.ext + "/" + w.name + "." + w.ext);
        if (!file || file->write(w.data.data(), w.data.size()) != static_cast<s32>(w.data.size())) {
            std::fprintf(stderr, "make_seeds: cannot write a .%s mesh\n", w.ext);
            return 1;
        }
        file->drop();
    }

    video::IImage* image = driver->createImageFromFile(argv[2]);
    if (!image) {
        std::fprintf(stderr, "make_seeds: cannot load %s\n", argv[2]);
        return 1;
    }
    for (const char* ext : {"bmp", "tga", "pcx", "ppm", "jpg", "png"}) {
        if (!driver->writeImageToFile(image, out + "/image/" + ext + "/seed." + ext)) {
            std::fprintf(stderr, "make_seeds: cannot write a .%s image\n", ext);
            return 1;
        }
    }
    image->drop();
    return 0;
}
