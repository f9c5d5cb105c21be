/*
 * Makes up an icon for every wanted id that has no drawn one, by writing recipe text and letting
 * IconRecipe::Parse turn it into items. A running count of the icons composed so far picks the
 * motif and the colour scheme, and decides whether a badge goes on top; the id itself picks which
 * badge. Fill puts the scheme's colours in place of the motif's role words before the text is
 * parsed. Nothing is kept between calls, so equal input gives equal icons, but the order of the
 * tables and of the ids is part of the result.
 */
#include "tools/icons/IconComposer.h"

#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>

namespace IconComposer {

namespace {

// Motifs in the recipe language of main.cpp on the 16-unit grid, with four
// colour roles the scheme fills in: main, dark (outlines), light, accent.
struct SMotif {
    // Goes into the recipe's first line, where the parser reads a single word, so it must hold no
    // space. It does not pass through Fill.
    const char* name;
    // One command a line, each closed by a line end. The parser knows no role words, so this text
    // has to go through Fill first; fixed colours such as black look the same in every scheme.
    const char* shapes;
};

// Later shapes paint over earlier ones, and many motifs rest on that. In grin the black mouth
// spans y 7 to 13 and the main rect after it hides y 7 to 10, which leaves a smile. In cap the
// clear rect comes twice, since the ring drawn after the first would otherwise show below y 9.5.
// Coordinates may leave the grid: the rings of ball from y -4 to 6 and from 10 to 20 show only as
// arcs.
const SMotif kMotifs[] = {
    // faces
    {"grin", "oval 1 1 15 15 main\nring 1 1 15 15 1 dark\noval 4.5 4 6.5 7 black\noval 9.5 4 11.5 7 black\n"
             "oval 4 7 12 13 black\nrect 3 7 13 10 main\n"},
    {"sleepy", "oval 1 1 15 15 main\nring 1 1 15 15 1 dark\nline 4 6.5 7 6.5 1 black\nline 9 6.5 12 6.5 1 black\n"
               "oval 6.5 9.5 9.5 12.5 dark\n"},
    {"tongue", "oval 1 1 15 15 main\nring 1 1 15 15 1 dark\noval 4.5 4 6.5 7 black\noval 9.5 4 11.5 7 black\n"
               "oval 7 9.5 11 14 pink\nring 7 9.5 11 14 0.8 darkred\nline 4 10 12 10 1 black\n"},
    {"cyclops", "poly dark 3 5 2 0 6 3\npoly dark 13 5 14 0 10 3\noval 2 2 14 15 main\nring 2 2 14 15 1 dark\n"
                "oval 4 4 12 10 white\nring 4 4 12 10 1 dark\noval 6.5 5.5 9.5 8.5 black\nline 5 12 11 12 1 dark\n"},
    {"robot", "line 8 0.5 8 3 1 dark\noval 7 0 9 2 accent\nrect 3 3 13 14 main\nframe 3 3 13 14 1 dark\n"
              "rect 5 6 7 8 accent\nrect 9 6 11 8 accent\nrect 5 10 11 12 dark\nline 6.5 10 6.5 12 0.6 light\n"
              "line 9.5 10 9.5 12 0.6 light\n"},
    // animals
    {"mouse", "oval 0.5 1 6.5 7 main\nring 0.5 1 6.5 7 1 dark\noval 9.5 1 15.5 7 main\nring 9.5 1 15.5 7 1 dark\n"
              "oval 2 2.5 5 5.5 light\noval 11 2.5 14 5.5 light\noval 3 4 13 15 main\nring 3 4 13 15 1 dark\n"
              "oval 5.5 7 7 9 black\noval 9 7 10.5 9 black\noval 7 10.5 9 12.5 pink\n"},
    {"owl", "poly dark 2 4 3 0 6 2.5\npoly dark 14 4 13 0 10 2.5\noval 2 2 14 15 main\nring 2 2 14 15 1 dark\n"
            "oval 5 10 11 14.5 light\noval 3.5 4 8 8.5 white\noval 8 4 12.5 8.5 white\nring 3.5 4 8 8.5 0.8 dark\n"
            "ring 8 4 12.5 8.5 0.8 dark\noval 5 5.5 6.5 7 black\noval 9.5 5.5 11 7 black\n"
            "poly accent 7 8 9 8 8 10.5\n"},
    {"pig", "poly dark 1.5 5 2.5 0.5 6.5 3\npoly dark 14.5 5 13.5 0.5 9.5 3\noval 1 2 15 15 main\n"
            "ring 1 2 15 15 1 dark\noval 4.5 5 6 6.5 black\noval 10 5 11.5 6.5 black\noval 4.5 8 11.5 13 light\n"
            "ring 4.5 8 11.5 13 0.8 dark\noval 6 9.5 7.3 11.5 dark\noval 8.7 9.5 10 11.5 dark\n"},
    {"rabbit", "oval 3.5 0 7 9 main\nring 3.5 0 7 9 0.8 dark\noval 9 0 12.5 9 main\nring 9 0 12.5 9 0.8 dark\n"
               "oval 4.6 1.5 5.9 7 light\noval 10.1 1.5 11.4 7 light\noval 2 6 14 15.5 main\n"
               "ring 2 6 14 15.5 1 dark\noval 5 9 6.5 10.5 black\noval 9.5 9 11 10.5 black\n"
               "oval 7 11.5 9 13 pink\n"},
    {"bird", "line 6 13 6 16 1 accent\nline 9 13 9 16 1 accent\noval 1 4 13 14 main\nring 1 4 13 14 1 dark\n"
             "oval 3 8 9 12 dark\noval 8.5 6.5 10.5 8.5 black\npoly accent 12 7.5 15.8 9 12 10.5\n"},
    {"turtle", "oval 11.5 5.5 15.5 10 light\nring 11.5 5.5 15.5 10 0.8 dark\noval 2.5 10 6 14.5 light\n"
               "oval 8.5 10 12 14.5 light\noval 1 3 13 12.5 main\nring 1 3 13 12.5 1 dark\n"
               "poly dark 5 5.5 9 5.5 10 8 9 10.5 5 10.5 4 8\noval 13 7 14 8 black\n"},
    {"snail", "poly light 0.5 14.5 0.5 11 3 8.5 5 11 15.5 11 15.5 14.5\nline 1.5 9.5 0.5 5 0.8 dark\n"
              "line 3 9 3.5 5 0.8 dark\noval 5 1.5 15 11.5 main\nring 5 1.5 15 11.5 1 dark\n"
              "ring 7.5 4 12.5 9 1 dark\noval 9.3 5.8 10.7 7.2 dark\n"},
    {"octopus", "line 4 9 1.5 15 2 main\nline 7 9 6 15.5 2 main\nline 9 9 10 15.5 2 main\nline 12 9 14.5 15 2 main\n"
                "oval 2.5 0.5 13.5 11 main\nring 2.5 0.5 13.5 11 1 dark\noval 4.5 4 7 6.5 white\n"
                "oval 9 4 11.5 6.5 white\noval 5.3 4.8 6.5 6 black\noval 9.8 4.8 11 6 black\n"},
    {"fox", "poly dark 0.5 0.5 5 4 11 4 15.5 0.5 14.5 9 8 15.5 1.5 9\n"
            "poly main 1.5 2 5.3 5 10.7 5 14.5 2 13.5 8.8 8 14.2 2.5 8.8\n"
            "poly white 3 9 8 14.2 13 9 8 11\noval 7 12.5 9 14.5 black\noval 4.5 6.5 6 8 black\n"
            "oval 10 6.5 11.5 8 black\n"},
    {"elephant", "oval 0 2 7 11 light\nring 0 2 7 11 1 dark\noval 9 2 16 11 light\nring 9 2 16 11 1 dark\n"
                 "line 8 9 8 15 3 main\noval 3.5 2 12.5 12 main\nring 3.5 2 12.5 12 1 dark\n"
                 "line 8 10 8 15 1.5 main\noval 5.5 5.5 7 7 black\noval 9 5.5 10.5 7 black\n"
                 "line 5.5 10 4.5 12.5 1 white\nline 10.5 10 11.5 12.5 1 white\n"},
    // objects
    {"ball", "oval 1 1 15 15 main\nline 1.5 8 14.5 8 1 dark\nline 8 1.5 8 14.5 1 dark\nring 3 -4 13 6 1 dark\n"
             "ring 3 10 13 20 1 dark\nring 1 1 15 15 1 dark\n"},
    {"book", "rect 2 1.5 13 15 main\nrect 12 2.5 14.5 14 white\nframe 12 2.5 14.5 14 0.6 dark\nrect 2 1.5 4 15 dark\n"
             "frame 2 1.5 13 15 1 dark\nrect 6 4.5 11 7 light\n"},
    {"car", "poly main 3.5 7 5.5 2.5 10.5 2.5 13 7\npoly light 5 7 6.3 3.8 7.7 3.8 7.7 7\n"
            "poly light 8.7 7 8.7 3.8 10 3.8 11.5 7\nrect 0.5 6.5 15.5 12 main\nframe 0.5 6.5 15.5 12 1 dark\n"
            "rect 13.5 8 15 9.5 accent\noval 2 9.5 6 13.5 black\noval 10 9.5 14 13.5 black\n"
            "oval 3.2 10.7 4.8 12.3 lightgrey\noval 11.2 10.7 12.8 12.3 lightgrey\n"},
    {"umbrella", "oval 0.5 1.5 15.5 15 main\nrect 0 8.5 16 16 clear\nline 8 2 8 14 1 dark\n"
                 "line 8 14.5 5.5 14.5 1 dark\nline 5.5 14.5 5.5 12.5 1 dark\nline 8 2 4 8 0.7 dark\n"
                 "line 8 2 12 8 0.7 dark\nline 0.5 8.5 15.5 8.5 1 dark\noval 7 0.5 9 2.5 dark\n"},
    {"balloon", "oval 3 0.5 13 12 main\nring 3 0.5 13 12 1 dark\noval 5 2.5 7 5.5 white\n"
                "poly dark 6.5 11.5 9.5 11.5 8 13.5\nline 8 13.5 6.5 16 0.8 dark\n"},
    {"phone", "rect 4 0.5 12 15.5 main\nframe 4 0.5 12 15.5 1 dark\nrect 5.5 2.5 10.5 10.5 light\n"
              "oval 7 11.5 9 13.5 dark\nline 6.5 1.5 9.5 1.5 0.6 dark\n"},
    {"bulb", "oval 3 0.5 13 11 main\nring 3 0.5 13 11 1 dark\noval 5 2.5 7 5.5 white\nrect 5.5 10 10.5 14 grey\n"
             "line 5.5 11.3 10.5 11.3 0.6 darkgrey\nline 5.5 12.8 10.5 12.8 0.6 darkgrey\n"
             "rect 6.5 14 9.5 15.5 darkgrey\n"},
    {"clock", "oval 1 1 15 15 white\nring 1 1 15 15 1.6 main\nring 1 1 15 15 0.6 dark\nrect 7.5 2.6 8.5 4 dark\n"
              "rect 7.5 12 8.5 13.4 dark\nrect 2.6 7.5 4 8.5 dark\nrect 12 7.5 13.4 8.5 dark\n"
              "line 8 8 8 4.5 1 black\nline 8 8 11 10 1 black\noval 7 7 9 9 accent\n"},
    {"shirt", "poly dark 5 0.5 0 4 2.5 8 4 7 4 15.5 12 15.5 12 7 13.5 8 16 4 11 0.5\n"
              "poly main 5.3 1.5 1.3 4.3 2.8 6.6 5 5.5 5 14.5 11 14.5 11 5.5 13.2 6.6 14.7 4.3 10.7 1.5\n"
              "poly light 5.5 1 8 4.5 10.5 1\noval 7.5 7 8.5 8 dark\noval 7.5 10 8.5 11 dark\n"},
    {"boat", "line 8 0.5 8 11 1 dark\npoly light 8.7 1.5 8.7 9.5 14.5 9.5\npoly accent 7.3 3 7.3 9.5 2.5 9.5\n"
             "poly main 0.5 10 15.5 10 12.5 14.5 3.5 14.5\nline 0.5 10 15.5 10 1 dark\n"
             "line 2 15.3 14 15.3 0.8 sky\n"},
    {"envelope", "rect 0.5 3 15.5 13 light\npoly main 0.5 3 15.5 3 8 9.5\nline 0.5 3 8 9.5 1 dark\n"
                 "line 15.5 3 8 9.5 1 dark\nline 0.5 13 6 8 0.7 dark\nline 15.5 13 10 8 0.7 dark\n"
                 "frame 0.5 3 15.5 13 1 dark\n"},
    {"camera", "rect 4 2 8.5 5 main\nframe 4 2 8.5 5 0.8 dark\nrect 0.5 4 15.5 14 main\nframe 0.5 4 15.5 14 1 dark\n"
               "oval 4.5 5.5 11.5 12.5 dark\noval 6 7 10 11 light\noval 6.8 7.8 8 9 white\n"
               "rect 12 5.5 14 7 accent\n"},
    {"crown", "poly dark 0.5 13.5 0.5 3 4.5 7.5 8 1 11.5 7.5 15.5 3 15.5 13.5\n"
              "poly main 1.5 12.5 1.5 5.5 4.7 9 8 3 11.3 9 14.5 5.5 14.5 12.5\nrect 0.5 11 15.5 14.5 dark\n"
              "oval 7 11.7 9 13.7 accent\noval 3 11.9 4.6 13.5 white\noval 11.4 11.9 13 13.5 white\n"},
    {"candle", "oval 6 0.5 10 6 orange\noval 7 2.5 9 5.5 yellow\nline 8 5 8 7 1 black\nrect 5 6.5 11 15.5 main\n"
               "frame 5 6.5 11 15.5 1 dark\nrect 6.2 7.5 7.2 14 light\n"},
    {"cake", "rect 5 3.5 6.2 8 accent\nrect 9.8 3.5 11 8 accent\noval 4.8 1 6.4 3.6 orange\n"
             "oval 9.6 1 11.2 3.6 orange\nrect 1.5 8 14.5 15 main\nrect 1.5 8 14.5 10.5 light\n"
             "oval 3 9.5 5 11.5 light\noval 7 9.5 9 11.5 light\noval 11 9.5 13 11.5 light\n"
             "frame 1.5 8 14.5 15 1 dark\n"},
    {"cap", "oval 2 2.5 14 16 main\nrect 0 9.5 16 16 clear\nring 2 2.5 14 16 1 dark\nrect 0 9.5 16 16 clear\n"
            "line 8 3 8 9.5 0.7 dark\noval 7 1.3 9 3.3 accent\npoly dark 2 9 16 9 16 12 12 12 2 10.5\n"
            "poly light 3 9.6 15.3 9.6 15.3 11.3 12 11.3 3 10.2\n"},
    // symbols
    {"diamond", "poly dark 8 0 16 8 8 16 0 8\npoly main 8 1.5 14.5 8 8 14.5 1.5 8\npoly light 8 4 12 8 8 12 4 8\n"},
    {"plus", "rect 5 0.5 11 15.5 dark\nrect 0.5 5 15.5 11 dark\nrect 6 1.5 10 14.5 main\nrect 1.5 6 14.5 10 main\n"
             "rect 6.8 6.8 9.2 9.2 light\n"},
    {"triangle", "poly dark 8 0 16 15.5 0 15.5\npoly main 8 3 14 14 2 14\npoly light 8 7 11 12.5 5 12.5\n"},
    {"check", "line 2 8.5 6 12.5 4.5 dark\nline 6 12.5 14 3.5 4.5 dark\nline 2 8.5 6 12.5 2.5 main\n"
              "line 6 12.5 14 3.5 2.5 main\n"},
    {"target", "oval 0.5 0.5 15.5 15.5 main\nring 0.5 0.5 15.5 15.5 0.8 dark\noval 3 3 13 13 white\n"
               "oval 5 5 11 11 main\noval 6.8 6.8 9.2 9.2 white\n"},
    {"hexagon", "poly dark 4 0.5 12 0.5 16 8 12 15.5 4 15.5 0 8\n"
                "poly main 4.6 1.7 11.4 1.7 14.6 8 11.4 14.3 4.6 14.3 1.4 8\noval 5.5 5.5 10.5 10.5 light\n"},
    {"drop", "poly dark 8 0 13.5 9 2.5 9\noval 2.5 4.5 13.5 15.5 dark\npoly main 8 2 12.5 9 3.5 9\n"
             "oval 3.5 5.5 12.5 14.5 main\noval 5.5 8.5 7.3 11.5 white\n"},
    {"leaf", "poly dark 1 15 2 7 6.5 2 15 1 14 9.5 9 14\npoly main 2.2 13.8 3 7.5 7 3 14 2 13 9 8.5 13\n"
             "line 1.5 14.5 11.5 4.5 1 dark\nline 6 10 6 6 0.7 dark\nline 8.5 7.5 12 7.5 0.7 dark\n"},
    {"club", "oval 4.5 0.5 11.5 7.5 dark\noval 0.5 5.5 7.5 12.5 dark\noval 8.5 5.5 15.5 12.5 dark\n"
             "poly dark 8 7 11.5 15.5 4.5 15.5\noval 5.5 1.5 10.5 6.5 main\noval 1.5 6.5 6.5 11.5 main\n"
             "oval 9.5 6.5 14.5 11.5 main\npoly main 8 8 10.3 14.7 5.7 14.7\n"},
    {"dice", "rect 1.5 1.5 14.5 14.5 white\nframe 1.5 1.5 14.5 14.5 1.3 main\nframe 1.5 1.5 14.5 14.5 0.5 dark\n"
             "oval 3.8 3.8 6.4 6.4 main\noval 9.6 9.6 12.2 12.2 main\noval 6.7 6.7 9.3 9.3 main\n"
             "oval 9.6 3.8 12.2 6.4 dark\noval 3.8 9.6 6.4 12.2 dark\n"},
    {"arrow", "poly dark 8 0 16 8.5 11.5 8.5 11.5 16 4.5 16 4.5 8.5 0 8.5\n"
              "poly main 8 1.7 13.7 7.5 10.5 7.5 10.5 15 5.5 15 5.5 7.5 2.3 7.5\n"},
    {"snowflake", "line 8 0.5 8 15.5 1.6 main\nline 1.5 4.3 14.5 11.7 1.6 main\nline 1.5 11.7 14.5 4.3 1.6 main\n"
                  "line 6 1.5 8 3.5 1 dark\nline 10 1.5 8 3.5 1 dark\nline 6 14.5 8 12.5 1 dark\n"
                  "line 10 14.5 8 12.5 1 dark\noval 6 6 10 10 light\nring 6 6 10 10 0.8 dark\n"},
    {"shield", "poly dark 1 1 15 1 15 8 8 16 1 8\npoly main 2.2 2.2 13.8 2.2 13.8 7.7 8 14.4 2.2 7.7\n"
               "poly light 8 2.2 13.8 2.2 13.8 7.7 8 14.4\nrect 7.2 2.2 8.8 13.5 accent\n"},
};

// What Fill writes for each role word. Each string must be one word that the parser's ParseColor
// takes, and it may not be another role word, because a replaced word is not looked up again.
struct SScheme {
    const char* main;
    const char* dark;
    const char* light;
    const char* accent;
};

// The row number is the scheme's place in the rotation. Swapping rows recolours composed icons,
// and a new row adds two rounds of motifs, one plain and one badged, and moves the point where
// badges begin.
const SScheme kSchemes[] = {
    {"#D83030", "#701010", "#FFB0B0", "#FFD800"}, // red
    {"#F0C020", "#806000", "#FFF0B0", "#D01010"}, // gold
    {"#40B040", "#105010", "#C0F0B0", "#F08000"}, // green
    {"#3070E0", "#102070", "#B0D0FF", "#FFD800"}, // blue
    {"#A050D0", "#401060", "#E0C0F8", "#40C040"}, // purple
    {"#A06838", "#503010", "#E8D0B0", "#2090E0"}, // brown
};

// Badges in the lower right corner, on a white disc with a black rim.
const char* const kBadges[] = {
    "oval 10.7 10.7 15.3 15.3 #D01010\n",                                                    // dot
    "rect 12.3 10.9 13.7 15.1 #20A020\nrect 10.9 12.3 15.1 13.7 #20A020\n",                   // plus
    ("poly #E0A000 13 10.6 13.8 12.3 15.5 12.4 14.2 13.6 14.6 15.4 13 14.4 11.4 15.4 11.8 13.6 "
     "10.5 12.4 12.2 12.3\n"),                                                                // star
    "rect 11.2 11.2 14.8 14.8 #2050D0\n",                                                     // square
    "line 11.3 13 12.7 14.4 1.3 #20A020\nline 12.7 14.4 14.8 11.6 1.3 #20A020\n",             // tick
    "oval 10.8 11 13.2 13.4 #E02070\noval 12.8 11 15.2 13.4 #E02070\npoly #E02070 11 12.7 15 12.7 13 15.2\n", // heart
};

// Compares whole words, so darkred and lightgrey stay as they are although they begin with a role
// word. With the red scheme "rect 5 6 7 8 accent" becomes "rect 5 6 7 8 #FFD800".
std::string Fill(const std::string& shapes, const SScheme& s)
{
    std::istringstream in(shapes);
    std::ostringstream out;
    std::string word, line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        const char* sep = "";
        while (words >> word) {
            if (word == "main")
                word = s.main;
            else if (word == "dark")
                word = s.dark;
            else if (word == "light")
                word = s.light;
            else if (word == "accent")
                word = s.accent;
            out << sep << word;
            sep = " ";
        }
        // getline took the line end away. It has to come back, because the parser takes one
        // command a line and ComposeMissing appends the badge directly after this text.
        out << '\n';
    }
    return out.str();
}

} // namespace

