// No exception crosses the interface: an allocation that fails inside a call,
// in the library or deep in Irrlicht, is a failure like any other, with
// "out of memory" for its reason. Allocations are made to fail one at a
// time, at every place a call allocates.
#include "counting_new.h"
#include "scene_fixtures.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>

using vxtest::allocationsBeforeFailure;
using vxtest::allocationsSeen;

namespace {

// How many allocations a call makes when none fails.
template <typename Call>
long allocationsOf(Call call) {
    const long before = allocationsSeen;
    call();
    return allocationsSeen - before;
}

// Runs call once for each of its allocations, that one failing: every time
// the call either succeeds or fails saying "out of memory", and what it made
// is checked (or cleaned up) by check(result).
template <typename Call, typename Check>
void failEachAllocation(const char* name, Call call, Check check) {
    check(call(), false);  // once first: what is made once per process is made
    const long count = allocationsOf([&] { check(call(), false); });
    ASSERT_GT(count, 0) << name;
    for (long n = 0; n < count; ++n) {
        allocationsBeforeFailure = n;
        auto result = call();
        const bool failed = allocationsBeforeFailure.load() < 0;  // the trap went off
        allocationsBeforeFailure = -1;
        if (failed && !result) {
            EXPECT_EQ(std::string(GetErrorText()), std::string(name) + ": out of memory") << n;
        }
        check(result, failed);
    }
}

class OutOfMemory : public scenetest::SceneTest {};

}  // namespace

TEST_F(OutOfMemory, LoadingAMeshOrATexture) {
    const std::string mesh = vxtest::tempPath("triangle.obj");
    std::ofstream(mesh) << "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    failEachAllocation(
        "LoadMesh", [&] { return LoadMesh(mesh.c_str()); },
        [](MeshHandle loaded, bool) {
            if (loaded) DeleteMesh(loaded);  // so that the next load reads the file again
        });
    const std::string image = vxtest::tempPath("tiny.bmp");
    vxtest::writeBmp(image, 4, 4, [](int, int) { return vxtest::Rgb{1, 2, 3}; });
    failEachAllocation(
        "LoadTexture", [&] { return LoadTexture(image.c_str()); },
        [](TextureHandle loaded, bool) {
            if (loaded) DeleteTexture(loaded);
        });
}

// What the library itself allocates for a selector (its wrapper, its tie to
// the node) is given back when an allocation fails.
TEST_F(OutOfMemory, MakingASelector) {
    NodeHandle cube = CreateCube(2);
    failEachAllocation(
        "CreateBoxCollision", [&] { return CreateBoxCollision(cube); },
        [](SelectorHandle selector, bool) {
            if (selector) {
                EXPECT_EQ(vx::handles.kindOf(selector), vx::Kind::Selector);
            }
        });
    ObjectDelete(cube);
}

// A node whose making runs out of memory is not left in the scene (where the
// next frame would draw it from freed memory): the scene holds the nodes it
// held before, and a node made is a node like any other.
TEST_F(OutOfMemory, MakingANode) {
    const std::string file = vxtest::tempPath("quad.obj");
    std::ofstream(file) << "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3\nf 1 3 4\n";
    MeshHandle mesh = LoadMesh(file.c_str());
    ASSERT_NE(mesh, nullptr);
    const irr::scene::ISceneNode* root = vx::context.SceneManager->getRootSceneNode();
    const irr::u32 before = root->getChildren().size();
    auto inScene = [&](NodeHandle node, bool) {
        EXPECT_EQ(root->getChildren().size(), before + (node ? 1 : 0));
        if (node) ObjectDelete(node);
    };
    failEachAllocation("CreateCube", [] { return CreateCube(2); }, inScene);
    failEachAllocation("CreateSphere", [] { return CreateSphere(2, 8); }, inScene);
    failEachAllocation("CreateOctreeObject", [&] { return CreateOctreeObject(mesh); }, inScene);
    failEachAllocation("CreateLight", [] { return CreateLight(nullptr, 0, 5, 0, 1, 1, 1, 10); }, inScene);
    failEachAllocation("CreateCamera", [] { return CreateCamera(0, 0, -5, 0, 0, 0); }, inScene);
    failEachAllocation("CreateParticle", [] { return CreateParticle(1, nullptr, -1, 0, 0, 0, 0, 0, 0, 1, 1, 1); }, inScene);
    DeleteMesh(mesh);
}
