#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The server side of the games-service stand-in, kept in one folder that any number of data
// folders (devices) may share: the account (account.json), the saved games
// (saves/<name>/<device>.json, one copy per device that wrote it) and the posted scores
// (leaderboards/<id>.json, each user's best). Every write goes to a temporary file first and is
// renamed into place, so a crash leaves the previous file whole. A file that does not read back
// is kept aside as <file>.bad and the call fails with a message naming it; nothing else is lost.
class GamesServicesCloud {
public:
    struct Account {
        std::string userId;
        std::string userName;
    };
    struct SavedCopy {
        std::string device;
        // Rises with every commit in this folder, whichever device made it: the most recent copy
        // has the largest.
        std::int64_t sequence = 0;
        std::string description;
        std::string data;
    };
    struct Score {
        std::string userId;
        std::string userName;
        std::int64_t value = 0;
    };

    explicit GamesServicesCloud(std::filesystem::path folder) : folder_(std::move(folder)) {}

    const std::filesystem::path& Folder() const { return folder_; }

    // The account of this folder, made on the first call with `nameForNew`. Throws
    // std::runtime_error when the folder cannot be read or written.
    Account LoadOrCreateAccount(const std::string& nameForNew);

    // The most recently committed copy of the saved game `name`; none when nobody saved it yet.
    // Older copies of other devices are the conflict that this resolves. Throws
    // std::runtime_error on a broken copy.
    std::optional<SavedCopy> MostRecentCopy(const std::string& name);
    // Writes this device's copy of `name`, more recent than every copy so far.
    void Commit(const std::string& name, const std::string& device, const std::string& description,
                const std::string& data);

    // Keeps the user's best score on `board`.
    void Post(const std::string& board, const Score& score);
    // The posted scores of `board`, best first (equal values by user id).
    std::vector<Score> Posted(const std::string& board);
    // The name the user last posted with on any board; empty when he never posted.
    std::string PostedName(const std::string& userId);

private:
    std::filesystem::path folder_;
};

}  // namespace engine
