// Writes seed files for the formats Debian's media has no example of, with
// Irrlicht's own writers: a small mesh in every mesh writer's format and a
// small image in every image writer's format.
//   make_seeds MESH IMAGE OUTDIR
#include "fuzz_common.h"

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
