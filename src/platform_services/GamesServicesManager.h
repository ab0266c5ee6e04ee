#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"
#include "platform_services/CloudProfile.h"

namespace engine {
class GamesServices;
}

// The game's facade over the games services (engine::GamesServices): sign-in, the two
// leaderboards and the cloud saved game that carries the profile record. One component, created
// at start-up with the persistent services; `Instance` is set when it is created and cleared when
// it is destroyed.
//
// Every operation needs a signed-in player and silently does nothing otherwise. The service
// answers later: answers are delivered by this component's per-frame update, on the main loop,
// before they touch the profile. The profile is reached through the CloudProfile installed with
// SetProfile; without one, cloud reads and writes and name changes are skipped with a log line.
class GamesServicesManager : public engine::Component {
public:
    static inline engine::InstanceSlot<GamesServicesManager> Instance;

    // 1 after the first cloud save from this device succeeded.
    static constexpr const char* kSavedPlayerDataKey = "SavedPlayerData";
    static constexpr const char* kDefaultSaveName = "Autosaved";
    static constexpr const char* kDefaultName = "Player";
    static constexpr int kMinNameLength = 3;
    static constexpr int kMaxNameLength = 24;
    // How many of a board's best scores the leaderboard screen asks for.
    static constexpr int kTopScores = 25;

    // Settings of the build: the ids the games service issued for the two boards, and the table
    // of players the stand-in service starts its boards with.
    std::string killLeaderboardId = "CgkI7sKmrtoEEAIQAQ";
    std::string headShotLeaderboardId = "CgkI7sKmrtoEEAIQAg";
    std::string seedTable = "content/LeaderboardSeed.json";

    std::string mAutoSaveName = kDefaultSaveName;

    // Fields: killLeaderboardId, headShotLeaderboardId, seedTable.
    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void SetProfile(std::unique_ptr<CloudProfile> profile) { profile_ = std::move(profile); }

    // The local player is signed in.
    bool Authenticated() const;
    bool Authenticating() const { return mAuthenticating; }
    // Whether this device has a games service; read when the component is created.
    bool IsServiceSupported() const { return mIsServiceSupported; }
    // The signed-in player's id and name; empty while signed out.
    std::string UserId() const;
    std::string UserName() const;

    // Signs the local player in; `callback` runs after a successful sign-in. With
    // `checkServiceSupported` nothing happens on a device without the service or without a
    // network. A call while signed in or signing in is ignored with a log line.
    void Authenticate(std::function<void()> callback, bool checkServiceSupported);
    void SignOut();

    void ReportTotalHighKill(long long killNum);
    void ReportTotalHighHeadShot(long long killNum);
    void ShowNativeLeaderboardUI();
    // The best scores of a board (user ids and values, best first) and the profiles of users;
    // answered later, nothing while signed out.
    void LoadScores(const std::string& board,
                    std::function<void(std::vector<std::string> ids, std::vector<long long> values)> done);
    void LoadUsers(const std::vector<std::string>& ids,
                   std::function<void(std::vector<std::string> ids, std::vector<std::string> names)> done);

    // Takes the account's name, reads the cloud saved game and merges it into the profile.
    void LoadFromCloud();
    // Writes the profile record to the cloud saved game.
    void SaveToCloud();

    // Empty -> "Player", shorter than 3 -> three blanks appended, longer than 24 -> cut to 24;
    // then SetSelfName. `isMust` has no effect.
    void UpdateDisplayName(const std::string& name, bool isMust);
    static std::string NormalizeDisplayName(const std::string& name);
    void SetSelfName(const std::string& name);
    void ChangeHeadIconIndex(int index);

private:
    engine::GamesServices& Service() const;

    bool mAuthenticating = false;
    bool mIsServiceSupported = false;
    std::unique_ptr<CloudProfile> profile_;
};
