// Mesh loaders: the input is read as a mesh file with the extension this
// target was built for, then turned into what the engine makes of a mesh (an
// octree node and an octree triangle selector) and drawn on the null driver.
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace irr;
    IrrlichtDevice* dev = fz::device();
    scene::ISceneManager* smgr = dev->getSceneManager();
    io::IReadFile* file = fz::memoryFile(data, size, "fuzz." FUZZ_EXT);
    scene::IAnimatedMesh* mesh = smgr->getMesh(file);
    file->drop();
    if (mesh) {
        scene::IMeshSceneNode* node = smgr->addOctreeSceneNode(mesh, nullptr, -1, 512, false);
        if (node) {
            scene::ITriangleSelector* sel = smgr->createOctreeTriangleSelector(node->getMesh(), node, 128);
            if (sel) sel->drop();
            smgr->drawAll();
            node->remove();
        }
        smgr->getMeshCache()->removeMesh(mesh);
    }
    dev->getVideoDriver()->removeAllTextures();
    return 0;
}
