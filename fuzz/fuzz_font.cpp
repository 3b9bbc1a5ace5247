// Fonts: the input is loaded as a font file (an XML font or a bitmap font
// image, by this target's extension) and a line of text is drawn with it.
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace irr;
    IrrlichtDevice* dev = fz::device();
    static fz::MemoryArchive* archive = [dev] {
        auto* a = new fz::MemoryArchive(dev->getFileSystem());
        dev->getFileSystem()->addFileArchive(a);
        return a;
    }();
    // The GUI environment keeps a sprite bank per font name: a new name each
    // time keeps one input from seeing another's glyphs.
    static unsigned counter = 0;
    char name[64];
    std::snprintf(name, sizeof name, "fuzz%u." FUZZ_EXT, counter++);
    archive->set(data, size, name);
    gui::IGUIEnvironment* gui = dev->getGUIEnvironment();
    gui::IGUIFont* font = gui->getFont(name);
    if (font) {
        const wchar_t* text = L"Hello, W\x00f6rld! 0123 \x20ac\x4e2d";
        font->getDimension(text);
        font->getCharacterFromPos(text, 40);
        font->draw(text, core::recti(0, 0, 100, 20), video::SColor(255, 255, 255, 255), false, false, nullptr);
        gui->removeFont(font);
    }
    archive->set(nullptr, 0, "");
    dev->getVideoDriver()->removeAllTextures();
    return 0;
}
