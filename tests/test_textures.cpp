// Textures and 2D images, seen as pixels of the rendered frame and as texels
// read back from the textures behind the handles.
#include "gfx2d.h"
#include "harness.h"

#include <cstdlib>
#include <limits>
#include <string>

using vxtest::Rgb;

namespace {

const Rgb Clear{0, 0, 255};
const Rgb White{255, 255, 255};
const Rgb Red{255, 0, 0};
const Rgb Green{0, 255, 0};

// A 32 x 32 fixture: left half white, right half red.
Rgb halves(int x, int) { return x < 16 ? White : Red; }
// A 32 x 32 fixture where every texel has its own colour.
Rgb gradient(int x, int y) { return Rgb{x * 8, y * 8, 100}; }

class Textures : public ::testing::Test {
protected:
    void SetUp() override { vxtest::startEngine(); }

    // Writes a fresh 32 x 32 fixture under its own name (textures are cached
    // by name, and some tests rework them in place) and loads it.
    TextureHandle load(const std::string& name, const std::function<Rgb(int, int)>& colour) {
        const std::string path = vxtest::tempPath(name + ".bmp");
        vxtest::writeBmp(path, 32, 32, colour);
        TextureHandle t = LoadTexture(path.c_str());
        EXPECT_NE(t, nullptr) << path;
        return t;
    }

