#pragma once

#include <filesystem>
#include <string>
#include <string_view>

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

    // open(2) of a file in the data folder that never follows a symbolic link (O_NOFOLLOW,
    // O_CLOEXEC added): a link planted there cannot send the game's reads or writes elsewhere.
    // -1 with errno set (ELOOP for a link) on failure.
    static int OpenFile(const std::filesystem::path& file, int flags, unsigned mode = 0644);
    // The whole file, opened as above; false with errno set when it cannot be read.
    static bool ReadFile(const std::filesystem::path& file, std::string& text);
    // Writes all of `text` to an open descriptor; false with errno set on a short write.
    static bool WriteAll(int fd, std::string_view text);
};

}  // namespace engine
