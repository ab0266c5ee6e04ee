/*
 * Turns a component's fields into mixer voices. Play calls go through Audio(), which registers the
 * source with the world's audio system when it has none yet, and keep the ids of the voices they
 * start in main_ and oneShots_. The audio system then calls CollectUpdates and ApplyUpdateResults
 * as a pair, which must walk the voices in the same order, to push field values and drop ended
 * voices. OnDisable has to stop the voices before it lets go of system_, because Stop reaches the
 * mixer through it.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

REGISTER_COMPONENT(AudioSource);

// The system keeps a raw pointer to this source; when the system went first, SystemGone has
// already cleared system_.
AudioSource::~AudioSource() {
    if (system_) system_->RemoveSource(this);
}

void AudioSource::Configure(ConfigReader& r) {
    AudioClipLibrary::Field(r, "clip", clip);
    r.Field("volume", volume);
    r.Field("pitch", pitch);
    r.Field("mute", mute);
    r.Field("loop", loop);
    r.Field("playOnAwake", playOnAwake);
    r.Field("spatialBlend", spatialBlend);
    r.Field("minDistance", minDistance);
    r.Field("maxDistance", maxDistance);
    if (r.Has("rolloffMode") && r.Raw().at("rolloffMode").is_string()) {
        r.Consume("rolloffMode");
        std::string mode = r.Raw().at("rolloffMode").get<std::string>();
        if (mode == "Logarithmic")
            rolloffMode = AudioRolloffMode::Logarithmic;
        else if (mode == "Linear")
            rolloffMode = AudioRolloffMode::Linear;
        else
            r.Fail("rolloffMode", "'" + mode + "' is neither \"Logarithmic\" nor \"Linear\"");
    } else {
        int mode = static_cast<int>(rolloffMode);
        r.Field("rolloffMode", mode);
        if (mode != 0 && mode != 1) r.Fail("rolloffMode", "expected 0 (Logarithmic) or 1 (Linear)");
        rolloffMode = static_cast<AudioRolloffMode>(mode);
    }
    if (spatialBlend < 0 || spatialBlend > 1) r.Fail("spatialBlend", "must be between 0 and 1");
    if (minDistance < 0 || maxDistance < minDistance)
        r.Fail("maxDistance", "needs 0 <= minDistance <= maxDistance");
}

AudioSystem* AudioSource::Audio() {
    // A source on an inactive object, or switched off, plays nothing (and holds no voices).
    if (!isActiveAndEnabled()) return nullptr;
    // Looked up again on each call while unset, so a source enabled before an audio system exists
    // joins it at a later play call.
    if (!system_) {
        system_ = AudioSystem::Current();
        if (system_) system_->AddSource(this);
    }
    return system_;
}

void AudioSource::OnEnable() {
    Audio();
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (system_) system_->RemoveSource(this);
    system_ = nullptr;
}

AudioSpatializer::Gains AudioSource::SpatialGains(AudioSystem& audio) const {
    AudioSpatializer::Settings s{spatialBlend, minDistance, maxDistance, rolloffMode};
    // A pure 2D source never asks for the listener, so it cannot set off the warning about a
    // missing one.
    if (spatialBlend <= 0) return AudioSpatializer::Compute({}, s, nullptr);
    return AudioSpatializer::Compute(transform().GetPosition(), s, audio.ListenerPose());
}

AudioSpatializer::Gains AudioSource::CurrentGains() const {
    AudioSystem* audio = system_ ? system_ : AudioSystem::Current();
    // Without an audio system only the 2D share is left: a spatialBlend of 0.25 gives 0.75 in each
    // ear, and a volume of 0.5 makes that 0.375.
    AudioSpatializer::Gains g{1 - spatialBlend, 1 - spatialBlend};
    if (audio) g = SpatialGains(*audio);
    float v = mute ? 0.f : std::max(0.f, volume);
    return {g.left * v, g.right * v};
}

// The gains stay apart from the volume here, unlike in CurrentGains. A volume of 0.5 with a scale
// of 0.8 gives 0.4, and a negative volume counts as 0. Only the main voice may loop, so a one-shot
// on a looping source still ends.
Mixer::VoiceParams AudioSource::ParamsFor(float scale, bool isMain,
                                          const AudioSpatializer::Gains& gains) const {
    Mixer::VoiceParams p;
    p.volume = std::max(0.f, volume) * scale;
    p.pitch = pitch;
    p.gainLeft = gains.left;
    p.gainRight = gains.right;
    p.loop = isMain && loop;
    p.mute = mute;
    return p;
}

void AudioSource::StartMain(std::int64_t startSample) {
    AudioSystem* audio = Audio();
    if (!audio || !clip) return;
    Mixer& mixer = audio->mixer();
    if (main_) {
        // A sounding voice rings on until the new one starts (a weapon's shot until its next one
        // on the same source); a voice still waiting for its start is simply replaced.
        Mixer::VoiceStatus old = mixer.Status(main_);
        // With 48000 samples mixed and a start at 50400, the old voice gets 50400 as its end and
        // moves to oneShots_. There it still receives updates and obeys Stop and Pause while main_
        // takes the new id.
        if (old.alive && old.started && startSample > mixer.SamplesMixed()) {
            mixer.SetEndSample(main_, startSample);
            oneShots_.push_back({main_, 1});
        } else {
            mixer.Stop(main_);
        }
        main_ = 0;
    }
    // Comes after the handover above, so an old voice that was just moved to oneShots_ resumes
    // together with the other one-shots.
    if (paused_) UnPause();
    // Seconds become clip frames: 1.5 s is frame 72000, and 2.5 s in a 2 s clip is held at the
    // end, 96000. The set time serves one start and is then cleared.
    double frame = std::clamp(startTime_, 0.0, static_cast<double>(clip->length())) * Mixer::kSampleRate;
    main_ = mixer.Play(clip, ParamsFor(1, true, SpatialGains(*audio)), startSample, frame);
    startTime_ = 0;
}

void AudioSource::Play() {
    StartMain(Mixer::kNow);
}

void AudioSource::PlayScheduled(double dspTime) {
    StartMain(Mixer::SampleAt(dspTime));
}

// Counts from the mixer's own clock, not from the value GameClock may hold through the frame. A
// negative delay counts as 0.
void AudioSource::PlayDelayed(float delaySeconds) {
    AudioSystem* audio = Audio();
    if (!audio) return;
    PlayScheduled(audio->mixer().DspTime() + std::max(0.f, delaySeconds));
}

// Applies to the main voice that exists now, so call it after the play call; a later start does
// not inherit the end.
void AudioSource::SetScheduledEndTime(double dspTime) {
    if (AudioSystem* audio = Audio(); audio && main_)
        audio->mixer().SetEndSample(main_, Mixer::SampleAt(dspTime));
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShotClip, float volumeScale) {
    AudioSystem* audio = Audio();
    if (!audio || !oneShotClip) return;
    Mixer& mixer = audio->mixer();
    // Forget ended one-shots so a source fired all match long keeps a short list.
    std::erase_if(oneShots_, [&](const OneShot& s) { return !mixer.Status(s.id).alive; });
    float scale = std::max(0.f, volumeScale);
    Mixer::VoiceId id = mixer.Play(oneShotClip, ParamsFor(scale, false, SpatialGains(*audio)));
    if (!id) return;
    // A one-shot fired on a paused source is held from its start until UnPause.
    if (paused_) mixer.SetPaused(id, true);
    oneShots_.push_back({id, scale});
}

// Leaves paused_ as it is: one-shots fired afterwards stay held until UnPause or the next main
// start.
void AudioSource::Stop() {
    startTime_ = 0;
    if (!system_) return;
    Mixer& mixer = system_->mixer();
    if (main_) mixer.Stop(main_);
    for (auto& s : oneShots_) mixer.Stop(s.id);
    main_ = 0;
    oneShots_.clear();
}

void AudioSource::Pause() {
    paused_ = true;
    if (!system_) return;
    if (main_) system_->mixer().SetPaused(main_, true);
    for (auto& s : oneShots_) system_->mixer().SetPaused(s.id, true);
}

void AudioSource::UnPause() {
    paused_ = false;
    if (!system_) return;
    if (main_) system_->mixer().SetPaused(main_, false);
    for (auto& s : oneShots_) system_->mixer().SetPaused(s.id, false);
}

// A paused or unregistered source answers before AnswerPlaying, so a query set on the system is
// not consulted for it.
bool AudioSource::isPlaying() const {
    if (paused_ || !system_) return false;
    const Mixer& mixer = system_->mixer();
    const bool heard = (main_ && mixer.Status(main_).alive) ||
                       std::any_of(oneShots_.begin(), oneShots_.end(),
                                   [&](const OneShot& s) { return mixer.Status(s.id).alive; });
    return system_->AnswerPlaying(heard);
}

// A live voice reports its clip frame, 72000 being 1.5 s; otherwise this is the time the next
// start will use.
float AudioSource::time() const {
    if (system_ && main_) {
        Mixer::VoiceStatus st = system_->mixer().Status(main_);
        if (st.alive) return static_cast<float>(st.clipFrame / Mixer::kSampleRate);
    }
    return static_cast<float>(startTime_);
}

// Moves a live main voice at once; otherwise the time is kept for the next start, which limits it
// to the clip's length.
void AudioSource::SetTime(float seconds) {
    seconds = std::max(0.f, seconds);
    if (system_ && main_ && system_->mixer().Status(main_).alive) {
        system_->mixer().Seek(main_, static_cast<double>(seconds) * Mixer::kSampleRate);
        return;
    }
    startTime_ = seconds;
}

namespace {

void PlayOneShotObject(const AudioClipPtr& clip, const Vector3* position, float volume) {
    if (!clip || !World::HasCurrent() || !AudioSystem::Current()) return;
    GameObject* go = World::Current().ActiveScene().CreateGameObject("One shot audio");
    if (position) go->transform().SetPosition(*position);
    auto* source = go->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->clip = clip;
    source->volume = volume;
    source->spatialBlend = position ? 1.f : 0.f;
    source->Play();
    // The object must outlast its clip, because disabling the source stops the voice: a 2 s clip
    // gets 2.05 s.
    World::Current().Destroy(go, clip->length() + 0.05f);
}

}  // namespace

void AudioSource::PlayClipAtPoint(const AudioClipPtr& clip, const Vector3& position, float volume) {
    PlayOneShotObject(clip, &position, volume);
}

void AudioSource::PlayClip2D(const AudioClipPtr& clip, float volume) {
    PlayOneShotObject(clip, nullptr, volume);
}

// Needs system_ to be set, which Audio() does before it registers the source. One gain computation
// serves all voices, as they share the source's position.
void AudioSource::CollectUpdates(std::vector<Mixer::ParamUpdate>& out) {
    AudioSpatializer::Gains gains = SpatialGains(*system_);
    if (main_) out.push_back({main_, ParamsFor(1, true, gains), false});
    for (auto& s : oneShots_) out.push_back({s.id, ParamsFor(s.scale, false, gains), false});
}

// `results` must point at this source's first entry, and the voices must be the ones
// CollectUpdates listed. Surviving one-shots are packed forward in place: if the second of three
// has ended, the third moves to index 1 and the list shrinks to two.
void AudioSource::ApplyUpdateResults(const Mixer::ParamUpdate* results) {
    size_t i = 0;
    if (main_) {
        if (!results[i].alive) main_ = 0;
        ++i;
    }
    size_t kept = 0;
    for (const OneShot& s : oneShots_)
        if (results[i++].alive) oneShots_[kept++] = s;
    oneShots_.resize(kept);
}

}  // namespace engine
