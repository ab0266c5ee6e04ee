/*
 * Connects the game to the platform's games services: sign-in, score posting, leaderboard queries
 * and a cloud copy of the profile. Requests go to the engine's service object, and their answers
 * come back through callbacks that Update drives. Callbacks that use this component hold a Ref and
 * look it up again, since it may be gone by then. LoadFromCloud and SaveToCloud both open the
 * saved game first, then read or commit it. A settings key records that this device has saved
 * once, and LoadFromCloud uses it to decide whether to upload a first copy.
 */
#include "platform_services/GamesServicesManager.h"

#include <chrono>
#include <cstdio>

#include "engine/app/Device.h"
#include "engine/app/DeviceClock.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/Log.h"
#include "engine/sdk/GamesServices.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Utf8.h"

REGISTER_COMPONENT(GamesServicesManager);

namespace {

// Local time as text for the saved game's description. Flooring to whole days gives the calendar
// date, and the rest is the time of day: 25689 seconds into the day becomes 07:08:09.
std::string LocalDateTime() {
    using namespace std::chrono;
    const auto now = floor<seconds>(engine::DeviceClock::LocalNow());
    const auto day = floor<days>(now);
    const year_month_day date(day);
    const hh_mm_ss time(now - day);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

}  // namespace

void GamesServicesManager::Configure(engine::ConfigReader& r) {
    r.Field("killLeaderboardId", killLeaderboardId);
    r.Field("headShotLeaderboardId", headShotLeaderboardId);
    r.Field("seedTable", seedTable);
}

engine::GamesServices& GamesServicesManager::Service() const {
    return engine::GamesServices::Instance();
}

void GamesServicesManager::Awake() {
    Instance.SetIfEmpty(this);
    // Read once and kept; Authenticate tests this copy rather than asking the service again.
    mIsServiceSupported = Service().IsSupported();
}

void GamesServicesManager::Update() {
    // Sign-in, score and cloud answers are delivered from this call, so their callbacks wait for
    // as long as this component is not updated.
    Service().Update();
}

void GamesServicesManager::OnDestroy() {
    Instance.Clear(this);
}

bool GamesServicesManager::Authenticated() const {
    return Service().IsAuthenticated();
}

std::string GamesServicesManager::UserId() const {
    return Service().LocalUser().id;
}

std::string GamesServicesManager::UserName() const {
    return Service().LocalUser().userName;
}

void GamesServicesManager::Authenticate(std::function<void()> callback, bool checkServiceSupported) {
    // Returns without a log line and without running `callback`, so a caller must not count on
    // being called back.
    if (checkServiceSupported && (!mIsServiceSupported || !engine::Device::networkReachable())) return;
    if (Authenticated() || mAuthenticating) {
        engine::Log::Info("Ignoring repeated call to Authenticate().");
        return;
    }
    engine::GamesServices& service = Service();
    service.Configure({.savedGames = true, .seedTable = seedTable});
    // The kill board first, then the head-shot board, which stays the screen's default.
    service.SetDefaultLeaderboard(killLeaderboardId);
    service.SetDefaultLeaderboard(headShotLeaderboardId);
    // Set before the request goes out. If the service answered straight away, setting it
    // afterwards would overwrite the callback's reset and block every later sign-in.
    mAuthenticating = true;
    engine::Ref<GamesServicesManager> self(this);
    service.Authenticate([self, callback = std::move(callback)](bool ok, const std::string& error) {
        GamesServicesManager* manager = self.Get();
        if (!manager) return;
        // Cleared on failure as well as on success, so a failed sign-in can be tried again.
        manager->mAuthenticating = false;
        if (!ok) {
            engine::Log::Warn("Games services sign-in failed: {}", error);
            return;
        }
        engine::Log::Info("Login successful!");
        // Runs only after a successful sign-in; a failure is logged and not passed on to the
        // caller.
        if (callback) callback();
    });
}

void GamesServicesManager::SignOut() {
    if (Authenticated()) Service().SignOut();
}

void GamesServicesManager::ReportTotalHighKill(long long killNum) {
    // A total reported while signed out is dropped, not queued, and a failed post is only logged.
    if (!Authenticated()) return;
    Service().ReportScore(killLeaderboardId, killNum, [](bool ok) {
        if (!ok) engine::Log::Warn("The kill total was not posted.");
    });
}

void GamesServicesManager::ReportTotalHighHeadShot(long long killNum) {
    if (!Authenticated()) return;
    Service().ReportScore(headShotLeaderboardId, killNum, [](bool ok) {
        if (!ok) engine::Log::Warn("The head-shot total was not posted.");
    });
}

void GamesServicesManager::ShowNativeLeaderboardUI() {
    if (Authenticated()) Service().ShowLeaderboardUI();
}

// Splits the scores into two lists of equal length, where entry i of one belongs to entry i of the
// other. `done` is not called when signed out or when the request fails, so a screen must not wait
// for it to end a loading state.
void GamesServicesManager::LoadScores(
    const std::string& board, std::function<void(std::vector<std::string>, std::vector<long long>)> done) {
    if (!Authenticated()) return;
    Service().LoadScores(board, kTopScores,
                         [done = std::move(done)](bool ok, std::vector<engine::GamesServices::Score> scores) {
                             if (!ok) return;
                             std::vector<std::string> ids;
                             std::vector<long long> values;
                             for (const auto& s : scores) {
                                 ids.push_back(s.userId);
                                 values.push_back(s.value);
                             }
                             if (done) done(std::move(ids), std::move(values));
                         });
}

// The ids handed to `done` come from the returned profiles, not from the request. Each name
// therefore stays paired with its own id even if the answer has another order or fewer users.
void GamesServicesManager::LoadUsers(
    const std::vector<std::string>& ids,
    std::function<void(std::vector<std::string>, std::vector<std::string>)> done) {
    if (!Authenticated()) return;
    Service().LoadUsers(ids, [done = std::move(done)](std::vector<engine::GamesServices::UserProfile> users) {
        std::vector<std::string> found, names;
        for (auto& u : users) {
            found.push_back(u.id);
            names.push_back(u.userName);
        }
        if (done) done(std::move(found), std::move(names));
    });
}

void GamesServicesManager::LoadFromCloud() {
    if (!Authenticated()) return;
    // Done before the saved game is opened, so the account's name is stored even if the cloud
    // cannot be read.
    SetSelfName(UserName());
    engine::Ref<GamesServicesManager> self(this);
    // The second argument has two meanings: the saved game's name when it opened, an error text
    // when it did not. It must not be used as a name before `opened` has been checked.
    Service().OpenSavedGame(mAutoSaveName, [self](bool opened, const std::string& nameOrError) {
        GamesServicesManager* manager = self.Get();
        if (!manager) return;
        if (!opened) {
            engine::Log::Warn("Opening the cloud saved game failed: {}", nameOrError);
            // This device never saved: the cloud gets a first copy.
            if (!engine::SettingsStore::Current().HasKey(kSavedPlayerDataKey)) manager->SaveToCloud();
            return;
        }
        // Later loads and saves open the game under the name the service returned.
        manager->mAutoSaveName = nameOrError;
        manager->Service().ReadSavedGame(manager->mAutoSaveName, [self](bool read, const std::string& data) {
            GamesServicesManager* m = self.Get();
            if (!m) return;
            // A failed read uploads nothing, so a cloud record that exists but could not be read
            // is not overwritten from here. Only a read that succeeds and comes back empty counts
            // as no data.
            if (!read) {
                engine::Log::Warn("Reading the cloud saved game failed: {}", data);
                return;
            }
            if (data.empty()) {
                engine::Log::Info("No data saved to the cloud yet...");
                // Nothing in the cloud: the device's profile is the first copy when it never saved.
                if (!engine::SettingsStore::Current().HasKey(kSavedPlayerDataKey)) m->SaveToCloud();
                return;
            }
            if (m->profile_)
                m->profile_->DealCloudData(engine::utf8::Sanitize(data));
            else
                engine::Log::Warn("Cloud saved game read, but no profile is connected to merge it.");
        });
    });
}

void GamesServicesManager::SaveToCloud() {
    if (!Authenticated()) {
        engine::Log::Debug("Cloud save skipped: not signed in to the games services.");
        return;
    }
    // Checked before the service is asked and once more in the callback, because the saved game
    // opens later and the profile is needed only then.
    if (!profile_) {
        engine::Log::Warn("Cloud save skipped: no profile is connected.");
        return;
    }
    engine::Ref<GamesServicesManager> self(this);
    Service().OpenSavedGame(mAutoSaveName, [self](bool opened, const std::string& nameOrError) {
        GamesServicesManager* manager = self.Get();
        if (!manager || !manager->profile_) return;
        if (!opened) {
            engine::Log::Warn("Opening the cloud saved game to write failed: {}", nameOrError);
            return;
        }
        // Built only once the saved game is open. GetUploadString raises the local version, so a
        // failed open leaves that version alone.
        const std::string record = manager->profile_->GetUploadString();
        const std::string description = "Saved Game at " + LocalDateTime();
        // Commits under the name the service just returned. The inner callback captures nothing
        // from this component, so the first save is recorded even if the component is destroyed in
        // the meantime.
        manager->Service().CommitSavedGame(
            nameOrError, record, description, [](bool ok, const std::string& error) {
                if (!ok) {
                    engine::Log::Warn("Writing the cloud saved game failed: {}", error);
                    return;
                }
                engine::SettingsStore& store = engine::SettingsStore::Current();
                // Written only after a successful commit. Until then LoadFromCloud goes on
                // treating this device as one that never saved and tries the first upload again.
                if (!store.HasKey(kSavedPlayerDataKey)) store.SetInt(kSavedPlayerDataKey, 1);
            });
    });
}

// Lengths are counted in UTF-16 units, not bytes, so three accented letters count as 3 while an
// emoji outside the basic plane counts as 2. "Al" becomes "Al" plus three blanks, 5 units in all,
// and a 30-unit name is cut to 24. The empty test has to come first, or an empty name would turn
// into three blanks instead of the default.
std::string GamesServicesManager::NormalizeDisplayName(const std::string& name) {
    if (name.empty()) return kDefaultName;
    if (engine::utf8::Utf16Length(name) < static_cast<size_t>(kMinNameLength)) return name + "   ";
    if (engine::utf8::Utf16Length(name) > static_cast<size_t>(kMaxNameLength))
        return engine::utf8::TruncateUtf16(name, kMaxNameLength);
    return name;
}

void GamesServicesManager::UpdateDisplayName(const std::string& name, [[maybe_unused]] bool isMust) {
    SetSelfName(NormalizeDisplayName(name));
}

void GamesServicesManager::SetSelfName(const std::string& name) {
    if (!profile_) {
        engine::Log::Warn("Display name not stored: no profile is connected.");
        return;
    }
    // Stored before it is announced, so listeners that read the profile on the event find the new
    // name.
    profile_->StoreSelfName(name);
    profile_->AnnounceSelfInfoChanged();
}

void GamesServicesManager::ChangeHeadIconIndex(int index) {
    // Without a profile there is nothing to store and nothing to announce. Otherwise the order is
    // the same as for the name: store first, then announce.
    if (!profile_) return;
    profile_->StoreSelfHeadIndex(index);
    profile_->AnnounceSelfInfoChanged();
}
