// Windows: a game in a folder named in any script loads its files, and the
// window shows a title in any script. Names reach Irrlicht in UTF-8 and the
// system in UTF-16; the ANSI code page (Wine's and an English Windows' is
// 1252) holds Latin-1 letters and none of CJK or Cyrillic.
#include "harness.h"
#include "context.h"

#include <windows.h>

#include <string>

namespace {

std::wstring currentFolder() {
    std::wstring dir(32768, L'\0');
    dir.resize(GetCurrentDirectoryW(static_cast<DWORD>(dir.size()), &dir[0]));
    return dir;
}

std::wstring wide(const std::string& utf8) {
    std::wstring out(utf8.size() + 1, L'\0');
    out.resize(MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, &out[0], static_cast<int>(out.size())) - 1);
    return out;
}

std::string utf8(const std::wstring& text) {
    std::string out(text.size() * 4 + 1, '\0');
    out.resize(WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &out[0], static_cast<int>(out.size()), nullptr,
                                   nullptr) - 1);
    return out;
}

// The folder the tests start in, the build tree, with Media/ in it.
const std::wstring buildFolder = currentFolder();

// A game folder under this process's temporary folder: Media/ with a
// texture of an ASCII name, one of a Latin-1 name and an XML bitmap font
// (saved as font, its two pages beside it).
std::wstring makeGame(const std::wstring& name, const std::wstring& font) {
    const std::wstring game = wide(vxtest::tempPath("")) + name;
    const std::wstring mediaIn = game + L"\\Media\\";
    EXPECT_TRUE(CreateDirectoryW(game.c_str(), nullptr)) << utf8(game);
    EXPECT_TRUE(CreateDirectoryW(mediaIn.c_str(), nullptr));
    const struct {
        const wchar_t* from;
        std::wstring to;
    } files[] = {{L"faerie2.bmp", L"faerie2.bmp"},
                 {L"Gr\u00f6\u00dfe.bmp", L"Gr\u00f6\u00dfe.bmp"},
                 {L"sans-16.xml", font},
                 {L"sans-16-0.bmp", L"sans-16-0.bmp"},
                 {L"sans-16-1.bmp", L"sans-16-1.bmp"}};
    for (const auto& f : files)
        EXPECT_TRUE(CopyFileW((buildFolder + L"\\Media\\" + f.from).c_str(), (mediaIn + f.to).c_str(), FALSE))
            << utf8(f.from);
    return game;
}

class Names : public ::testing::Test {
protected:
    void SetUp() override { vxtest::startEngine(); }
    void TearDown() override { SetCurrentDirectoryW(buildFolder.c_str()); }
};

// From inside the game's folder, as a game runs: ASCII and Latin-1 names
// load, and Irrlicht's working directory is the folder's name in UTF-8. From
// the ASCII folder above it, the XML font loads by a name through the game's
// folder (the GUI environment steps into the font's folder for its pages).
TEST_F(Names, GamesInFoldersOfAnyScriptLoadTheirFiles) {
    const struct {
        const wchar_t* folder;
        const wchar_t* font;  // a name of its own: fonts are kept by name
    } games[] = {
        {L"\u6e38\u620f \u0421\u043f\u0438\u043b\u044c", L"cjk.xml"},  // 游戏 Спиль: outside the ANSI code page
        {L"Spiele J\u00fcrgen", L"latin.xml"},                         // inside it
    };
    for (const auto& g : games) {
        SCOPED_TRACE(utf8(g.folder));
        const std::wstring game = makeGame(g.folder, g.font);
        ASSERT_TRUE(SetCurrentDirectoryW(game.c_str()));
        const std::string working = vx::context.Device->getFileSystem()->getWorkingDirectory().c_str();
        EXPECT_EQ(working.substr(working.size() - utf8(g.folder).size()), utf8(g.folder));
        const struct {
            const char* name;
            unsigned width;
        } textures[] = {{"Media/faerie2.bmp", 220}, {"Media/Gr\xc3\xb6\xc3\x9f" "e.bmp", 87}};
        for (const auto& t : textures) {
            TextureHandle loaded = LoadTexture(t.name);
            ASSERT_NE(loaded, nullptr) << t.name << ": " << GetErrorText();
            EXPECT_EQ(vx::texture(loaded)->getOriginalSize().Width, t.width) << t.name;
            DeleteTexture(loaded);
        }
        const std::string font = "Media/" + utf8(g.font);
        EXPECT_NE(LoadBitmapFont(font.c_str()), nullptr) << font << ": " << GetErrorText();

        ASSERT_TRUE(SetCurrentDirectoryW((game + L"\\..").c_str()));
        const std::string through = utf8(g.folder) + "/Media/again-" + utf8(g.font);
        ASSERT_TRUE(CopyFileW((game + L"\\Media\\" + g.font).c_str(), wide(through).c_str(), FALSE));
        FontHandle f = LoadBitmapFont(through.c_str());
        ASSERT_NE(f, nullptr) << through << ": " << GetErrorText();
        EXPECT_EQ(static_cast<irr::gui::IGUIFontBitmap*>(vx::font(f))->getSpriteBank()->getTextureCount(), 2u);
    }
}

BOOL CALLBACK firstDeviceWindow(HWND window, LPARAM found) {
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    if (std::wstring(name) != L"CIrrDeviceWin32") return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// The window's own caption, read with the wide call, is the title given.
TEST_F(Names, TheWindowShowsATitleInAnyScript) {
    HWND window = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), firstDeviceWindow, reinterpret_cast<LPARAM>(&window));
    ASSERT_NE(window, nullptr);
    for (const wchar_t* title : {L"Vornix \u0418\u0433\u0440\u0430 \u2014 \u6e38\u620f", L"Gr\u00f6\u00dfe \u20ac"}) {
        SetWindowTitle(title);
        wchar_t shown[128] = L"";
        GetWindowTextW(window, shown, 128);
        EXPECT_EQ(std::wstring(shown), title);
    }
}

}  // namespace
