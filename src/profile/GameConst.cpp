#include "profile/GameConst.h"

#include <memory>

#include "profile/ArchiveData.h"
#include "profile/MapTable.h"

namespace {

// Deathmatch numbers below this are open whether or not a map has them (0 included).
constexpr int kFirstLockableNumber = 3;

}  // namespace

engine::LazyInstance<GameConst> GameConst::instance{
    [] { return std::make_unique<GameConst>(CreationKey{}); }};

GameConst& GameConst::GetInstance() {
    return instance.Get();
}

std::string GameConst::GetSceneName() {
    const MapRecord* map = MapTable::Instance().Find(currentMapName);
    if (!map) return MapTable::Instance().FallbackScene();
    if (map->IsDeathmatch()) {
        currentMapIndex = map->number;
        isTeamMode = map->kind == MapRecord::Kind::Team;
    }
    return map->scene;
}

bool GameConst::CheckIsLocked(int number) const {
    const ArchiveData& archive = ArchiveData::GetInstance();
    const MapRecord* map = MapTable::Instance().FindDeathmatch(number);
    if (map && map->unlockMap.empty()) return true;
    // The map screen stores the video unlock under the map's name, "level" + its number.
    if (archive.GetIsUnLockedNum("level" + std::to_string(number)) == 1) return true;
    if (number < kFirstLockableNumber) return true;
    return map && archive.GetMapLevel(map->unlockMap) >= map->unlockLevels;
}

bool GameConst::IsNewLevel() const {
    return currentNormalMapLevel >= ArchiveData::GetInstance().GetMapLevel(currentMapName);
}
