#pragma once
// A sound clip in memory: 16-bit PCM samples, one or two channels interleaved, at its own sample
// rate. Clips come from WAV files (PCM, 8 or 16 bits, mono or stereo); anything else is refused
// with a message naming what the file holds instead.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace md {

struct AudioClip {
    int sampleRate = 22050;
    int channels = 1;
    std::vector<int16_t> samples;  // interleaved

    size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
    float seconds() const { return sampleRate > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate) : 0; }
};

// The clip held by the bytes of a WAV file, or nothing with `problem` saying what is wrong.
std::optional<AudioClip> decodeWav(const std::vector<uint8_t>& bytes, std::string& problem);
// The same for a file; `problem` names the file.
std::optional<AudioClip> readWavFile(const std::filesystem::path& file, std::string& problem);

}  // namespace md
