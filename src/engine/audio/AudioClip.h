#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Sound samples ready for the mixer: interleaved float frames at the mixer rate (48 kHz), mono
// or stereo. Clips are immutable once built, so the audio thread reads them without locking;
// they are shared (AudioClipPtr) between the library cache, sources and playing voices.
class AudioClip {
public:
    static constexpr int kRate = 48000;

    // `samples` are interleaved frames at `sampleRate`; other rates are resampled to kRate.
    AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples);

    // Decodes a WAV file (see WavDecoder); a broken file throws ContentError naming `file`.
    static std::shared_ptr<AudioClip> FromWav(std::span<const std::uint8_t> bytes, std::string name,
                                              const std::string& fileForMessages);
    static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& file, std::string name);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    // Always kRate: the rate of the stored frames.
    int frequency() const { return kRate; }
    // Rate of the file before resampling.
    int sourceFrequency() const { return sourceRate_; }
    // Number of frames.
    std::int64_t samples() const { return frames_; }
    float length() const { return static_cast<float>(frames_) / kRate; }
    const std::vector<float>& data() const { return data_; }

private:
    std::string name_;
    int channels_;
    int sourceRate_;
    std::int64_t frames_;
    std::vector<float> data_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
