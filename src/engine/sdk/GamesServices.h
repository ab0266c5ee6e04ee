#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/sdk/GamesServicesSettings.h"

namespace engine {

class GamesServicesCloud;

// Our stand-in for a phone's games-services SDK, running in-process over a cloud folder
// (GamesServicesCloud): sign-in to the folder's account, score leaderboards holding a seeded
// table of other players plus every score posted, and saved games with one copy per device.
//
// Guarantees:
// - No answer is delivered inside the call that asked for it: answers wait their delay of real
//   time (a paused match does not stop them) and are delivered, in the order they were asked, by
//   Update(), which the game's facade calls on the main loop every frame. The service does its
//   work (reads and writes the cloud folder) when the answer is due.
// - Without a network (Device::networkReachable at answer time), on an unsupported device or
//   while signed out, calls that need them answer with a failure; nothing is written.
// - Opening a saved game resolves conflicts by keeping the most recently committed copy, whichever
//   device wrote it.
// - A broken file in the cloud folder fails the call with its name; it is never overwritten
//   unread.
class GamesServices {
public:
    struct UserProfile {
        std::string id;
        std::string userName;
    };
    struct Score {
        std::string userId;
        std::int64_t value = 0;
    };
    // What the game tells the service when it starts.
    struct Config {
        bool savedGames = false;
        // Resource path (relative to the assets) of the players already on the boards:
        // {"boards": {"<board id>": "title"}, "players": [{"id": "...", "name": "...",
        //  "scores": {"<board id>": n, ...}}, ...]}.
        // Empty: nobody else plays.
        std::string seedTable;
    };

    static constexpr const char* kErrorUnsupported = "games services are not available on this device";
    static constexpr const char* kErrorNoNetwork = "no network connection";
    static constexpr const char* kErrorRefused = "sign-in was refused";
    static constexpr const char* kErrorSignedOut = "not signed in";
    static constexpr const char* kErrorNoCloud = "no cloud folder is set";
    static constexpr const char* kErrorNotOpen = "the saved game is not open";

    // The process-wide service; Instances::ResetAll replaces it with a new one.
    static GamesServices& Instance();

    GamesServices();
    explicit GamesServices(const GamesServicesSettings& settings);
    ~GamesServices();
    GamesServices(const GamesServices&) = delete;
    GamesServices& operator=(const GamesServices&) = delete;

    // Forgets the sign-in, the configuration and every pending answer.
    void Reset(const GamesServicesSettings& settings = {});
    void SetSettings(const GamesServicesSettings& settings);
    const GamesServicesSettings& Settings() const { return settings_; }

    void Configure(const Config& config);
    bool IsSupported() const { return settings_.mode != GamesServicesSettings::Mode::Unsupported; }

    // Signs the local player in to the cloud folder's account (made on the first sign-in of any
    // device, named after the desktop user); `done(ok, error)`.
    void Authenticate(std::function<void(bool ok, const std::string& error)> done);
    bool IsAuthenticated() const { return signedIn_; }
    // Empty id while signed out.
    const UserProfile& LocalUser() const { return user_; }
    void SignOut();

    // The board the service's own screen opens on.
    void SetDefaultLeaderboard(const std::string& board) { defaultBoard_ = board; }
    const std::string& DefaultLeaderboard() const { return defaultBoard_; }
    void ReportScore(const std::string& board, std::int64_t value, std::function<void(bool ok)> done);
    // The best `count` scores of `board`, best first: the seeded players and every score posted.
    void LoadScores(const std::string& board, int count,
                    std::function<void(bool ok, std::vector<Score>)> done);
    // The profiles of the ids the service knows, in the order asked; unknown ids are left out.
    void LoadUsers(const std::vector<std::string>& ids, std::function<void(std::vector<UserProfile>)> done);
    // The service's own leaderboard screen: the default board, as the service lists it. While a
    // world runs it is also on screen (GamesServicesLeaderboardView), until its close button or
    // CloseLeaderboardUI.
    void ShowLeaderboardUI();
    // What that screen shows right now: the board's title and its rows as "rank. name value"; empty when
    // it is closed.
    const std::vector<std::string>& LeaderboardScreen() const { return screenRows_; }
    void CloseLeaderboardUI() { screenRows_.clear(); }

    // Opens `name` (made empty when nobody saved it); `done(ok, name or error)`.
    void OpenSavedGame(const std::string& name, std::function<void(bool ok, const std::string&)> done);
    // The bytes of the most recent copy of an open saved game (empty: nothing saved yet).
    void ReadSavedGame(const std::string& name, std::function<void(bool ok, const std::string&)> done);
    // Writes this device's copy of an open saved game; `done(ok, error)`.
    void CommitSavedGame(const std::string& name, const std::string& data, const std::string& description,
                         std::function<void(bool ok, const std::string& error)> done);

    // Delivers the answers that are due by the engine's real time.
    void Update();
    // Answers asked for and not yet delivered.
    int PendingAnswers() const { return static_cast<int>(queue_.size()); }
    // Delivers every pending answer now, in order (tests, shutting down).
    void DeliverAll();

private:
    struct Pending {
        double due;
        std::function<void()> answer;
    };
    void Later(double seconds, std::function<void()> answer);
    // Why a call that needs a signed-in player and the cloud cannot be served; empty when it can.
    std::string Unavailable() const;
    std::vector<Score> BoardTable(const std::string& board) const;
    std::string NameOf(const std::string& id) const;

    GamesServicesSettings settings_;
    Config config_;
    std::unique_ptr<GamesServicesCloud> cloud_;
    bool signedIn_ = false;
    bool signingIn_ = false;
    UserProfile user_;
    std::string defaultBoard_;
    std::vector<std::string> openSaves_;
    std::vector<std::string> screenRows_;
    std::vector<Pending> queue_;
    double now_ = 0;
    double lastTime_ = -1;
};

}  // namespace engine
