/*
 * Connects the scene's sources and listeners, held as raw pointers, to the mixer and its output
 * device. In a frame, BeginFrame may fix the clock that game code reads, Update pushes source
 * settings and moves a clock the device does not drive, and LateUpdate pushes the settings again.
 * SyncSources sends all voices to the mixer as one batch and deals the results back by position,
 * so no source or voice may be added or removed in between.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cstdio>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

AudioSystem::AudioSystem(AudioOutput output, bool meter) : meter_(meter) {
    if (output == AudioOutput::Device) {
        std::string error;
        device_ = SdlAudioDevice::Open(mixer_, &error);
        if (device_)
            Log::Info("audio: playing through {}", device_->Name());
        else
            Log::Warn("audio: {}; continuing without sound output", error);
    }
    if (!device_) device_ = std::make_unique<NullAudioDevice>(mixer_, meter);
}

AudioSystem::~AudioSystem() {
    // Closing the device first ends its thread's calls into the mixer before the levels are read.
    // Sources and listeners can outlive the system, so their pointers to it are cleared below.
    device_.reset();
    if (meter_) {
        const Mixer::OutputLevels l = mixer_.Levels();
        std::fprintf(
            stderr,
            "audio meter: %.1f s mixed; loudest sample %.3f before the limiter (%lld at full scale), %.3f "
            "out, %lld clipped\n",
            static_cast<double>(l.frames) / Mixer::kSampleRate, l.loudestSum,
            static_cast<long long>(l.clippedSum), l.loudestOut, static_cast<long long>(l.clippedOut));
    }
    for (AudioSource* s : sources_) s->SystemGone();
    for (AudioListener* l : listeners_) l->system_ = nullptr;
}

AudioSystem* AudioSystem::Current() {
    return World::HasCurrent() ? World::Current().GetSystem<AudioSystem>() : nullptr;
}

void AudioSystem::SetFrameClock(std::function<double(double)> clock) {
    frameClock_ = std::move(clock);
    // Gives GameClock a current value until the next BeginFrame asks the new clock.
    heldClock_ = mixer_.DspTime();
}

void AudioSystem::BeginFrame() {
    if (frameClock_) heldClock_ = frameClock_(mixer_.DspTime());
}

void AudioSystem::Update() {
    SyncSources();
    // Runs after the sync so that a device advanced here mixes with this frame's settings.
    if (!device_->DrivesClock()) device_->Advance(Time::unscaledDeltaTime());
}

void AudioSystem::LateUpdate() {
    SyncSources();
}

// The result points at pose_, which the next call overwrites. The warning is logged once, until
// AddListener re-arms it.
const AudioListenerPose* AudioSystem::ListenerPose() {
    AudioListener* l = ActiveListener();
    if (!l) {
        if (!warnedNoListener_) {
            Log::Warn("audio: no enabled AudioListener; 3D sounds are silent");
            warnedNoListener_ = true;
        }
        return nullptr;
    }
    pose_.position = l->transform().GetPosition();
    pose_.rotation = l->transform().GetRotation();
    return &pose_;
}

void AudioSystem::SyncSources() {
    updates_.clear();
    for (AudioSource* s : sources_) s->CollectUpdates(updates_);
    if (updates_.empty()) return;
    mixer_.SetParams(updates_);
    const Mixer::ParamUpdate* results = updates_.data();
    for (AudioSource* s : sources_) {
        // Counted before ApplyUpdateResults, which may drop voices. A source with a main voice and
        // two one-shots owns three results; counting after one had ended would advance by two and
        // give the next source a result that is not its own.
        size_t n = s->VoiceSlots();
        s->ApplyUpdateResults(results);
        results += n;
    }
}

void AudioSystem::AddSource(AudioSource* source) {
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void AudioSystem::RemoveSource(AudioSource* source) {
    std::erase(sources_, source);
}

void AudioSystem::AddListener(AudioListener* listener) {
    // Removing it first moves a known listener to the back, where ActiveListener looks: A, B
    // becomes B, A when A is added again.
    std::erase(listeners_, listener);
    listeners_.push_back(listener);
    warnedNoListener_ = false;
}

void AudioSystem::RemoveListener(AudioListener* listener) {
    std::erase(listeners_, listener);
}

}  // namespace engine
