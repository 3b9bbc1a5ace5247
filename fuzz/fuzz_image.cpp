// Image loaders: the input is decoded as an image with the extension this
// target was built for, then made into a texture as LoadTexture does.
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace irr;
    video::IVideoDriver* driver = fz::device()->getVideoDriver();
    io::IReadFile* file = fz::memoryFile(data, size, "fuzz." FUZZ_EXT);
    video::ITexture* tex = driver->getTexture(file);
    file->drop();
    if (tex) {
        driver->makeColorKeyTexture(tex, video::SColor(255, 255, 255, 255), false);
        driver->removeTexture(tex);
    }
    return 0;
}