    // The block around (x, y) after draw(), over the clear colour.
    static vxtest::Block drawn(const std::function<void()>& draw, int x, int y, int w, int h) {
        vxtest::Block b;
        vxtest::frame(Clear, draw, [&] { b = vxtest::readBlock(x, y, w, h); });
        return b;
    }
};

TEST_F(Textures, DrawImagePutsTheWholeTextureAtItsPosition) {
    TextureHandle t = load("at-position", halves);
    for (auto [x, y] : {std::pair{100, 80}, std::pair{-8, 300}}) {
        const vxtest::Block b = drawn([&] { DrawImage(t, x, y); }, x - 4 < 0 ? 0 : x - 4, y - 4, 40, 40);
        EXPECT_TRUE(vxtest::blockMatches(b, [&](int wx, int wy) {
            if (wx < x || wy < y || wx >= x + 32 || wy >= y + 32) return Clear;
            return halves(wx - x, wy - y);
        })) << "at (" << x << ", " << y << ")";
    }
    DeleteTexture(t);
}

TEST_F(Textures, DrawImagePartDrawsTheSourceRectangleAtItsPosition) {
    TextureHandle t = load("part", gradient);
    // Texels (8, 4) up to but not including (24, 20).
    const vxtest::Block b = drawn([&] { DrawImagePart(t, 200, 150, 8, 4, 24, 20, 0); }, 196, 146, 24, 24);
    EXPECT_TRUE(vxtest::blockMatches(b, [](int wx, int wy) {
        if (wx < 200 || wy < 150 || wx >= 216 || wy >= 166) return Clear;
        return gradient(wx - 200 + 8, wy - 150 + 4);
    }));
    DeleteTexture(t);
}

// Coordinates at the ends of int are far off the window: nothing is drawn
// and nothing overflows (UndefinedBehaviorSanitizer reported the sums of
// position and size Irrlicht made); an image partly off the window still
// shows its visible part.
TEST_F(Textures, FarOffCoordinatesDrawNothingAndOverflowNothing) {
    TextureHandle t = load("far-off", halves);
    const int most = std::numeric_limits<int>::max(), least = std::numeric_limits<int>::min();
    const vxtest::Block b = drawn(
        [&] {
            for (int x : {most, least, most - 10})
                for (int y : {most, least, 0}) {
                    DrawImage(t, x, y);
                    DrawImagePart(t, x, y, 0, 0, 32, 32, 1);
                }
        },
        0, 0, 64, 64);
    EXPECT_TRUE(vxtest::blockMatches(b, [](int, int) { return Clear; }));
    // A source rectangle at the ends of int, drawn in view: the texture
    // stretched over it, without an overflow.
    drawn(
        [&] {
            DrawImagePart(t, 10, 10, most, 0, least, 32, 0);
            DrawImagePart(t, least, 0, least, least, most, most, 0);
        },
        0, 0, 4, 4);
    const vxtest::Block edge = drawn([&] { DrawImage(t, -16, 0); }, 0, 0, 20, 4);
    EXPECT_TRUE(vxtest::blockMatches(edge, [](int x, int) { return x < 16 ? Red : Clear; }));
    DeleteTexture(t);
}

TEST_F(Textures, DrawImagePartOfTheFullRectangleWithoutAlphaDrawsWhatDrawImageDraws) {
    TextureHandle t = load("full-part", gradient);
    const auto whole = drawn([&] { DrawImage(t, 300, 200); }, 296, 196, 40, 40);
    const auto part = drawn([&] { DrawImagePart(t, 300, 200, 0, 0, 32, 32, 0); }, 296, 196, 40, 40);
    EXPECT_TRUE(vxtest::blockMatches(whole, [&](int wx, int wy) { return part.at(wx, wy); }, 0));
    DeleteTexture(t);
}

TEST_F(Textures, ColourKeyMakesWhiteSeeThroughOnlyWithTheAlphaFlag) {
    TextureHandle t = load("keyed", halves);
    SetTextureColorkey(t);
    struct Case {
        const char* how;
        std::function<void()> draw;
        Rgb left;  // what shows where the texture is white
    };
    const Case cases[] = {
        {"DrawImage", [&] { DrawImage(t, 400, 300); }, White},
        {"useAlpha 0", [&] { DrawImagePart(t, 400, 300, 0, 0, 32, 32, 0); }, White},
        {"useAlpha 256 (low byte 0)", [&] { DrawImagePart(t, 400, 300, 0, 0, 32, 32, 256); }, White},
        {"useAlpha 1", [&] { DrawImagePart(t, 400, 300, 0, 0, 32, 32, 1); }, Clear},
        {"useAlpha 0x1FF", [&] { DrawImagePart(t, 400, 300, 0, 0, 32, 32, 0x1FF); }, Clear},
    };
    for (const Case& c : cases) {
        const auto b = drawn(c.draw, 400, 300, 32, 32);
        EXPECT_TRUE(vxtest::blockMatches(b, [&](int wx, int) { return wx < 416 ? c.left : Red; })) << c.how;
    }
    // The texels keep their colour; only their alpha changed.
    const auto texels = vxtest::texels(vx::texture(t));
    ASSERT_EQ(texels.size(), 32u * 32u);
    EXPECT_EQ(texels[0], 0x00FFFFFFu);
    EXPECT_EQ(texels[31], 0xFFFF0000u);
    DeleteTexture(t);
}

TEST_F(Textures, SizeIsTheImagesAsLoaded) {
    // Sides that are no powers of two, as the image has them.
    const std::string path = vxtest::tempPath("size-20x12.bmp");
    vxtest::writeBmp(path, 20, 12, halves);
    TextureHandle t = LoadTexture(path.c_str());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(TextureWidth(t), 20);
    EXPECT_EQ(TextureHeight(t), 12);
    TextureHandle square = load("size-32", halves);
    EXPECT_EQ(TextureWidth(square), 32);
    EXPECT_EQ(TextureHeight(square), 32);
    DeleteTexture(t);
    DeleteTexture(square);
}

// A 32 x 32 fixture of four quarters: red, green above; yellow, white below.
Rgb quarters(int x, int y) {
    if (y < 16) return x < 16 ? Red : Green;
    return x < 16 ? Rgb{255, 255, 0} : White;
}

TEST_F(Textures, DrawImageExScalesAndTurnsAboutTheCentre) {
    TextureHandle t = load("ex-quarters", quarters);
    // Scale 1, no turn, untinted: what DrawImage draws.
    const auto plain = drawn([&] { DrawImage(t, 200, 150); }, 190, 140, 52, 52);
    const auto same = drawn([&] { DrawImageEx(t, 200, 150, 1, 0, 255, 255, 255, 255); }, 190, 140, 52, 52);
    EXPECT_TRUE(vxtest::blockMatches(same, [&](int x, int y) { return plain.at(x, y); }, 0));
    // Twice the size from the same corner: each texel 2 x 2 pixels.
    const auto twice = drawn([&] { DrawImageEx(t, 200, 150, 2, 0, 255, 255, 255, 255); }, 196, 146, 72, 72);
    EXPECT_TRUE(vxtest::blockMatches(twice, [&](int x, int y) {
        if (x < 200 || y < 150 || x >= 264 || y >= 214) return Clear;
        return quarters((x - 200) / 2, (y - 150) / 2);
    }));

    // Turned clockwise on the screen about the centre (216, 166): each
    // quarter moves to the next one round.
    struct Case {
        float angle;
        Rgb topLeft, topRight, bottomRight, bottomLeft;
    };
    const Rgb yellow{255, 255, 0};
    const Case cases[] = {
        {90, yellow, Red, Green, White},
        {-270, yellow, Red, Green, White},
        {180, White, yellow, Red, Green},
        {450, yellow, Red, Green, White},
    };
    for (const Case& c : cases) {
        const auto b = drawn([&] { DrawImageEx(t, 200, 150, 1, c.angle, 255, 255, 255, 255); }, 196, 146, 40, 40);
        EXPECT_EQ(b.at(206, 156), c.topLeft) << c.angle;
        EXPECT_EQ(b.at(226, 156), c.topRight) << c.angle;
        EXPECT_EQ(b.at(226, 176), c.bottomRight) << c.angle;
        EXPECT_EQ(b.at(206, 176), c.bottomLeft) << c.angle;
        EXPECT_EQ(b.at(197, 147), Clear) << c.angle;
    }
    // At 45 degrees a corner points up: the middle of the top edge's far
    // side shows, the unturned corners do not.
    const auto diamond = drawn([&] { DrawImageEx(t, 200, 150, 1, 45, 255, 255, 255, 255); }, 190, 140, 52, 52);
    EXPECT_NE(diamond.at(216, 146), Clear);  // 20 above the centre, inside the turned corner
    EXPECT_NE(diamond.at(236, 166), Clear);
    for (auto [x, y] : {std::pair{201, 151}, std::pair{230, 151}, std::pair{230, 180}, std::pair{201, 180}})
        EXPECT_EQ(diamond.at(x, y), Clear) << x << ", " << y;
    DeleteTexture(t);
}

TEST_F(Textures, DrawImageExTintsAndFadesWithTheTexturesAlpha) {
    TextureHandle white = load("ex-white", [](int, int) { return White; });
    TextureHandle keyed = load("ex-keyed", halves);
    SetTextureColorkey(keyed);  // the white half has alpha 0, the red half 255
    struct Case {
        const char* what;
        TextureHandle t;
        int red, green, blue, alpha;
        Rgb left, right;  // over the clear blue (0, 0, 255)
    };
    const Case cases[] = {
        {"tinted orange", white, 255, 128, 0, 255, {255, 128, 0}, {255, 128, 0}},
        {"low bytes", white, 0x1FF, 0x100, 0x180, 0x1FF, {255, 0, 128}, {255, 0, 128}},
        {"half faded", white, 255, 255, 255, 128, {128, 128, 255}, {128, 128, 255}},
        {"faded out", white, 255, 255, 255, 0, Clear, Clear},
        {"own alpha", keyed, 255, 255, 255, 255, Clear, Red},
        {"own alpha half faded", keyed, 255, 255, 255, 128, Clear, {128, 0, 127}},
        {"own alpha tinted", keyed, 0, 255, 0, 255, Clear, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const auto b =
            drawn([&] { DrawImageEx(c.t, 300, 300, 1, 0, c.red, c.green, c.blue, c.alpha); }, 300, 300, 32, 32);
        EXPECT_TRUE(vxtest::blockMatches(b, [&](int x, int) { return x < 316 ? c.left : c.right; }, 3)) << c.what;
    }
    DeleteTexture(white);
    DeleteTexture(keyed);
}

TEST_F(Textures, DrawImageExRefusesWhatIsNoScaleOrAngle) {
    TextureHandle t = load("ex-refused", halves);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        float scale, angle;
        const char* said;  // null: draws nothing and says nothing
    };
    const Case cases[] = {
        {0, 0, nullptr},
        {-1, 0, "DrawImageEx: the scale -1 is not a finite factor of 0 or more"},
        {nan, 0, "DrawImageEx: the scale nan is not a finite factor of 0 or more"},
        {inf, 0, "DrawImageEx: the scale inf is not a finite factor of 0 or more"},
        {1, nan, "DrawImageEx: the angle nan is not a finite number of degrees"},
        {1, -inf, "DrawImageEx: the angle -inf is not a finite number of degrees"},
    };
    for (const Case& c : cases) {
        ClearErrorText();
        const auto b = drawn([&] { DrawImageEx(t, 100, 100, c.scale, c.angle, 255, 255, 255, 255); }, 0, 0, 400, 300);
        EXPECT_TRUE(vxtest::blockMatches(b, [](int, int) { return Clear; }, 0)) << c.scale << ", " << c.angle;
        EXPECT_STREQ(GetErrorText(), c.said ? c.said : "");
    }
    DeleteTexture(t);
}

TEST_F(Textures, ImagesStackInCallOrder) {
    TextureHandle red = load("stack-red", [](int, int) { return Red; });
    TextureHandle green = load("stack-green", [](int, int) { return Green; });
    // The two overlap on x 516..531.
    const auto redThenGreen = drawn([&] { DrawImage(red, 500, 100); DrawImage(green, 516, 100); }, 500, 100, 48, 32);
    const auto greenThenRed = drawn([&] { DrawImage(green, 516, 100); DrawImage(red, 500, 100); }, 500, 100, 48, 32);
    EXPECT_EQ(redThenGreen.at(520, 110), Green);
    EXPECT_EQ(greenThenRed.at(520, 110), Red);
    EXPECT_EQ(redThenGreen.at(505, 110), Red);
    EXPECT_EQ(greenThenRed.at(540, 110), Green);
    DeleteTexture(red);
    DeleteTexture(green);
}

TEST_F(Textures, NormalMapRewritesTheTextureInPlace) {
    struct Case {
        const char* name;
        std::function<Rgb(int, int)> height;
        float amplitude;
        bool flat;  // a flat height map gives normals straight up: (127, 127, 255)
    };
    const Case cases[] = {
        {"flat", [](int, int) { return Rgb{128, 128, 128}; }, 1.0f, true},
        {"ramp-amplitude-0", [](int x, int) { return Rgb{x * 8, x * 8, x * 8}; }, 0.0f, true},
        {"ramp-amplitude-1", [](int x, int) { return Rgb{x * 8, x * 8, x * 8}; }, 1.0f, false},
        {"ramp-amplitude-4", [](int x, int) { return Rgb{x * 8, x * 8, x * 8}; }, 4.0f, false},
    };
    int lastTilt = 1;
    for (const Case& c : cases) {
        const std::string path = vxtest::tempPath(std::string("normal-") + c.name + ".bmp");
        vxtest::writeBmp(path, 32, 32, c.height);
        TextureHandle t = LoadTexture(path.c_str());
        ASSERT_NE(t, nullptr);
        const auto before = vxtest::texels(vx::texture(t));
        CreateNormalMapTexture(t, c.amplitude);
        // The same texture, still the one cached under its name, now holds the normal map.
        EXPECT_EQ(LoadTexture(path.c_str()), t) << c.name;
        const auto after = vxtest::texels(vx::texture(t));
        ASSERT_EQ(after.size(), before.size()) << c.name;
        EXPECT_NE(after, before) << c.name;
        const irr::video::SColor mid(after[16 * 32 + 16]);
        if (c.flat) {
            EXPECT_NEAR(mid.getRed(), 127, 1) << c.name;
            EXPECT_NEAR(mid.getGreen(), 127, 1) << c.name;
            EXPECT_EQ(mid.getBlue(), 255u) << c.name;
        } else {
            // Tilted across the ramp only, and the more so the higher the amplitude.
            const int tilt = std::abs(static_cast<int>(mid.getRed()) - 127);
            EXPECT_GT(tilt, lastTilt) << c.name;
            lastTilt = tilt;
            EXPECT_NEAR(mid.getGreen(), 127, 1) << c.name;
        }
        // What is drawn is the normal map too.
        const auto b = drawn([&] { DrawImage(t, 600, 400); }, 616, 416, 1, 1);
        EXPECT_TRUE(vxtest::near(b.at(616, 416), Rgb{int(mid.getRed()), int(mid.getGreen()), int(mid.getBlue())}))
            << c.name << ": " << b.at(616, 416);
        DeleteTexture(t);
    }
}

TEST_F(Textures, LoadingIsCachedByNameAndDeleteRemovesTheTexture) {
    const std::string path = vxtest::tempPath("cached.bmp");
    vxtest::writeBmp(path, 32, 32, halves);
    TextureHandle first = LoadTexture(path.c_str());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(LoadTexture(path.c_str()), first);
    EXPECT_EQ(vx::texture(first)->getOriginalSize(), irr::core::dimension2du(32, 32));

    irr::video::IVideoDriver* driver = vx::context.VideoDriver;
    const unsigned count = driver->getTextureCount();
    DeleteTexture(first);
    EXPECT_EQ(driver->getTextureCount(), count - 1);
    EXPECT_EQ(driver->findTexture(path.c_str()), nullptr);

    // Loaded again, it is a working texture once more.
    TextureHandle again = LoadTexture(path.c_str());
    ASSERT_NE(again, nullptr);
    const auto b = drawn([&] { DrawImage(again, 10, 10); }, 10, 10, 32, 32);
    EXPECT_TRUE(vxtest::blockMatches(b, [](int wx, int wy) { return halves(wx - 10, wy - 10); }));
    DeleteTexture(again);
}

// File names are UTF-8 on every platform (on Windows they are opened through
// their UTF-16 form): a picture named with letters outside ASCII loads, and a
// screenshot so named is written and reads back.
TEST_F(Textures, NamesWithLettersOutsideAsciiLoadAndSave) {
    TextureHandle named = LoadTexture(vxtest::media("Gr\u00f6\u00dfe.bmp").c_str());
    ASSERT_NE(named, nullptr) << GetErrorText();
    TextureHandle plain = LoadTexture(vxtest::media("particle.bmp").c_str());
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(vxtest::texels(vx::texture(named)), vxtest::texels(vx::texture(plain)));

    const std::string shot = vxtest::tempPath("Bild \u00e4\u00f6\u00fc \u65e5\u672c.png");
    vxtest::frame({0, 0, 255}, nullptr, [&] { EXPECT_EQ(SaveScreenShot(shot.c_str()), 1) << GetErrorText(); });
    TextureHandle back = LoadTexture(shot.c_str());
    ASSERT_NE(back, nullptr) << GetErrorText();
    EXPECT_EQ(vx::texture(back)->getOriginalSize(), vx::context.VideoDriver->getScreenSize());
    DeleteTexture(back);
}

TEST_F(Textures, DeletingATextureStillShownLeavesItsUsersUntextured) {
    TextureHandle t = load("shown", [](int, int) { return Red; });
    irr::scene::ISceneManager* smgr = vx::context.SceneManager;
    irr::scene::ICameraSceneNode* camera = smgr->addCameraSceneNode(nullptr, {0, 0, -20}, {0, 0, 0});
    irr::scene::ISceneNode* cube = smgr->addCubeSceneNode(10.0f);
    cube->setMaterialFlag(irr::video::EMF_LIGHTING, false);
    cube->setMaterialTexture(0, vx::texture(t));
    // A cached mesh whose material names the texture, as a loaded model's would.
    irr::scene::IAnimatedMesh* plane =
        smgr->addHillPlaneMesh("gfx2d-shown-plane", {1, 1}, {2, 2}, nullptr, 0.0f, {0, 0}, {1, 1});
    ASSERT_NE(plane, nullptr);
    plane->getMeshBuffer(0)->getMaterial().setTexture(1, vx::texture(t));

    auto centre = [] {
        Rgb c;
        vxtest::frame(Clear, {}, [&] { c = vxtest::pixel(400, 300); });
        return c;
    };
    EXPECT_EQ(centre(), Red);
    DeleteTexture(t);
    EXPECT_EQ(cube->getMaterial(0).getTexture(0), nullptr);
    EXPECT_EQ(plane->getMeshBuffer(0)->getMaterial().getTexture(1), nullptr);
    EXPECT_EQ(centre(), White) << "the cube is drawn untextured";

    smgr->getMeshCache()->removeMesh(plane);
    cube->remove();
    camera->remove();
}

TEST_F(Textures, MissingOrNullNameGivesNoTexture) {
    EXPECT_EQ(LoadTexture(vxtest::tempPath("no-such-file.bmp").c_str()), nullptr);
    EXPECT_EQ(LoadTexture("Media/no-such-texture.png"), nullptr);
    EXPECT_EQ(LoadTexture(""), nullptr);
    EXPECT_EQ(LoadTexture(nullptr), nullptr);
}

TEST_F(Textures, ZeroHandleDoesNothing) {
    const auto b = drawn(
        [] {
            SetTextureColorkey(nullptr);
            CreateNormalMapTexture(nullptr, 1.0f);
            DeleteTexture(nullptr);
            DrawImage(nullptr, 0, 0);
            DrawImagePart(nullptr, 0, 0, 0, 0, 32, 32, 1);
        },
        0, 0, 64, 64);
    EXPECT_TRUE(vxtest::blockMatches(b, [](int, int) { return Clear; }, 0));
}

}  // namespace
