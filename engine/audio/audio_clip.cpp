/*
 * Turns the bytes of a WAV file into 16-bit samples by walking its chunks in file order. A format
 * chunk has to come before the sample data, since it gives the sample width and channel count
 * needed to unpack it; the first data chunk ends the walk and later chunks are not looked at.
 * Failures return nothing and put the reason in `problem`, to which the file reader adds the path.
 */
#include "engine/audio/audio_clip.h"

#include <fstream>

namespace md {
namespace {

// Little-endian whatever the machine's byte order. There is no bounds check, so callers make sure
// that four bytes remain; each byte is widened before its shift so that a high top byte cannot
// overflow a signed int.
uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t le16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }
bool tagAt(const std::vector<uint8_t>& b, size_t at, const char* tag) {
    if (at + 4 > b.size()) return false;
    for (size_t i = 0; i < 4; ++i)
        if (b[at + i] != static_cast<uint8_t>(tag[i])) return false;
    return true;
}

struct Format {
    int channels = 0, sampleRate = 0, bits = 0, encoding = 0;
};

constexpr int kPcm = 1;
constexpr int kExtensible = 0xfffe;

}  // namespace

std::optional<AudioClip> decodeWav(const std::vector<uint8_t>& bytes, std::string& problem) {
    if (bytes.size() < 12 || !tagAt(bytes, 0, "RIFF") || !tagAt(bytes, 8, "WAVE")) {
        problem = "not a WAV file (no RIFF/WAVE header)";
        return std::nullopt;
    }
    std::optional<Format> format;
    // Chunks follow the header; each is padded to an even length.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        uint32_t size = le32(bytes, at + 4);
        size_t body = at + 8;
        // The loop condition keeps `body` within the buffer, so this subtraction cannot wrap,
        // whereas `body + size` could where size_t is 32 bits.
        if (size > bytes.size() - body) {
            problem = "a chunk runs past the end of the file (cut short?)";
            return std::nullopt;
        }
        if (tagAt(bytes, at, "fmt ")) {
            if (size < 16) {
                problem = "the format chunk is too short";
                return std::nullopt;
            }
            Format f;
            f.encoding = le16(bytes, body);
            f.channels = le16(bytes, body + 2);
            f.sampleRate = static_cast<int>(le32(bytes, body + 4));
            f.bits = le16(bytes, body + 14);
            // The extensible form keeps the real encoding in the first two bytes of its sub-format
            // field, at offset 24, hence the need for 26 bytes.
            if (f.encoding == kExtensible && size >= 26) f.encoding = le16(bytes, body + 24);
            if (f.encoding != kPcm || (f.bits != 8 && f.bits != 16)) {
                problem = "holds " + std::to_string(f.bits) + "-bit samples of encoding " + std::to_string(f.encoding) +
                          "; expected 8- or 16-bit PCM";
                return std::nullopt;
            }
            // A rate too large for int turns negative in the cast on usual platforms and is
            // refused here as below 1000.
            if (f.channels < 1 || f.channels > 2 || f.sampleRate < 1000 || f.sampleRate > 192000) {
                problem = "has " + std::to_string(f.channels) + " channels at " + std::to_string(f.sampleRate) +
                          " Hz; expected mono or stereo at 1000 to 192000 Hz";
                return std::nullopt;
            }
            format = f;
        } else if (tagAt(bytes, at, "data")) {
            if (!format) {
                problem = "the sample data comes before the format chunk";
                return std::nullopt;
            }
            AudioClip clip;
            clip.sampleRate = format->sampleRate;
            clip.channels = format->channels;
            size_t bytesPerSample = static_cast<size_t>(format->bits / 8);
            size_t count = size / bytesPerSample;
            // Drops a trailing half frame: 15 bytes of 16-bit stereo give 7 samples, of which 6
            // are kept.
            count -= count % static_cast<size_t>(clip.channels);
            clip.samples.resize(count);
            // One plain loop a sample width, so the compiler can widen it: a level reads all its
            // clips while it loads.
            const uint8_t* data = bytes.data() + body;
            if (bytesPerSample == 2) {
                for (size_t i = 0; i < count; ++i)
                    clip.samples[i] = static_cast<int16_t>(data[2 * i] | data[2 * i + 1] << 8);
            } else {
                // 8-bit WAV samples are unsigned with silence at 128, so 0 becomes -32768, 128
                // becomes 0 and 255 becomes 32512.
                for (size_t i = 0; i < count; ++i)
                    clip.samples[i] = static_cast<int16_t>((static_cast<int>(data[i]) - 128) << 8);
            }
            if (clip.samples.empty()) {
                problem = "holds no samples";
                return std::nullopt;
            }
            return clip;
        }
        // A 5-byte chunk at 12 has its body at 20, so the next header is at 26.
        at = body + size + (size & 1u);
    }
    problem = format ? "has no sample data" : "has no format chunk";
    return std::nullopt;
}

std::optional<AudioClip> readWavFile(const std::filesystem::path& file, std::string& problem) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problem = file.string() + ": cannot be read";
        return std::nullopt;
    }
    // In one read of the file's size: a stream iterator goes byte by byte.
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    in.seekg(0, std::ios::beg);
    std::vector<uint8_t> bytes(length > 0 ? static_cast<size_t>(length) : 0);
    // A failed tellg gives -1, tested before the read; an empty file passes and is refused by
    // decodeWav for its missing header.
    if (length < 0 || !in.read(reinterpret_cast<char*>(bytes.data()), length)) {
        problem = file.string() + ": cannot be read";
        return std::nullopt;
    }
    auto clip = decodeWav(bytes, problem);
    if (!clip) problem = file.string() + ": " + problem;
    return clip;
}

}  // namespace md
