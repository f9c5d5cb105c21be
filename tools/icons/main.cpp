// mirolan_icons OUTPUT-FOLDER SOURCE...: draws the icons and pictures of the
// data file from shape recipes and writes them as icon-list items,
// OUTPUT/ICON/<id>.bin and OUTPUT/PIXM/<id>.bin, for mirolan_rez.
//
// A recipe file holds any number of items. Lines (# starts a comment):
//   icon ID NAME             an 'ICON' drawn on a 16-unit grid, written as
//                            16 x 16 and 32 x 32 members, 8 bits deep, with
//                            the uncovered pixels transparent
//   picture ID NAME W H      a 'PIXM' of W x H pixels (one unit a pixel),
//                            24 bits deep
//   sizes N...               the member sizes of the icon being drawn
//   background COLOUR        a picture's background
//   rect X0 Y0 X1 Y1 COLOUR           oval X0 Y0 X1 Y1 COLOUR
//   frame X0 Y0 X1 Y1 WIDTH COLOUR    ring X0 Y0 X1 Y1 WIDTH COLOUR
//   line X0 Y0 X1 Y1 WIDTH COLOUR     poly COLOUR X Y X Y ...
//   text X Y SIZE COLOUR WORDS...     (pictures only; Y is the baseline)
// Shapes cover the pixels whose centres they contain; later shapes lie on
// top. Colours are #RRGGBB or a name from IconRecipe.cpp's table.
//
// Every icon the picker offers that no recipe draws is then composed from
// drawn parts (IconComposer.h).
#include "client/views/MyPickerIcons.h"
#include "tools/icons/IconComposer.h"
#include "tools/icons/IconRecipe.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: mirolan_icons OUTPUT-FOLDER RECIPE...\n");
        return 2;
    }
    try {
        const fs::path out(argv[1]);
        fs::create_directories(out / "ICON");
        fs::create_directories(out / "PIXM");
        auto write = [&](const IconRecipe::Item& item) {
            const fs::path file = out / (item.isPicture ? "PIXM" : "ICON") / (std::to_string(item.id) + ".bin");
            const std::vector<Uint8> bytes = IconRecipe::Render(item);
            std::ofstream o(file, std::ios::binary | std::ios::trunc);
            o.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            if (!o)
                throw std::runtime_error(file.string() + ": cannot write");
        };
        std::set<Uint32> drawnIcons;
        for (int i = 2; i < argc; ++i) {
            std::ifstream in(argv[i], std::ios::binary);
            if (!in)
                throw std::runtime_error(std::string(argv[i]) + ": cannot open");
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            for (const IconRecipe::Item& item : IconRecipe::Parse(text, argv[i])) {
                write(item);
                if (!item.isPicture)
                    drawnIcons.insert(item.id);
            }
        }
        const std::vector<Uint32> pickerIds(MyPickerIcons::kIds.begin(), MyPickerIcons::kIds.end());
        for (const IconRecipe::Item& item : IconComposer::ComposeMissing(pickerIds, drawnIcons))
            write(item);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mirolan_icons: %s\n", e.what());
        return 1;
    }
    return 0;
}
