// Reading clips: WAV files of 8- or 16-bit PCM, mono or stereo, with other chunks skipped, and a
// clear message for everything else; every clip the game ships reads; a scene naming a clip
// that is not there is refused where it names it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "engine/audio/audio_clip.h"
#include "tests/support/test_engine.h"

using namespace md;

namespace {

// Bytes go out low first, the order WAV fields use: 16 becomes 10 00 and 22050 (0x5622) becomes 22
// 56 in hex.
void put16(std::vector<uint8_t>& b, int v) {
    b.push_back(static_cast<uint8_t>(v & 0xff));
    b.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xff));
}
// Copies exactly four characters and leaves the literal's ending zero behind, so a tag needs at
// least four characters. That is why the format tag is written "fmt " with a space.
void tag(std::vector<uint8_t>& b, const char* t) { b.insert(b.end(), t, t + 4); }

// The defaults make a valid mono 16-bit file, so a test names only the fields it wants different.
// Designated initializers must keep the order of declaration here, so moving a field can stop the
// tests from compiling.
struct Wav {
    int encoding = 1, channels = 1, rate = 22050, bits = 16;
    std::vector<uint8_t> data = {0x00, 0x40, 0x00, 0xc0};  // 16384, -16384
    bool fmtFirst = true;
    bool extraChunk = false;  // an odd-length chunk before the format, padded
    int cutShort = 0;         // bytes taken off the end

    // Sizes and rates are worked out from the fields, which keeps the header consistent with
    // itself even for formats the reader refuses. Only cutShort breaks that agreement.
    std::vector<uint8_t> bytes() const {
        std::vector<uint8_t> fmt, body;
        put16(fmt, encoding);
        put16(fmt, channels);
        put32(fmt, static_cast<uint32_t>(rate));
        // Bytes per second, then bytes per frame: the defaults give 22050 * 1 * 16 / 8 = 44100 and
        // 1 * 16 / 8 = 2.
        put32(fmt, static_cast<uint32_t>(rate * channels * bits / 8));
        put16(fmt, channels * bits / 8);
        put16(fmt, bits);
        auto chunk = [&](const char* t, const std::vector<uint8_t>& content) {
            tag(body, t);
            put32(body, static_cast<uint32_t>(content.size()));
            body.insert(body.end(), content.begin(), content.end());
            // The padding byte is not counted in the size written above. The three-byte LIST chunk
            // says 3 but takes up 4, and a reader that forgets this looks for the next tag one
            // byte too early.
            if (content.size() % 2) body.push_back(0);
        };
        if (extraChunk) chunk("LIST", {1, 2, 3});
        if (fmtFirst) chunk("fmt ", fmt);
        chunk("data", data);
        if (!fmtFirst) chunk("fmt ", fmt);
        std::vector<uint8_t> out;
        tag(out, "RIFF");
        // The RIFF size covers the four bytes of "WAVE" as well as the chunks.
        put32(out, static_cast<uint32_t>(body.size() + 4));
        tag(out, "WAVE");
        out.insert(out.end(), body.begin(), body.end());
        // Cutting comes last, after the sizes are written, so the data chunk still promises 4
        // bytes when only 3 are left.
        out.resize(out.size() - static_cast<size_t>(cutShort));
        return out;
    }
};

}  // namespace

TEST(AudioClip, ReadsPcmWavesAndSkipsOtherChunks) {
    std::string problem;
    auto mono = decodeWav(Wav{.extraChunk = true}.bytes(), problem);
    ASSERT_TRUE(mono) << problem;
    EXPECT_EQ(mono->channels, 1);
    EXPECT_EQ(mono->sampleRate, 22050);
    EXPECT_EQ(mono->samples, (std::vector<int16_t>{16384, -16384}));

    // 8-bit samples are unsigned with silence at 128: 255 becomes 127 * 256, 0 becomes -128 * 256
    // and 128 becomes 0. Four bytes over two channels are two frames.
    auto stereo8 = decodeWav(Wav{.channels = 2, .rate = 8000, .bits = 8, .data = {255, 0, 128, 128}}.bytes(), problem);
    ASSERT_TRUE(stereo8) << problem;
    EXPECT_EQ(stereo8->frames(), 2u);
    EXPECT_EQ(stereo8->samples, (std::vector<int16_t>{127 << 8, -128 << 8, 0, 0}));
    EXPECT_FLOAT_EQ(stereo8->seconds(), 2.0f / 8000);
}

TEST(AudioClip, RefusesWhatItCannotPlayAndSaysWhy) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    const Case cases[] = {
        {"not a WAV file", {'O', 'g', 'g', 'S', 0, 0, 0, 0, 0, 0, 0, 0}, "not a WAV file"},
        {"float samples", Wav{.encoding = 3, .bits = 32}.bytes(), "expected 8- or 16-bit PCM"},
        {"24-bit samples", Wav{.bits = 24}.bytes(), "expected 8- or 16-bit PCM"},
        {"three channels", Wav{.channels = 3}.bytes(), "expected mono or stereo"},
        {"data before the format", Wav{.fmtFirst = false}.bytes(), "before the format chunk"},
        {"cut short", Wav{.cutShort = 1}.bytes(), "runs past the end"},
        {"no samples", Wav{.data = {}}.bytes(), "holds no samples"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string problem;
        EXPECT_FALSE(decodeWav(c.bytes, problem));
        EXPECT_NE(problem.find(c.message), std::string::npos) << problem;
    }
}

TEST(AudioClip, EveryShippedClipReadsAndASceneNamingAMissingOneIsRefused) {
    int clips = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(MD_SOURCE_CONTENT) / "sounds")) {
        std::string problem;
        auto clip = readWavFile(entry.path(), problem);
        EXPECT_TRUE(clip) << problem;
        if (clip) {
            EXPECT_GT(clip->seconds(), 0.01f) << entry.path();
        }
        ++clips;
    }
    // Without a lower bound an empty sounds folder would pass, since the loop would check nothing.
    EXPECT_GE(clips, 14);

    md::test::TestEngine t{{}, MD_SOURCE_CONTENT};
    EXPECT_FALSE(t->loadSceneFromJson("Bad", nlohmann::json::parse(R"({"objects": [{"name": "Radio",
        "components": [{"type": "AudioSource", "clip": "sirne"}]}]})")));
    ASSERT_EQ(t->contentErrors().size(), 1u);
    EXPECT_EQ(t->contentErrors()[0].path, "objects[0].components[0].clip");
    EXPECT_NE(t->contentErrors()[0].message.find("unknown sound \"sirne\": expected a file sounds/sirne.wav"),
              std::string::npos)
        << t->contentErrors()[0].message;
}
