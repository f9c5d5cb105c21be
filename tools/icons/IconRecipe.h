// Shape recipes of icons and pictures (the language is described in
// main.cpp), parsed and rendered into icon-list items.
#pragma once

#include "framework/base/UTypes.h"

#include <string>
#include <vector>

namespace IconRecipe {

struct Shape {
    std::string kind;
    std::vector<double> v; // coordinates and widths in units
    Uint32 color = 0;      // 0xRRGGBB
    std::string text;
    double size = 0;
};

struct Item {
    bool isPicture = false;
    Uint32 id = 0;
    std::string name;
    Uint32 width = 0, height = 0; // pictures
    std::vector<Uint32> sizes{16, 32};
    Uint32 background = 0xFFFFFF;
    std::vector<Shape> shapes;
};

std::vector<Item> Parse(const std::string& text, const std::string& fileName);
std::vector<Uint8> Render(const Item& item);

} // namespace IconRecipe
