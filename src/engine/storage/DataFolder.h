#pragma once

#include <filesystem>
#include <string>

namespace engine {

// The folder that holds the player's data (the settings store "profile.db"): the per-user folder
// the platform reports, or the folder given with "--data-dir DIR".
class DataFolder {
public:
    static constexpr const char* kStoreFileName = "profile.db";

    // DIR from "--data-dir DIR" or "--data-dir=DIR" (the last one wins); empty when absent.
    // Throws std::invalid_argument when the flag has no folder after it.
    static std::string FromArgs(int argc, const char* const* argv);

    // Picks and remembers the data folder: `overrideDir` when not empty (created with its parents
    // if missing), else the platform's per-user folder for the game. Needs no display. Throws
    // std::runtime_error naming the folder when it cannot be made.
    static const std::filesystem::path& Find(const std::string& overrideDir);
    // The folder Find picked; throws std::logic_error before Find.
    static const std::filesystem::path& Path();
    // "<data folder>/profile.db".
    static std::filesystem::path StoreFile();
};

}  // namespace engine
