// The client's application over a manual loop, with the fixed-metric font,
// a program folder of its own (its downloads folder) and a save dialog
// answered by the test: for the preview and server information windows.
#pragma once

#include "../smallwindows/SmallWindowFixture.h"

#include "client/app/UMyDataFolder.h"
#include "framework/base/UFileSys.h"
#include "platform/graphics/font.h"
#include "tests/support/PngPixels.h"
#include "tests/support/TempFolder.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

struct PreviewTest : SmallWindowTest {
    TempFolder folder{"mirolan-preview-"};
    FakeToolbar toolbar;

    // The save dialog: what it was asked, and where it answers (empty: Cancel).
    static inline int saves = 0;
    static inline std::string saveName, saveAnswer;
    static SFileRef* Save(const SFileRef*, CPstr name, CPstr)
    {
        ++saves;
        saveName = Str(name);
        return saveAnswer.empty() ? nullptr : UFileSys::NewRefFromPath(saveAnswer.data(), Uint32(saveAnswer.size()));
    }

    void SetUp() override
    {
        platform::graphics::SetFontProvider(
            std::make_shared<platform::graphics::FixedFontProvider>(platform::graphics::FixedFont::Metrics{}));
        SmallWindowTest::SetUp();
        UApplication::Init();
        UMyDataFolder::SetProgramFolder(folder.path);
        UFileSys::SetFileDialogProcs(nullptr, &PreviewTest::Save);
        saves = 0;
        saveName.clear();
        saveAnswer.clear();
        app->toolbarWindow = &toolbar;
    }
    void TearDown() override
    {
        UFileSys::SetFileDialogProcs(nullptr, nullptr);
        SmallWindowTest::TearDown();
        platform::graphics::SetFontProvider(nullptr);
    }
    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The window as the off-screen display holds it, kept as a PNG in the
    // build folder (when the test runs from it and ImageMagick is there).
    static void KeepCapture(CWindow* w, const std::string& name)
    {
        const char* build = std::getenv("MIROLAN_BINARY_DIR");
        if (!build)
            return;
        auto* display = static_cast<platform::display::OffscreenDisplay*>(UWindow::GetDisplay());
        SRect b;
        w->GetBounds(b);
        const int width = b.right - b.left, height = b.bottom - b.top;
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels.push_back(display->ReadPixel(w->GetRecord()->window, x, y) & 0xFFFFFF);
        pngpixels::Write(std::string(build) + "/" + name + ".png", pixels, width, height);
    }
    static SKeyEvent Key(Uint16 character, Uint16 modifiers)
    {
        SKeyEvent e;
        e.character = character;
        e.keyCode = character;
        e.modifiers = modifiers;
        return e;
    }
};
