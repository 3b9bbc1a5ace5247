// Meshes: loading from files and archives into the cache, octree objects
// made from them, and what removing a mesh or every object leaves.
#include "scene_fixtures.h"

#include <vector>

using namespace scenetest;

namespace {

// Looked up on each call and not stored, so it follows the scene manager that vx::context holds at
// that moment.
irr::scene::IMeshCache* cache() { return vx::context.SceneManager->getMeshCache(); }

class Meshes : public SceneTest {
protected:
    // Runs once, before the first test of the suite. The engine has to be started before the
    // archive is opened, and the tests that load "20kdm2.bsp" by its bare name depend on this
    // archive.
    static void SetUpTestSuite() {
        vxtest::startEngine();
        OpenZipFile(vxtest::media("map-20kdm2.pk3").c_str(), 1, 1);
    }
};

}  // namespace

TEST_F(Meshes, LevelLoadsFromTheArchiveByItsBareNameAndIsCached) {
    MeshHandle level = LoadMesh("20kdm2.bsp");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(vx::mesh(level)->getFrameCount(), 1u);
    EXPECT_GT(vx::mesh(level)->getMesh(0)->getMeshBufferCount(), 1u);
    // Taken after the first load, so the two loads that follow must not add an entry.
    const irr::u32 cached = cache()->getMeshCount();
    EXPECT_EQ(LoadMesh("20kdm2.bsp"), level);
    EXPECT_EQ(LoadStaticMesh("20kdm2.bsp"), level);
    EXPECT_EQ(cache()->getMeshCount(), cached);
}

TEST_F(Meshes, BothLoadersShareOneCacheWhicheverComesFirst) {
    const std::string file = vxtest::media("faerie.md2");
    // The file must not be in the cache yet, or the static loader would not be the one that reads
    // it. The frame count below shows that this loader keeps the animation frames too.
    MeshHandle first = LoadStaticMesh(file.c_str());
    ASSERT_NE(first, nullptr);
    EXPECT_GT(vx::mesh(first)->getFrameCount(), 1u);
    EXPECT_EQ(LoadMesh(file.c_str()), first);
}

TEST_F(Meshes, WhatNamesNoReadableMeshGivesZero) {
    // The .md2 ending leads to a mesh loader while the content is a bitmap, so the failure comes
    // from reading the file and not from an unknown format.
    const std::string notAMesh = vxtest::tempPath("not-a-mesh.md2");
    vxtest::writeBmp(notAMesh, 2, 2, [](int, int) { return vxtest::Rgb{}; });
    for (const char* name : {static_cast<const char*>(nullptr), "", "no-such-file.bsp", notAMesh.c_str()}) {
        EXPECT_EQ(LoadMesh(name), nullptr) << (name ? name : "(null)");
        EXPECT_EQ(LoadStaticMesh(name), nullptr) << (name ? name : "(null)");
    }
}

TEST_F(Meshes, OctreeObjectsFromOneMeshAreDistinctNodes) {
    MeshHandle level = LoadMesh("20kdm2.bsp");
    NodeHandle a = CreateOctreeObject(level);
    NodeHandle b = CreateOctreeObject(level);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    // Counts on the scene being empty when the test starts; loading the mesh adds no node.
    EXPECT_EQ(rootChildren(), 2u);
    for (NodeHandle h : {a, b}) {
        EXPECT_EQ(vx::node(h)->getType(), irr::scene::ESNT_OCTREE);
        EXPECT_EQ(vx::node(h)->getParent(), vx::context.SceneManager->getRootSceneNode());
        EXPECT_EQ(GetObjectId(h), -1);
        EXPECT_EQ(vx::node(h)->getMaterialCount(), vx::mesh(level)->getMesh(0)->getMeshBufferCount());
    }
    EXPECT_EQ(CreateOctreeObject(nullptr), nullptr);
    // A refused call must not leave a half-made node under the root.
    EXPECT_EQ(rootChildren(), 2u);
}

TEST_F(Meshes, MeshWithoutFramesMakesNoObject) {
    // Built by hand without any frame added, so its frame count is 0, and vx::issue supplies the
    // handle that a loader would otherwise give.
    irr::scene::SAnimatedMesh* empty = new irr::scene::SAnimatedMesh();
    EXPECT_EQ(CreateOctreeObject(vx::issue(empty)), nullptr);
    EXPECT_EQ(rootChildren(), 0u);
    // The handle goes first, while the object still exists; after the drop the table would hold a
    // pointer to freed memory. The drop gives back the reference that came with new.
    vx::handles.remove(empty);
    empty->drop();
}

TEST_F(Meshes, DeleteMeshLeavesObjectsAndTheNextLoadReadsTheFileAgain) {
    const std::string file = vxtest::media("sydney.md2");
    MeshHandle before = LoadMesh(file.c_str());
    ASSERT_NE(before, nullptr);
    NodeHandle statue = CreateOctreeObject(before);
    NodeHandle runner = CreateAnimatedObject(before);
    // Counted with the mesh in the cache: deleting it must give cached - 1, and loading it again
    // must give cached.
    const irr::u32 cached = cache()->getMeshCount();

    DeleteMesh(before);
    EXPECT_EQ(cache()->getMeshCount(), cached - 1);
    EXPECT_FALSE(cache()->isMeshLoaded(file.c_str()));
    DeleteMesh(before);   // no longer in the cache: nothing happens
    DeleteMesh(nullptr);  // nor for 0
    EXPECT_EQ(cache()->getMeshCount(), cached - 1);

    // The objects are still in the scene and still drawn from their mesh.
    EXPECT_EQ(rootChildren(), 2u);
    EXPECT_EQ(vx::object<vx::AnimatedMesh>(runner)->getMesh(), vx::mesh(before));
    fixedCamera();
    // The animation plays over two frames drawn after the mesh left the cache, so a mesh freed too
    // early would be read here.
    PlayObject(runner, 0, 10);
    frameAt(1000);
    frameAt(1100);

    MeshHandle after = LoadMesh(file.c_str());
    ASSERT_NE(after, nullptr);
    // The runner still holds the old mesh, so the new one cannot land at the same address and be
    // mistaken for it.
    EXPECT_NE(after, before);  // a new mesh, read from the file
    EXPECT_TRUE(cache()->isMeshLoaded(file.c_str()));
    EXPECT_EQ(cache()->getMeshCount(), cached);
    ObjectDelete(statue);
}

