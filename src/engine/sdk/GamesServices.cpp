/*
 * Answers sign-in, leaderboard and saved-game requests from a local cloud store and a seeded score
 * table. Most requests go through Later, which queues an answer on the object's own clock; Update
 * runs the answers that have come due, and DeliverAll runs them without waiting. Conditions such
 * as network and sign-in are checked when the answer runs, not when the request is made. A saved
 * game must be opened before it can be read or committed, and signing out closes it again.
 * ShowLeaderboardUI is the exception that does its work at once.
 */
#include "engine/sdk/GamesServices.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/app/Device.h"
#include "engine/core/LazyInstance.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/sdk/GamesServicesCloud.h"
#include "engine/sdk/GamesServicesLeaderboardView.h"

namespace engine {

namespace {

LazyInstance<GamesServices> g_services{[] { return std::make_unique<GamesServices>(); }};

// The account's name on a desktop is the system user's, as a phone's is the phone owner's.
std::string DesktopUserName() {
    // An empty variable counts as unset, so the search moves on to LOGNAME and finally to the
    // fixed name.
    for (const char* variable : {"USER", "LOGNAME"})
        if (const char* value = std::getenv(variable); value && *value) return value;
    return "Player";
}

// Scores are keyed by board, so a player may be missing from some boards.
struct SeedPlayer {
    std::string name;
    std::map<std::string, std::int64_t> scores;
};

// The seeded players by id; a broken table is reported once and treated as empty.
std::map<std::string, SeedPlayer> LoadSeed(const std::string& path) {
    std::map<std::string, SeedPlayer> players;
    if (path.empty()) return players;
    try {
        const nlohmann::json& table = Resources::LoadJson(path);
        for (const nlohmann::json& p : table.at("players")) {
            // Entries that share an id are merged: the last name wins, and so does the last score
            // for each board.
            SeedPlayer& player = players[p.at("id").get<std::string>()];
            player.name = p.at("name").get<std::string>();
            for (const auto& [board, value] : p.at("scores").items())
                player.scores[board] = value.get<std::int64_t>();
        }
    } catch (const std::exception& e) {
        Log::Error("games services: the seeded leaderboard table {} is unusable: {}", path, e.what());
        // Players read before the error are dropped too, so callers get either the whole table or
        // none of it.
        players.clear();
    }
    return players;
}

}  // namespace

GamesServices& GamesServices::Instance() {
    return g_services.Get();
}

GamesServices::GamesServices() : GamesServices(GamesServicesSettings{}) {}

GamesServices::GamesServices(const GamesServicesSettings& settings) {
    Reset(settings);
}

GamesServices::~GamesServices() = default;

// Queued answers are discarded without being called, so callbacks of requests still waiting never
// run. A lastTime_ of -1 marks that no frame has been measured yet.
void GamesServices::Reset(const GamesServicesSettings& settings) {
    config_ = {};
    signedIn_ = signingIn_ = false;
    user_ = {};
    defaultBoard_.clear();
    openSaves_.clear();
    screenRows_.clear();
    queue_.clear();
    now_ = 0;
    lastTime_ = -1;
    SetSettings(settings);
}

// An empty directory leaves cloud_ null, which Unavailable and Authenticate turn into
// kErrorNoCloud before the store is used. The sign-in state and the queue are not touched.
void GamesServices::SetSettings(const GamesServicesSettings& settings) {
    settings_ = settings;
    cloud_ = settings.cloudDir.empty() ? nullptr : std::make_unique<GamesServicesCloud>(settings.cloudDir);
}

void GamesServices::Configure(const Config& config) {
    config_ = config;
}

// Even a delay of 0 goes through the queue, so an answer does not run inside the call that asked
// for it. Negative delays count as 0.
void GamesServices::Later(double seconds, std::function<void()> answer) {
    queue_.push_back({now_ + std::max(seconds, 0.0), std::move(answer)});
}

void GamesServices::Update() {
    const double t = Time::realtimeAsDouble();
    // Only forward steps count, so a restarted clock neither stalls nor rushes waiting answers.
    // Readings of 10, 10.5, 0.2 and 0.3 add 0, 0.5, 0 and 0.1, which brings now_ to 0.6.
    if (lastTime_ >= 0 && t > lastTime_) now_ += t - lastTime_;
    lastTime_ = t;
    // Answers may ask for more; those wait for a later frame.
    std::vector<Pending> due;
    // Moves the answers still waiting to the front and the due ones to the back, keeping request
    // order within both groups. The due ones must leave queue_ before any is called, because an
    // answer may add to queue_ and invalidate its iterators.
    auto split =
        std::stable_partition(queue_.begin(), queue_.end(), [&](const Pending& p) { return p.due > now_; });
    std::move(split, queue_.end(), std::back_inserter(due));
    queue_.erase(split, queue_.end());
    // Earlier due times go first and equal ones keep the order they were asked in. An open
    // followed by a read in the same frame relies on this.
    std::stable_sort(due.begin(), due.end(),
                     [](const Pending& a, const Pending& b) { return a.due < b.due; });
    for (Pending& p : due) p.answer();
}

// Ignores due times and does not advance now_. It repeats until the queue is empty, so requests
// made by answers are delivered too, and an answer that always asks again would keep it from
// returning.
void GamesServices::DeliverAll() {
    while (!queue_.empty()) {
        std::vector<Pending> now = std::move(queue_);
        // A moved-from vector has no guaranteed content, so it is cleared before answers add to
        // it.
        queue_.clear();
        std::stable_sort(now.begin(), now.end(),
                         [](const Pending& a, const Pending& b) { return a.due < b.due; });
        for (Pending& p : now) p.answer();
    }
}

// An empty result means requests can be served. The order decides which reason is given when
// several apply: signed out and offline reports the network. Code that uses cloud_ relies on this
// check having passed.
std::string GamesServices::Unavailable() const {
    if (!IsSupported()) return kErrorUnsupported;
    if (!Device::networkReachable()) return kErrorNoNetwork;
    if (!signedIn_) return kErrorSignedOut;
    if (!cloud_) return kErrorNoCloud;
    return {};
}

// Makes its own checks instead of calling Unavailable, which would refuse because nobody is signed
// in yet. A failed attempt leaves an earlier sign-in as it was.
void GamesServices::Authenticate(std::function<void(bool, const std::string&)> done) {
    signingIn_ = true;
    Later(settings_.signInSeconds, [this, done = std::move(done)] {
        signingIn_ = false;
        std::string error;
        if (!IsSupported())
            error = kErrorUnsupported;
        else if (!Device::networkReachable())
            error = kErrorNoNetwork;
        else if (settings_.mode == GamesServicesSettings::Mode::Fail)
            error = kErrorRefused;
        else if (!cloud_)
            error = kErrorNoCloud;
        if (error.empty()) {
            try {
                GamesServicesCloud::Account account = cloud_->LoadOrCreateAccount(DesktopUserName());
                user_ = {account.userId, account.userName};
                signedIn_ = true;
            } catch (const std::exception& e) {
                error = e.what();
            }
        }
        // Called last, so the callback already sees the final signingIn_, signedIn_ and user_.
        if (done) done(error.empty(), error);
    });
}

// Requests still queued are not cancelled. They are answered later and, unless a new sign-in came
// first, fail as signed out.
void GamesServices::SignOut() {
    signedIn_ = false;
    user_ = {};
    openSaves_.clear();
    screenRows_.clear();
}

// Merges seeded and posted scores into one entry per player, highest first. A player seeded with
// 50 who posted 70 appears once, with 70. Equal scores are ordered by id, because the map is
// sorted by id and the sort is stable. It uses cloud_ unchecked, so callers must test Unavailable
// first.
std::vector<GamesServices::Score> GamesServices::BoardTable(const std::string& board) const {
    std::map<std::string, std::int64_t> best;
    for (const auto& [id, player] : LoadSeed(config_.seedTable))
        if (auto it = player.scores.find(board); it != player.scores.end()) best[id] = it->second;
    for (const GamesServicesCloud::Score& s : cloud_->Posted(board))
        best[s.userId] = std::max(best[s.userId], s.value);
    std::vector<Score> out;
    for (const auto& [id, value] : best) out.push_back({id, value});
    std::stable_sort(out.begin(), out.end(),
                     [](const Score& a, const Score& b) { return a.value > b.value; });
    return out;
}

// The signed-in name takes precedence over a seeded one. An empty result means neither source
// knows the id, and callers then try the name stored with posted scores.
std::string GamesServices::NameOf(const std::string& id) const {
    if (id == user_.id) return user_.userName;
    std::map<std::string, SeedPlayer> seed = LoadSeed(config_.seedTable);
    if (auto it = seed.find(id); it != seed.end()) return it->second.name;
    return {};
}

void GamesServices::ReportScore(const std::string& board, std::int64_t value,
                                std::function<void(bool)> done) {
    Later(settings_.answerSeconds, [this, board, value, done = std::move(done)] {
        bool ok = false;
        if (std::string why = Unavailable(); !why.empty()) {
            Log::Warn("games services: score for {} not posted: {}", board, why);
        } else {
            try {
                // The user is read when the answer runs, so the score goes to whoever is signed in
                // at that moment.
                cloud_->Post(board, {user_.id, user_.userName, value});
                ok = true;
            } catch (const std::exception& e) {
                Log::Warn("games services: score for {} not posted: {}", board, e.what());
            }
        }
        if (done) done(ok);
    });
}

void GamesServices::LoadScores(const std::string& board, int count,
                               std::function<void(bool, std::vector<Score>)> done) {
    Later(settings_.answerSeconds, [this, board, count, done = std::move(done)] {
        std::vector<Score> scores;
        bool ok = false;
        if (std::string why = Unavailable(); !why.empty()) {
            Log::Warn("games services: scores of {} not loaded: {}", board, why);
        } else {
            try {
                scores = BoardTable(board);
                // A negative count means no limit, while 0 succeeds with an empty list. With five
                // scores, a count of 3 keeps the top three.
                if (count >= 0 && static_cast<int>(scores.size()) > count) scores.resize(count);
                ok = true;
            } catch (const std::exception& e) {
                Log::Warn("games services: scores of {} not loaded: {}", board, e.what());
            }
        }
        if (done) done(ok, std::move(scores));
    });
}

// Ids without a known name are left out, so the result can be shorter than the request and must be
// matched by id, not by position. When the service is unavailable the list is simply empty.
void GamesServices::LoadUsers(const std::vector<std::string>& ids,
                              std::function<void(std::vector<UserProfile>)> done) {
    Later(settings_.answerSeconds, [this, ids, done = std::move(done)] {
        std::vector<UserProfile> users;
        if (Unavailable().empty()) {
            for (const std::string& id : ids) {
                std::string name = NameOf(id);
                // The try sits inside the loop so that one unreadable name costs only that player,
                // not the rest of the list.
                try {
                    if (name.empty()) name = cloud_->PostedName(id);
                } catch (const std::exception& e) {
                    Log::Warn("games services: the name of {} is unreadable: {}", id, e.what());
                }
                if (!name.empty()) users.push_back({id, name});
            }
        }
        if (done) done(std::move(users));
    });
}

void GamesServices::ShowLeaderboardUI() {
    // Filled rows mean the screen is open. This is noted before they are cleared, so a repeated
    // call refreshes the rows without creating a second view.
    const bool wasOpen = !screenRows_.empty();
    screenRows_.clear();
    if (!Unavailable().empty()) return;
    try {
        // The board's id serves as the title unless the seeded table names the board.
        std::string title = defaultBoard_;
        if (!config_.seedTable.empty()) {
            const nlohmann::json& table = Resources::LoadJson(config_.seedTable);
            if (auto boards = table.find("boards"); boards != table.end() && boards->contains(defaultBoard_))
                title = (*boards)[defaultBoard_].get<std::string>();
        }
        screenRows_.push_back(title);
        int rank = 1;
        for (const Score& s : BoardTable(defaultBoard_)) {
            std::string name = NameOf(s.userId);
            if (name.empty()) name = cloud_->PostedName(s.userId);
            // Ranks follow position, so tied players get different numbers. A row reads like "1.
            // Demo 70", with the user id in place of a name that is not known.
            screenRows_.push_back(std::to_string(rank++) + ". " + (name.empty() ? s.userId : name) + " " +
                                  std::to_string(s.value));
        }
    } catch (const std::exception& e) {
        Log::Warn("games services: leaderboard screen: {}", e.what());
        // Drops a half-built list, so the rows hold either a complete table or nothing.
        screenRows_.clear();
        return;
    }
    if (!wasOpen && World::HasCurrent())
        GamesServicesLeaderboardView::Create(World::Current().PersistentScene(), *this);
}

void GamesServices::OpenSavedGame(const std::string& name,
                                  std::function<void(bool, const std::string&)> done) {
    if (!config_.savedGames) {
        // The refusal is queued as well, so callers get their callback later in this case too.
        Later(0, [done = std::move(done)] {
            if (done) done(false, "saved games are not enabled");
        });
        return;
    }
    Later(settings_.answerSeconds, [this, name, done = std::move(done)] {
        std::string why = Unavailable();
        if (why.empty()) {
            try {
                // The copy itself is not used; the call is made so that a store error fails the
                // open. A name without any copy still opens, which lets a first commit create it.
                cloud_->MostRecentCopy(name);
                if (std::find(openSaves_.begin(), openSaves_.end(), name) == openSaves_.end())
                    openSaves_.push_back(name);
            } catch (const std::exception& e) {
                why = e.what();
            }
        }
        // The second argument is the save's name on success and the error text on failure.
        if (done) done(why.empty(), why.empty() ? name : why);
    });
}

void GamesServices::ReadSavedGame(const std::string& name,
                                  std::function<void(bool, const std::string&)> done) {
    Later(settings_.answerSeconds, [this, name, done = std::move(done)] {
        std::string why = Unavailable();
        // Checked when the answer runs, so a read asked for right after an open works once that
        // open has been answered.
        if (why.empty() && std::find(openSaves_.begin(), openSaves_.end(), name) == openSaves_.end())
            why = kErrorNotOpen;
        std::string data;
        if (why.empty()) {
            try {
                // An opened save with no copy yet reads as success with empty data, so callers
                // must be ready for an empty string.
                if (auto copy = cloud_->MostRecentCopy(name)) data = copy->data;
            } catch (const std::exception& e) {
                why = e.what();
            }
        }
        if (done) done(why.empty(), why.empty() ? data : why);
    });
}

void GamesServices::CommitSavedGame(const std::string& name, const std::string& data,
                                    const std::string& description,
                                    std::function<void(bool, const std::string&)> done) {
    Later(settings_.answerSeconds, [this, name, data, description, done = std::move(done)] {
        std::string why = Unavailable();
        if (why.empty() && std::find(openSaves_.begin(), openSaves_.end(), name) == openSaves_.end())
            why = kErrorNotOpen;
        if (why.empty()) {
            try {
                // The device's identifier goes along with the data. The save stays open
                // afterwards, so further commits need no new open.
                cloud_->Commit(name, Device::uniqueIdentifier(), description, data);
            } catch (const std::exception& e) {
                why = e.what();
            }
        }
        if (done) done(why.empty(), why);
    });
}

}  // namespace engine
