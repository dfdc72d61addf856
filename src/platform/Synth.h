#pragma once
// Sound synthesis from recipes (the schema is in assets/README.md). Internal to Audio.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace sw::synth {

// Renders a recipe to mono float samples at sampleRate. False with error ("field 'x': ...") on a
// bad recipe; never throws.
bool Render(const nlohmann::json& recipe, int sampleRate, std::vector<float>& out, std::string& error);
// The number of samples Render would make, with the same checks and errors, computing none.
bool Measure(const nlohmann::json& recipe, int sampleRate, size_t& sampleCount, std::string& error);

// "A4" = 440 Hz; "C#3", "Eb5"; false on a malformed name.
bool NoteFrequency(std::string_view name, float& hz);

}  // namespace sw::synth
