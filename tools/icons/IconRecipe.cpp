/*
 * Reads recipe text into items and turns an item into the bytes of an image list. Parse goes line
 * by line: an icon or picture line opens an item, and the lines after it add to that latest item.
 * Render rasterises the shapes in order, later ones over earlier ones, once for each size of an
 * icon or once for a picture. Icons become 8-bit images whose uncovered pixels keep the key
 * colour, and pictures become 24-bit images with any text on top. Errors are exceptions, and those
 * met while parsing carry the file name and line number.
 */
#include "tools/icons/IconRecipe.h"

#include "framework/ui/UIconList.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/font.h"

#include <cmath>
#include <map>
#include <sstream>
#include <stdexcept>

namespace IconRecipe {

namespace {

// The key colour of uncovered icon pixels; no recipe uses it.
constexpr Uint32 kKey = 0xFF00FF;

// Built at the first call and shared afterwards. No entry may have the value of kKey: ParseColor
// checks only the # form against it, and icon pixels in that colour count as uncovered.
const std::map<std::string, Uint32>& Names()
{
    static const std::map<std::string, Uint32> names = {
        {"black", 0x000000},  {"white", 0xFFFFFF},  {"grey", 0x808080},   {"lightgrey", 0xC0C0C0},
        {"darkgrey", 0x404040}, {"red", 0xD01010},  {"darkred", 0x800000}, {"pink", 0xF080A0},
        {"orange", 0xF08000}, {"brown", 0x8B4513},  {"tan", 0xD2A060},    {"yellow", 0xFFD800},
        {"cream", 0xFFF4C0},  {"green", 0x20A020},  {"darkgreen", 0x006000}, {"lime", 0x80E040},
        {"blue", 0x2050D0},   {"navy", 0x000080},   {"sky", 0x80C0FF},    {"cyan", 0x00C0C0},
        {"purple", 0x8030C0}, {"violet", 0xC080F0}, {"gold", 0xE0B000},   {"skin", 0xF8C898},
    };
    return names;
}

Uint32 ParseColor(const std::string& s)
{
    if (s == "clear")
        return kKey; // uncovers what earlier shapes covered
    if (s.size() == 7 && s[0] == '#') {
        const Uint32 c = Uint32(std::stoul(s.substr(1), nullptr, 16));
        // Compared as a number, so #ff00ff is refused as well.
        if (c == kKey)
            throw std::runtime_error("#FF00FF is the key colour; write clear");
        return c;
    }
    auto it = Names().find(s);
    if (it == Names().end())
        throw std::runtime_error("unknown colour '" + s + "'");
    return it->second;
}

double Num(std::istringstream& in)
{
    std::string w;
    if (!(in >> w))
        throw std::runtime_error("a number is missing");
    // stod stops at the first character it cannot use: for "12x" it returns 12 with used at 2, and
    // the length 3 exposes the rest.
    size_t used = 0;
    double v = std::stod(w, &used);
    if (used != w.size())
        throw std::runtime_error("'" + w + "' is not a number");
    return v;
}

std::string Word(std::istringstream& in)
{
    std::string w;
    if (!(in >> w))
        throw std::runtime_error("a word is missing");
    return w;
}

// Whether the point (units) lies inside the shape.
bool Covers(const Shape& s, double x, double y)
{
    const auto& v = s.v;
    // Left and top edges belong to the shape, right and bottom ones do not, so rects that share an
    // edge never claim the same pixel.
    if (s.kind == "rect")
        return x >= v[0] && x < v[2] && y >= v[1] && y < v[3];
    if (s.kind == "frame") {
        const double w = v[4];
        const bool outer = x >= v[0] && x < v[2] && y >= v[1] && y < v[3];
        const bool inner = x >= v[0] + w && x < v[2] - w && y >= v[1] + w && y < v[3] - w;
        return outer && !inner;
    }
    if (s.kind == "oval" || s.kind == "ring") {
        const double cx = (v[0] + v[2]) / 2, cy = (v[1] + v[3]) / 2;
        const double rx = (v[2] - v[0]) / 2, ry = (v[3] - v[1]) / 2;
        auto in = [&](double ax, double ay) {
            // A radius of zero or less holds no point. A ring at least as thick as its radius
            // therefore has no hole and comes out as a filled oval.
            if (ax <= 0 || ay <= 0)
                return false;
            const double dx = (x - cx) / ax, dy = (y - cy) / ay;
            return dx * dx + dy * dy <= 1.0;
        };
        if (s.kind == "oval")
            return in(rx, ry);
        return in(rx, ry) && !in(rx - v[4], ry - v[4]);
    }
    if (s.kind == "line") {
        const double vx = v[2] - v[0], vy = v[3] - v[1], len2 = vx * vx + vy * vy;
        double t = len2 > 0 ? ((x - v[0]) * vx + (y - v[1]) * vy) / len2 : 0;
        t = t < 0 ? 0 : t > 1 ? 1 : t;
        const double ex = x - (v[0] + t * vx), ey = y - (v[1] + t * vy);
        return ex * ex + ey * ey <= (v[4] / 2) * (v[4] / 2);
    }
    if (s.kind == "poly") {
        bool inside = false;
        const size_t n = v.size() / 2;
        // Counts the edges crossed to the right of the point; an odd count is inside. j starts at
        // the last point, which closes the polygon. The first test skips level edges, so yj - yi
        // is never zero in the division.
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const double xi = v[2 * i], yi = v[2 * i + 1], xj = v[2 * j], yj = v[2 * j + 1];
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
                inside = !inside;
        }
        return inside;
    }
    return false;
}

// Draws the shapes into rows of 0xRRGGBB pixels, `scale` pixels a unit.
std::vector<Uint32> Rasterise(const Item& item, Uint32 w, Uint32 h, double scale, Uint32 background)
{
    std::vector<Uint32> px(size_t(w) * h, background);
    for (const Shape& s : item.shapes) {
        if (s.kind == "text")
            continue;
        // Samples pixel centres: at 32 pixels a side the scale is 2 and pixel 0 tests 0.25 units.
        // Nothing is blended, so pixels hold only recipe colours and the background, which lets
        // IconMember match the key exactly.
        for (Uint32 y = 0; y < h; ++y)
            for (Uint32 x = 0; x < w; ++x)
                if (Covers(s, (x + 0.5) / scale, (y + 0.5) / scale))
                    px[size_t(y) * w + x] = s.color;
    }
    return px;
}

// Runs after Rasterise, so text lies over all shapes wherever its line stands in the recipe. The
// drawing has to land in px, since PictureMember copies its pixels from there.
void DrawTexts(const Item& item, std::vector<Uint32>& px, Uint32 w, Uint32 h)
{
    bool any = false;
    for (const Shape& s : item.shapes)
        any |= s.kind == "text";
    if (!any)
        return;
    auto surface = platform::graphics::Surface::Wrap(reinterpret_cast<platform::graphics::Pixel*>(px.data()), Int32(w),
                                                     Int32(h), Int32(w * 4));
    if (!surface)
        throw std::runtime_error("picture too large");
    platform::graphics::Canvas canvas(*surface);
    for (const Shape& s : item.shapes) {
        if (s.kind != "text")
            continue;
        auto font = platform::graphics::OpenFont({"Arial", Int32(s.size), true, false, false, false});
        if (!font)
            throw std::runtime_error("no font for the text");
        std::u32string u(s.text.begin(), s.text.end());
        canvas.SetTextColor(s.color);
        canvas.DrawText(*font, {Int32(s.v[0]), Int32(s.v[1])}, u.data(), u.size());
    }
}

UIconList::SImage IconMember(const Item& item, Uint32 side)
{
    const std::vector<Uint32> px = Rasterise(item, side, side, side / 16.0, kKey);
    UIconList::SImage im;
    im.width = im.height = side;
    im.rowBytes = (side + 3) & ~3u;
    im.depth = 8;
    std::map<Uint32, Uint8> index;
    // The right side of the assignment is evaluated first, so size() is the count before c goes in
    // and the first colour gets index 0.
    auto add = [&](Uint32 c) {
        index[c] = Uint8(index.size());
        im.colors.insert(im.colors.end(), {Uint8(c >> 16), Uint8(c >> 8), Uint8(c), 0});
    };
    // The key has to be first: index 0 is also what fills the padding at the row ends.
    add(kKey);
    im.pixels.assign(size_t(im.rowBytes) * side, 0);
    for (Uint32 y = 0; y < side; ++y)
        for (Uint32 x = 0; x < side; ++x) {
            const Uint32 c = px[size_t(y) * side + x];
            if (!index.count(c)) {
                // The key takes one of the 256 places, and a further index would not fit the byte
                // of a pixel.
                if (index.size() >= 256)
                    throw std::runtime_error("more than 255 colours");
                add(c);
            }
            im.pixels[size_t(y) * im.rowBytes + x] = index[c];
        }
    im.flags = 1;
    // The key colour with red in the lowest byte. #FF00FF reads the same both ways, but this must
    // change together with kKey.
    im.transparent = 0xFF | (0x00 << 8) | (0xFFu << 16);
    return im;
}

UIconList::SImage PictureMember(const Item& item)
{
    std::vector<Uint32> px = Rasterise(item, item.width, item.height, 1.0, item.background);
    DrawTexts(item, px, item.width, item.height);
    UIconList::SImage im;
    im.width = item.width;
    im.height = item.height;
    im.depth = 24;
    // Rows are padded to a multiple of 4 bytes: 17 pixels need 51 and take 52.
    im.rowBytes = (item.width * 3 + 3) & ~3u;
    im.pixels.assign(size_t(im.rowBytes) * item.height, 0);
    for (Uint32 y = 0; y < item.height; ++y)
        for (Uint32 x = 0; x < item.width; ++x) {
            const Uint32 c = px[size_t(y) * item.width + x];
            Uint8* p = &im.pixels[size_t(y) * im.rowBytes + x * 3];
            p[0] = Uint8(c >> 16);
            p[1] = Uint8(c >> 8);
            p[2] = Uint8(c);
        }
    return im;
}

} // namespace

