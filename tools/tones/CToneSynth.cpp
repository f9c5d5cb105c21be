/*
 * Parses a text recipe of notes and renders it as a mono 16-bit wave. ParseToneRecipe checks the
 * recipe and fills an SToneRecipe; SynthesizeTones adds the notes into one buffer of doubles, then
 * scales the sum to the requested level. Scaling last means overlapping notes cannot clip, and
 * amplitudes matter only relative to each other.
 */
#include "tools/tones/CToneSynth.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace {

// An empty item, as in "1,,2", makes std::stod throw, which the parser reports with its line
// number. Empty text gives an empty list.
std::vector<double> NumberList(const std::string& text)
{
    std::vector<double> out;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ','))
        out.push_back(std::stod(item));
    return out;
}

} // namespace

SToneRecipe ParseToneRecipe(const std::string& text)
{
    SToneRecipe recipe;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        number++;
        // A '#' starts a comment anywhere in the line; without one, find returns npos and substr
        // keeps the whole line.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string word;
        if (!(words >> word))
            continue;
        try {
            if (word == "rate") {
                words >> recipe.sampleRate;
            } else if (word == "level") {
                words >> recipe.level;
            } else if (word == "note") {
                SToneNote note;
                if (!(words >> note.startMs >> note.frequency >> note.durationMs))
                    throw std::runtime_error("note needs start, frequency and duration");
                std::string option;
                // Options are split at white space, so a list such as ratios=1,2,3 must be written
                // without spaces.
                while (words >> option) {
                    size_t eq = option.find('=');
                    if (eq == std::string::npos)
                        throw std::runtime_error("option without '=': " + option);
                    std::string key = option.substr(0, eq), value = option.substr(eq + 1);
                    if (key == "attack") note.attackMs = std::stod(value);
                    else if (key == "decay") note.decayMs = std::stod(value);
                    else if (key == "glide") note.glideTo = std::stod(value);
                    else if (key == "ratios") note.ratios = NumberList(value);
                    else if (key == "amps") note.amplitudes = NumberList(value);
                    else throw std::runtime_error("unknown option " + key);
                }
                // The synthesis pairs the two lists by index. An option left out keeps its
                // default, so giving one list alone works only if its length matches the other's
                // default.
                if (note.ratios.size() != note.amplitudes.size())
                    throw std::runtime_error("ratios and amps differ in count");
                recipe.notes.push_back(note);
            } else {
                throw std::runtime_error("unknown word " + word);
            }
        } catch (const std::exception& e) {
            throw std::runtime_error("line " + std::to_string(number) + ": " + e.what());
        }
    }
    if (recipe.notes.empty())
        throw std::runtime_error("no notes");
    if (recipe.sampleRate < 8000 || recipe.sampleRate > 96000 || recipe.level <= 0 || recipe.level > 1)
        throw std::runtime_error("rate or level out of range");
    return recipe;
}

SWave SynthesizeTones(const SToneRecipe& recipe)
{
    const double rate = recipe.sampleRate;
    double endMs = 0;
    for (const SToneNote& n : recipe.notes)
        endMs = std::max(endMs, n.startMs + n.durationMs);
    // Long enough for the note that ends last: 500 ms at 22050 Hz gives 11025 + 1 frames.
    size_t frames = size_t(endMs * rate / 1000.0) + 1;
    std::vector<double> mix(frames, 0.0);

    const double fadeMs = 6; // every note ends in a short fade so nothing clicks
    for (const SToneNote& n : recipe.notes) {
        size_t first = size_t(n.startMs * rate / 1000.0);
        size_t count = size_t(n.durationMs * rate / 1000.0);
        // Phase is counted in cycles and advanced by f / rate per sample, so the wave stays
        // continuous while a glide changes f.
        double phase = 0;
        for (size_t i = 0; i < count && first + i < frames; i++) {
            double tMs = i * 1000.0 / rate;
            // Glides linearly over the note: from 400 to 800 Hz in 200 ms, f is 500 at 50 ms. A
            // glideTo of 0 or less holds the pitch.
            double f = n.glideTo > 0 ? n.frequency + (n.glideTo - n.frequency) * (tMs / n.durationMs) : n.frequency;
            // A linear rise times an exponential fall, which reaches about 37% after decayMs. The
            // 0.1 ms floor prevents a division by zero when attack is 0.
            double env = std::min(1.0, tMs / std::max(n.attackMs, 0.1)) * std::exp(-tMs / n.decayMs);
            double left = n.durationMs - tMs;
            // Scales the last 6 ms linearly towards 0, so with 3 ms left the note is at half its
            // envelope.
            if (left < fadeMs)
                env *= std::max(0.0, left / fadeMs);
            double s = 0;
            for (size_t k = 0; k < n.ratios.size(); k++) {
                // higher partials die away faster, like a struck bar
                double partialEnv = std::exp(-tMs * (n.ratios[k] - 1.0) / (n.decayMs * 2.0));
                s += n.amplitudes[k] * partialEnv * std::sin(2.0 * M_PI * n.ratios[k] * phase);
            }
            mix[first + i] += env * s;
            phase += f / rate;
        }
    }

    double peak = 0;
    for (double v : mix)
        peak = std::max(peak, std::fabs(v));
    // Brings the loudest sample to level * 32767, raising quiet mixes as well as lowering loud
    // ones. A silent mix keeps scale 0 instead of dividing by zero.
    double scale = peak > 0 ? recipe.level * 32767.0 / peak : 0;

    SWave wave;
    wave.channels = 1;
    wave.bytesPerSample = 2;
    wave.sampleRate = recipe.sampleRate;
    wave.samples.reserve(frames * 2);
    for (double v : mix) {
        long s = std::lround(v * scale);
        s = std::clamp(s, -32768L, 32767L);
        // Going through uint16_t gives the two's complement bits, stored low byte first: -2
        // becomes FE FF.
        std::uint16_t u = std::uint16_t(std::int16_t(s));
        wave.samples.push_back(std::uint8_t(u & 0xFF));
        wave.samples.push_back(std::uint8_t(u >> 8));
    }
    return wave;
}
