#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class ConfigReader;

// Clips by asset path ("Sounds/Weapons/Rifle_Fire"; ".wav" is added when the path has no
// extension), found through Resources (the asset folder, then its overlays such as the sounds
// generated at build time). Each file is decoded once and shared; clips are named after their
// file stem. Safe to call from a loading thread.
class AudioClipLibrary {
public:
    // Throws ContentError when the file is missing or broken (the message names it).
    static AudioClipPtr Load(const std::string& relative);
    // Null when the file does not exist; a broken file still throws.
    static AudioClipPtr TryLoad(const std::string& relative);
    // Every ".wav" under `folder` and its subfolders, sorted by path.
    static std::vector<AudioClipPtr> LoadAll(const std::string& folder);

    // Configure() helpers: a clip field holds an asset path (or null for none). A missing or
    // broken file is refused with the content file, the object and the field.
    static void Field(ConfigReader& reader, const std::string& key, AudioClipPtr& out);
    static void Field(ConfigReader& reader, const std::string& key, std::vector<AudioClipPtr>& out);

    static void ClearCache();
};

}  // namespace engine