// An undrawn id that stands twice in `ids` is composed twice, each time with another look. An
// empty `ids`, or one that `drawn` covers fully, gives an empty result.
std::vector<IconRecipe::Item> ComposeMissing(const std::vector<Uint32>& ids, const std::set<Uint32>& drawn)
{
    // Taken from the tables, so a new row joins in by itself; at present there are 44 motifs and 6
    // schemes. A change of either count can alter the look of icons further along.
    constexpr size_t motifs = std::size(kMotifs), schemes = std::size(kSchemes);
    std::vector<IconRecipe::Item> items;
    size_t k = 0;
    for (Uint32 id : ids) {
        // A skipped id does not advance k, so the motifs are used without gaps. It also means that
        // drawing one more icon by hand moves every later composed icon back one place, onto
        // another motif.
        if (drawn.count(id))
            continue;
        // The number of full rounds through the motif table. k 0 to 43 is round 0 and k 44 begins
        // round 1, so a motif returns only after all the others had their turn, and then in the
        // next scheme.
        const size_t variant = k / motifs;
        // Each scheme serves two rounds, one plain and one badged: 12 rounds of 44 motifs make 528
        // icons. k 528 would be round 12 and throws, since going on would repeat a motif and
        // scheme and could give two ids the same picture.
        if (variant >= 2 * schemes)
            throw std::runtime_error("more icons to compose than motifs, schemes and badges give");
        const SMotif& motif = kMotifs[k % motifs];
        // Rounds 6 to 11 fold back onto schemes 0 to 5. For example, k 300 is motif 300 % 44 = 36,
        // the hexagon, in round 300 / 44 = 6, so it is red again but now carries a badge.
        const SScheme& scheme = kSchemes[variant % schemes];
        std::string recipe = "icon " + std::to_string(id) + " " + motif.name + "\n" + Fill(motif.shapes, scheme);
        // Appended last so that the disc covers the motif beneath it. The badge depends on the id
        // and not on k: id 130 gets 130 % 6 = 4, the tick. Badged icons still differ from each
        // other whatever the badge, as no motif and scheme pair comes twice within the badged
        // rounds.
        if (variant >= schemes)
            recipe += "oval 9.6 9.6 16 16 white\nring 9.6 9.6 16 16 0.8 black\n" +
                      std::string(kBadges[id % std::size(kBadges)]);
        std::vector<IconRecipe::Item> one = IconRecipe::Parse(recipe, "composed icon " + std::to_string(id));
        items.insert(items.end(), one.begin(), one.end());
        ++k;
    }
    return items;
}

} // namespace IconComposer
