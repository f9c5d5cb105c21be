// Small additive synthesiser for the program's sounds: each note is a few
// sine partials under an attack and an exponential decay, optionally gliding
// in pitch; notes are mixed and the mix is scaled to a peak level.
#pragma once

#include "tools/wave/WaveFile.h"

#include <string>
#include <vector>

struct SToneNote {
    double startMs = 0;
    double frequency = 440;
    double durationMs = 100;
    double attackMs = 5;
    double decayMs = 80;      // time constant of the exponential decay
    double glideTo = 0;       // end frequency, 0 for none
    std::vector<double> ratios{1.0};  // partial frequencies relative to the note
    std::vector<double> amplitudes{1.0};
};

struct SToneRecipe {
    std::uint32_t sampleRate = 22050;
    double level = 0.5; // peak of the mix, 0..1 of full scale
    std::vector<SToneNote> notes;
};

// Reads "rate N", "level X" and "note START FREQ DURATION key=value..." lines;
// '#' starts a comment. Throws std::runtime_error naming the line.
SToneRecipe ParseToneRecipe(const std::string& text);
SWave SynthesizeTones(const SToneRecipe& recipe);