std::vector<Item> Parse(const std::string& text, const std::string& fileName)
{
    std::vector<Item> items;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // comments take whole lines; '#' inside a line starts a colour
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#')
            continue;
        std::istringstream in(line);
        std::string cmd;
        if (!(in >> cmd))
            continue;
        try {
            if (cmd == "icon" || cmd == "picture") {
                Item item;
                item.isPicture = cmd == "picture";
                item.id = Uint32(Num(in));
                item.name = Word(in);
                if (item.isPicture) {
                    item.width = Uint32(Num(in));
                    item.height = Uint32(Num(in));
                    if (!item.width || !item.height || item.width > 1024 || item.height > 1024)
                        throw std::runtime_error("picture size out of range");
                }
                items.push_back(item);
                continue;
            }
            if (items.empty())
                throw std::runtime_error("a shape before any icon");
            // The reference holds for this pass of the loop, as items grows only in the branch
            // above, which ends with continue.
            Item& item = items.back();
            if (cmd == "sizes") {
                // A sizes line replaces the list instead of adding to it, so the last one of an
                // item counts.
                item.sizes.clear();
                std::string w;
                while (in >> w)
                    item.sizes.push_back(Uint32(std::stoul(w)));
                continue;
            }
            if (cmd == "background") {
                item.background = ParseColor(Word(in));
                continue;
            }
            Shape s;
            s.kind = cmd;
            size_t numbers = 0;
            if (cmd == "rect" || cmd == "oval")
                numbers = 4;
            else if (cmd == "frame" || cmd == "ring" || cmd == "line")
                numbers = 5;
            if (numbers) {
                for (size_t i = 0; i < numbers; ++i)
                    s.v.push_back(Num(in));
                s.color = ParseColor(Word(in));
            } else if (cmd == "poly") {
                // The colour comes first here because the number of points is open and they run to
                // the end of the line.
                s.color = ParseColor(Word(in));
                std::string w;
                while (in >> w)
                    s.v.push_back(std::stod(w));
                if (s.v.size() < 6 || s.v.size() % 2)
                    throw std::runtime_error("a polygon needs three or more points");
            } else if (cmd == "text") {
                if (!item.isPicture)
                    throw std::runtime_error("text only in pictures");
                // Braces guarantee evaluation from left to right, so x is read before y; function
                // arguments would not.
                s.v = {Num(in), Num(in)};
                s.size = Num(in);
                s.color = ParseColor(Word(in));
                std::getline(in, s.text);
                // For a text of spaces only, or none, the search gives npos and erase removes
                // everything.
                s.text.erase(0, s.text.find_first_not_of(' '));
            } else {
                throw std::runtime_error("unknown command '" + cmd + "'");
            }
            item.shapes.push_back(s);
        } catch (const std::exception& e) {
            throw std::runtime_error(fileName + ":" + std::to_string(number) + ": " + e.what());
        }
    }
    return items;
}

std::vector<Uint8> Render(const Item& item)
{
    std::vector<UIconList::SImage> members;
    if (item.isPicture) {
        members.push_back(PictureMember(item));
    } else {
        for (Uint32 side : item.sizes)
            members.push_back(IconMember(item, side));
    }
    return UIconList::Write(members);
}

} // namespace IconRecipe
