// The sound's share of a frame: `Audio/Frame/N` runs engine frames of 1/60 s with N looping
// voices placed in the world, each source moving a little every frame (so every voice is placed
// and Doppler-shifted anew), mixed into memory as a headless run mixes them: 735 stereo frames of
// the mix per engine frame. Its time is the whole engine frame, audio included; the engine has
// no other work, so it is close to the audio's own cost. The counter `frame_budget_share` is that
// time over the 16.7 ms a frame may take.
#include <cmath>
#include <memory>
#include <numbers>

#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/transform.h"

namespace md::bench {
namespace {

std::shared_ptr<const AudioClip> tone() {
    auto clip = std::make_shared<AudioClip>();
    clip->samples.resize(22050);
    for (size_t i = 0; i < clip->samples.size(); ++i)
        clip->samples[i] =
            static_cast<int16_t>(8000 * std::sin(2 * std::numbers::pi * 220 * static_cast<double>(i) / 22050));
    return clip;
}

void Frame(benchmark::State& state) {
    BenchEngine e([](Registry& r) { r.add<AudioSource>("AudioSource"); });
    if (!AudioSystem::install(e.engine(), AudioOutput::Memory)) {
        state.SkipWithError("no memory mixer");
        return;
    }
    const auto clip = tone();
    std::vector<AudioSource*> sources = e.populate<AudioSource>(static_cast<size_t>(state.range(0)));
    for (size_t i = 0; i < sources.size(); ++i) {
        AudioSource& s = *sources[i];
        s.clip = SoundRef("tone", clip);
        s.loop = true;
        s.transform().setPosition({static_cast<float>(i) * 3 - 50, 0, 20});
        s.Play();
    }
    constexpr float kFrame = 1.0f / 60;
    for (int i = 0; i < 60; ++i) e->tick(kFrame);
    for (auto _ : state) {
        for (AudioSource* s : sources) s->transform().setPosition(s->transform().position() + Vec3{0, 0, 0.2f});
        e->tick(kFrame);
    }
    if (AudioSystem::of(e.engine())->voiceCount() != sources.size()) state.SkipWithError("a voice was lost");
    state.counters["frame_budget_share"] = benchmark::Counter(
        static_cast<double>(state.iterations()) / 60, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(Frame)->Name("Audio/Frame")->Arg(8)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace md::bench
