#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/audio/Mixer.h"

using namespace engine;

namespace {
AudioClipPtr Noise(int channels) {
    std::vector<float> s(static_cast<size_t>(AudioClip::kRate) * channels);
    unsigned x = 12345;
    for (float& v : s) v = static_cast<float>((x = x * 1103515245u + 12345u) >> 16 & 0x7FFF) / 32768.f - 0.5f;
    return std::make_shared<AudioClip>("noise", channels, AudioClip::kRate, std::move(s));
}
}  // namespace

// One 1024-frame device block with N looping voices at an off-unity pitch (the interpolating
// path every gunshot takes), as the audio thread mixes it.
static void BM_MixBlock(benchmark::State& state) {
    Mixer mixer;
    AudioClipPtr mono = Noise(1), stereo = Noise(2);
    const auto voices = static_cast<int>(state.range(0));
    for (int i = 0; i < voices; ++i)
        mixer.Play(i % 4 ? mono : stereo, {.volume = 0.1f, .pitch = 0.97f + 0.001f * i, .loop = true});
    std::vector<float> out(1024 * 2);
    for (auto _ : state) {
        mixer.Mix(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    // Items are voice-frames; one block lasts 21.3 ms of real time.
    state.SetItemsProcessed(state.iterations() * 1024 * voices);
}
BENCHMARK(BM_MixBlock)->Arg(8)->Arg(32)->Arg(128)->Unit(benchmark::kMicrosecond);

// The headless clock: a 20 ms game frame on the null device with 32 voices.
static void BM_NullAdvanceFrame(benchmark::State& state) {
    Mixer mixer;
    AudioClipPtr mono = Noise(1);
    for (int i = 0; i < 32; ++i) mixer.Play(mono, {.pitch = 0.98f, .loop = true});
    for (auto _ : state) mixer.Mix(nullptr, 960);
}
BENCHMARK(BM_NullAdvanceFrame)->Unit(benchmark::kMicrosecond);
