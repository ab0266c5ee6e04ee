#pragma once

// What one fuzz input must never do, shared by the libFuzzer targets and the corpus replay test.
// A broken promise throws std::logic_error (libFuzzer reports it as a crash); the sanitizers catch
// the rest.

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/ContentError.h"
#include "profile/ArchiveData.h"
#include "profile/CatalogueContent.h"
#include "profile/CloudRecord.h"
#include "profile/GamePlayData.h"

namespace fuzz {

inline void Require(bool condition, const std::string& what) {
    if (!condition) throw std::logic_error(what);
}

// Runs `text` through the cloud merge on the current settings store, which holds a fresh profile
// (local version 0). A refused record changes nothing; an accepted one reads back unchanged from
// its own text; whatever happened, the next upload is a readable record.
inline void CheckCloudInput(std::string_view text) {
    // A stored name, or every look at the profile would draw a new one.
    ArchiveData::GetInstance().SetSelfName("Fuzz");
    const std::string before = GamePlayData::PeekUploadString();
    const GamePlayData::CloudDataResult result = GamePlayData::DealCloudData(text);
    if (result == GamePlayData::CloudDataResult::Rejected) {
        Require(GamePlayData::PeekUploadString() == before, "a refused record changed the profile");
        return;
    }
    if (!text.empty()) {
        const CloudRecord record = CloudRecord::Parse(text);
        Require(CloudRecord::Parse(record.ToText()) == record,
                "an accepted record does not read back from its text");
        if (result == GamePlayData::CloudDataResult::Restored) {
            CloudRecord restored = GamePlayData::CurrentRecord(record.savedDataVersion);
            if (!record.tickets) restored.tickets.reset();
            if (!record.normalMapLevel) restored.normalMapLevel.reset();
            Require(restored.savedDataVersion == record.savedDataVersion &&
                        restored.weapon == record.weapon && restored.character == record.character &&
                        restored.displayName == record.displayName &&
                        restored.playerMoney == std::max(record.playerMoney, 0),
                    "the restored profile differs from the record");
        }
    }
    CloudRecord::Parse(GamePlayData::PeekUploadString());
}

// Runs `text` through both catalogue loaders. Content is either refused with a ContentError or
// gives records whose derived values are defined at every upgrade level.
inline void CheckCatalogueInput(std::string_view text) {
    try {
        for (WeaponItem w : CatalogueContent::WeaponsFromText(text, "fuzz.json")) {
            for (int stars = 0; stars <= 4; ++stars) {
                w.stars = stars;
                w.owned = stars > 0;
                Require(w.RealFireRate() > 0 || !w.isGun, "a gun fires with no interval");
                Require(w.RealClipSize() >= 0 && w.RealPower() >= 0 && w.RealUpdateCost() >= 0,
                        "a derived value went negative");
            }
        }
    } catch (const engine::ContentError&) {
    }
    try {
        for (const CharacterItem& c : CatalogueContent::CharactersFromText(text, "fuzz.json"))
            Require(c.stars >= 1 && c.stars <= 3, "a character rating outside 1..3 passed");
    } catch (const engine::ContentError&) {
    }
}

}  // namespace fuzz
