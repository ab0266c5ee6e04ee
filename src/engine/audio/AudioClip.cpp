/*
 * Builds sound clips from files, bytes or raw samples. LoadWav reads a file and passes its bytes
 * to FromWav, which decodes them and calls the constructor, so the checks and the conversion to
 * the mixer's rate sit in one place. Samples already at that rate are moved in unchanged; others
 * go through Resample once.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

#include "engine/audio/WavDecoder.h"
#include "engine/core/ContentError.h"

namespace engine {

namespace {

// Catmull-Rom interpolation: resampling happens once at load, so a smoother curve than the
// mixer's linear one is affordable and keeps 22 kHz speech from buzzing.
std::vector<float> Resample(const std::vector<float>& in, int channels, int fromRate) {
    // Needs at least one whole frame, since the clamp in at() has no valid range otherwise; the
    // constructor ensures this by trimming and by skipping empty input.
    std::size_t inFrames = in.size() / channels;
    // Input frames per output frame. From 22050 Hz the step is 0.459375, so 22050 input frames
    // give 48000 output frames, one second either way.
    double step = static_cast<double>(fromRate) / AudioClip::kRate;
    auto outFrames = static_cast<std::size_t>(std::llround(static_cast<double>(inFrames) / step));
    // A very short clip can round to nothing: one frame at 192000 Hz gives 0.25, which rounds to
    // 0.
    outFrames = std::max<std::size_t>(outFrames, 1);
    std::vector<float> out(outFrames * channels);
    // Repeats the first or last frame beyond the ends, so the four-point curve can be evaluated at
    // the edges.
    auto at = [&](std::int64_t frame, int ch) {
        frame = std::clamp<std::int64_t>(frame, 0, static_cast<std::int64_t>(inFrames) - 1);
        return in[static_cast<std::size_t>(frame) * channels + ch];
    };
    for (std::size_t i = 0; i < outFrames; ++i) {
        double src = static_cast<double>(i) * step;
        auto i1 = static_cast<std::int64_t>(src);
        auto t = static_cast<float>(src - static_cast<double>(i1));
        for (int ch = 0; ch < channels; ++ch) {
            float p0 = at(i1 - 1, ch), p1 = at(i1, ch), p2 = at(i1 + 1, ch), p3 = at(i1 + 2, ch);
            // Coefficients of the cubic between p1 and p2. At t = 0 it gives exactly p1 and at t =
            // 1 exactly p2, so neighbouring pieces join without a click; at t = 0.5 it gives (-p0
            // + 9 p1 + 9 p2 - p3) / 16.
            float a = -0.5f * p0 + 1.5f * p1 - 1.5f * p2 + 0.5f * p3;
            float b = p0 - 2.5f * p1 + 2.f * p2 - 0.5f * p3;
            float c = -0.5f * p0 + 0.5f * p2;
            out[i * channels + ch] = ((a * t + b) * t + c) * t + p1;
        }
    }
    return out;
}

}  // namespace

// The messages use name_ because name has already been moved from. The channel check must come
// first, as the trimming below divides by channels.
AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), channels_(channels), sourceRate_(sampleRate) {
    if (channels != 1 && channels != 2)
        throw std::invalid_argument("audio clip '" + name_ + "': mono or stereo only");
    if (sampleRate <= 0) throw std::invalid_argument("audio clip '" + name_ + "': bad sample rate");
    // Cuts an incomplete last frame: 7 stereo samples become 6, or 3 frames.
    samples.resize(samples.size() - samples.size() % channels);
    data_ =
        sampleRate == kRate || samples.empty() ? std::move(samples) : Resample(samples, channels, sampleRate);
    frames_ = static_cast<std::int64_t>(data_.size() / channels);
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::span<const std::uint8_t> bytes, std::string name,
                                              const std::string& file) {
    WavDecoder::Result wav = WavDecoder::Decode(bytes, file);
    return std::make_shared<AudioClip>(std::move(name), wav.channels, wav.sampleRate, std::move(wav.samples));
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& file, std::string name) {
    // Opened at the end so that tellg gives the file size, then rewound for reading.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) throw ContentError("cannot read audio file '" + file.string() + "'");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        throw ContentError("cannot read audio file '" + file.string() + "'");
    return FromWav(bytes, std::move(name), file.string());
}

}  // namespace engine
