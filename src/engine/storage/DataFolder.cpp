/*
 * Settles on one folder for the player's data, keeps it for the whole process in g_folder, and
 * does the basic reads and writes of files inside it. The text parsed from the command line goes
 * to Find, which checks the folder and stores it; Path and StoreFile only read what Find stored,
 * so Find must succeed first. Trouble with the folder is thrown, while the file calls answer with
 * a return value and errno.
 */
#include "engine/storage/DataFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include <SDL.h>

namespace engine {

namespace fs = std::filesystem;

namespace {
fs::path g_folder;
constexpr std::string_view kFlag = "--data-dir";

// SDL_GetPrefPath needs no SDL_Init, so no video (or any) subsystem is started for it.
fs::path PlatformFolder() {
    char* pref = SDL_GetPrefPath("Skirmish", "Skirmish");
    if (!pref)
        throw std::runtime_error(std::string("Could not find or create the per-user data folder: ") +
                                 SDL_GetError() + " (pass --data-dir DIR to choose one)");
    fs::path folder(pref);
    SDL_free(pref);
    return folder;
}
}  // namespace

std::string DataFolder::FromArgs(int argc, const char* const* argv) {
    std::string dir;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == kFlag) {
            if (i + 1 >= argc || std::string_view(argv[i + 1]).empty())
                throw std::invalid_argument("--data-dir needs a folder after it");
            dir = argv[++i];
        } else if (arg.starts_with(kFlag) && arg.size() > kFlag.size() && arg[kFlag.size()] == '=') {
            // The flag is 10 characters long, so "--data-dir=/tmp/a" is cut at 11, just past the
            // equals sign, and gives "/tmp/a".
            dir = arg.substr(kFlag.size() + 1);
            if (dir.empty()) throw std::invalid_argument("--data-dir= needs a folder after it");
        }
    }
    return dir;
}

const fs::path& DataFolder::Find(const std::string& overrideDir) {
    fs::path folder = overrideDir.empty() ? PlatformFolder() : fs::path(overrideDir);
    // The creation error does not decide anything by itself: the is_directory test does, and
    // `made` only supplies the reason for the message.
    std::error_code made, ec;
    fs::create_directories(folder, made);
    if (!fs::is_directory(folder, ec))
        throw std::runtime_error("Data folder " + folder.string() + " cannot be used: " +
                                 (made ? made.message() : std::string("it is not a folder")));
    folder = folder.lexically_normal();
    // "/data/game/" has an empty last part, so its parent "/data/game" is kept; "/" has no
    // relative path and stays whole.
    if (!folder.has_filename() && folder.has_relative_path()) folder = folder.parent_path();
    g_folder = folder;
    return g_folder;
}

const fs::path& DataFolder::Path() {
    if (g_folder.empty()) throw std::logic_error("DataFolder::Find has not been called");
    return g_folder;
}

fs::path DataFolder::StoreFile() {
    return Path() / kStoreFileName;
}

int DataFolder::OpenFile(const fs::path& file, int flags, unsigned mode) {
    return ::open(file.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
}

bool DataFolder::ReadFile(const fs::path& file, std::string& text) {
    const int fd = OpenFile(file, O_RDONLY);
    if (fd < 0) return false;
    text.clear();
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    // close may overwrite errno, so the value left by read is put back for the caller.
    const int err = errno;
    ::close(fd);
    errno = err;
    return n == 0;
}

bool DataFolder::WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        // A write may take only part of the text; the rest goes out on the next turn.
        text.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace engine
