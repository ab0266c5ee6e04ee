/*
 * Finds, decodes and caches sound clips by asset path. Load and TryLoad both complete the path,
 * resolve it to a file and end in LoadResolved, differing only in how they treat a missing file.
 * The Field helpers put Load behind a config key and turn its errors into errors about that key.
 * One mutex guards the shared cache, and clips handed out stay alive after ClearCache because
 * their users share ownership.
 */
#include "engine/audio/AudioClipLibrary.h"

#include <filesystem>
#include <map>
#include <mutex>

#include "engine/core/ConfigReader.h"
#include "engine/core/ContentError.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::mutex g_mutex;
// Keyed by the resolved file, so a changed asset root or overlay never serves a stale clip.
std::map<fs::path, AudioClipPtr> g_cache;

// Anything after the last dot counts as an extension: "Rifle_Fire" becomes "Rifle_Fire.wav", but
// "Shot.v2" is left as it is.
std::string WithExtension(const std::string& relative) {
    return fs::path(relative).extension().empty() ? relative + ".wav" : relative;
}

AudioClipPtr LoadResolved(const std::string& relative, const fs::path& file) {
    // Held through the decoding, so two threads asking for the same file cannot both decode it;
    // loads of other files wait meanwhile. If LoadWav throws, nothing is cached and a later call
    // tries again.
    std::lock_guard lock(g_mutex);
    if (auto it = g_cache.find(file); it != g_cache.end()) return it->second;
    // Two paths that resolve to the same file share one clip, named after whichever path was
    // loaded first.
    AudioClipPtr clip = AudioClip::LoadWav(file, fs::path(relative).stem().string());
    g_cache.emplace(file, clip);
    return clip;
}

}  // namespace

AudioClipPtr AudioClipLibrary::Load(const std::string& relativeIn) {
    std::string relative = WithExtension(relativeIn);
    fs::path file = Resources::Resolve(relative);
    if (!fs::is_regular_file(file))
        throw ContentError("audio clip '" + relative + "' not found (" + file.string() + ")");
    return LoadResolved(relative, file);
}

AudioClipPtr AudioClipLibrary::TryLoad(const std::string& relativeIn) {
    std::string relative = WithExtension(relativeIn);
    fs::path file = Resources::Resolve(relative);
    if (!fs::is_regular_file(file)) return nullptr;
    return LoadResolved(relative, file);
}

std::vector<AudioClipPtr> AudioClipLibrary::LoadAll(const std::string& folder) {
    std::vector<AudioClipPtr> out;
    // One broken file throws out of the whole call, and the clips gathered so far are not
    // returned.
    for (const std::string& rel : Resources::List(folder, ".wav", true)) out.push_back(Load(rel));
    return out;
}

void AudioClipLibrary::Field(ConfigReader& reader, const std::string& key, AudioClipPtr& out) {
    // An absent key leaves out as it was, so defaults survive; an explicit null clears it.
    if (!reader.Has(key)) return;
    const nlohmann::json& j = reader.Raw().at(key);
    reader.Consume(key);
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (!j.is_string()) reader.Fail(key, "expected the asset path of an audio clip");
    try {
        out = Load(j.get<std::string>());
    } catch (const ContentError& e) {
        reader.Fail(key, e.what());
    }
}

void AudioClipLibrary::Field(ConfigReader& reader, const std::string& key, std::vector<AudioClipPtr>& out) {
    if (!reader.Has(key)) return;
    const nlohmann::json& j = reader.Raw().at(key);
    reader.Consume(key);
    if (!j.is_array()) reader.Fail(key, "expected a list of audio clip paths");
    // Collected apart and moved over at the end, so out keeps its old list until each entry has
    // loaded. Unlike the single field, null is refused here, both for the list and for an entry.
    std::vector<AudioClipPtr> clips;
    for (const auto& e : j) {
        if (!e.is_string()) reader.Fail(key, "expected a list of audio clip paths");
        try {
            clips.push_back(Load(e.get<std::string>()));
        } catch (const ContentError& err) {
            reader.Fail(key, err.what());
        }
    }
    out = std::move(clips);
}

void AudioClipLibrary::ClearCache() {
    std::lock_guard lock(g_mutex);
    g_cache.clear();
}

}  // namespace engine
