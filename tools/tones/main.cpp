// mirolan_tones OUTDIR RECIPE...: synthesises each recipe (resources/sounds/
// <id>.tone) into OUTDIR/<id>.wav, which the resource builder turns into a
// sound item of the same id.
#include "tools/tones/CToneSynth.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: mirolan_tones OUTDIR RECIPE...\n");
        return 2;
    }
    std::filesystem::path out(argv[1]);
    std::filesystem::create_directories(out);
    // Sounds whose recipe is gone must not linger in the data file.
    std::set<std::string> wanted;
    for (int i = 2; i < argc; i++)
        wanted.insert(std::filesystem::path(argv[i]).stem().string());
    for (const auto& e : std::filesystem::directory_iterator(out)) {
        if (e.path().extension() == ".wav" && !wanted.count(e.path().stem().string()))
            std::filesystem::remove(e.path());
    }
    for (int i = 2; i < argc; i++) {
        std::filesystem::path recipePath(argv[i]);
        try {
            std::ifstream in(recipePath);
            if (!in)
                throw std::runtime_error("cannot open");
            std::stringstream text;
            text << in.rdbuf();
            SWave wave = SynthesizeTones(ParseToneRecipe(text.str()));
            WriteWave((out / recipePath.stem()).string() + ".wav", wave);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "mirolan_tones: %s: %s\n", recipePath.string().c_str(), e.what());
            return 1;
        }
    }
    return 0;
}