TEST_F(Meshes, AfterDeleteAllObjectsACachedMeshMakesANewObjectAtOnce) {
    MeshHandle level = LoadMesh("20kdm2.bsp");
    CreateOctreeObject(level);
    CreateCube(1);
    fixedCamera();
    const irr::u32 cached = cache()->getMeshCount();

    DeleteAllObjects();
    EXPECT_EQ(rootChildren(), 0u);
    // Only scene nodes are deleted; the cache keeps its meshes, which is why the handle in level
    // stays usable below.
    EXPECT_EQ(cache()->getMeshCount(), cached);
    EXPECT_EQ(LoadMesh("20kdm2.bsp"), level);  // from the cache, not the archive
    NodeHandle again = CreateOctreeObject(level);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(rootChildren(), 1u);
}

// The driver's textures that are a level's lightmaps.
std::vector<irr::video::ITexture*> lightmaps() {
    // The pointers are not grabbed, so a list is good only while the driver keeps those textures.
    // Call this again after each deletion.
    std::vector<irr::video::ITexture*> found;
    irr::video::IVideoDriver* driver = vx::context.VideoDriver;
    // A lightmap is recognised by its name alone. find gives -1 when the text is absent, so 0
    // already counts as a match.
    for (irr::u32 i = 0; i < driver->getTextureCount(); ++i)
        if (driver->getTextureByIndex(i)->getName().getPath().find(".lightmap.") >= 0)
            found.push_back(driver->getTextureByIndex(i));
    return found;
}

TEST_F(Meshes, DeletingALevelReleasesItsLightmapsUnlessAnObjectStillDrawsWithThem) {
    DeleteAllObjects();
    // Loading first makes sure there is a mesh to delete, whether or not an earlier test left the
    // level cached. Textures that stay behind after the deletion are then already part of the
    // count taken next.
    DeleteMesh(LoadMesh("20kdm2.bsp"));
    const irr::u32 textures = vx::context.VideoDriver->getTextureCount();
    EXPECT_TRUE(lightmaps().empty());

    // Reloading the level again and again leaves the driver as it was.
    for (int i = 0; i < 3; ++i) {
        // The previous deletion emptied the cache entry, so each round builds the level and its
        // lightmaps anew.
        MeshHandle level = LoadMesh("20kdm2.bsp");
        ASSERT_NE(level, nullptr);
        EXPECT_GT(lightmaps().size(), 10u);
        DeleteMesh(level);
        EXPECT_TRUE(lightmaps().empty());
        // The total also catches textures without ".lightmap." in their name that would pile up
        // from round to round.
        EXPECT_EQ(vx::context.VideoDriver->getTextureCount(), textures);
    }

    // An object built from the level keeps them: it still draws with them.
    NodeHandle object = CreateOctreeObject(LoadMesh("20kdm2.bsp"));
    ASSERT_NE(object, nullptr);
    const size_t kept = lightmaps().size();
    // This load finds the level still cached, so the deletion hits the very mesh the object was
    // built from.
    DeleteMesh(LoadMesh("20kdm2.bsp"));
    EXPECT_EQ(lightmaps().size(), kept);
    // One material is enough: its texture at index 1 must be the same pointer as one of the
    // lightmaps still in the driver.
    bool drawsWithLightmap = false;
    for (irr::u32 i = 0; i < vx::node(object)->getMaterialCount(); ++i)
        for (irr::video::ITexture* t : lightmaps())
            drawsWithLightmap |= vx::node(object)->getMaterial(i).getTexture(1) == t;
    EXPECT_TRUE(drawsWithLightmap);
    fixedCamera();
    frameAt(0);
    ObjectDelete(object);
}

TEST_F(Meshes, LevelIsDrawnFromInside) {
    NodeHandle level = CreateOctreeObject(LoadMesh("20kdm2.bsp"));
    ASSERT_NE(level, nullptr);
    SetObjectPosition(level, -1300, -144, -1249);  // as the walkthrough places it
    irr::scene::ICameraSceneNode* camera = fixedCamera();
    // The level was moved by (-1300, -144, -1249), so the world origin is the level's own point
    // (1300, 144, 1249). The camera stands there and looks along +x.
    camera->setPosition(irr::core::vector3df(0, 0, 0));
    camera->setTarget(irr::core::vector3df(100, 0, 0));
    // Something other than the clear colour covers most of the view.
    int covered = 0;
    vxtest::frame(vxtest::Rgb{255, 0, 255}, nullptr, [&] {
        // Samples y from 50 to 550 and x from 50 to 750 in steps of 100, which makes 6 * 8 = 48
        // points. The check below needs at least 41 of them covered.
        for (int y = 50; y < 600; y += 100)
            for (int x = 50; x < 800; x += 100)
                if (vxtest::pixel(x, y) != vxtest::Rgb{255, 0, 255}) ++covered;
    });
    EXPECT_GT(covered, 40);
}
