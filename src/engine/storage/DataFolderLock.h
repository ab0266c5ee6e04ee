#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// One writer per data folder: the game and the profile tool hold this lock while they have the
// folder's store open, so a second program on the same folder is refused instead of writing its
// own values over the first one's.
//
// The lock is an advisory flock on "<folder>/profile.lock" (opened without following a symbolic
// link), released when the holder is destroyed or the process dies, also by SIGKILL. The file
// names the holder's process id for the refusal message. A folder where the lock file cannot be
// made (read-only) gives a lock that holds nothing: nothing can be written there anyway.
class DataFolderLock {
public:
    static constexpr const char* kFileName = "profile.lock";

    // The lock, or nullopt with `problem` saying who holds it (or why it cannot be taken).
    static std::optional<DataFolderLock> Take(const std::filesystem::path& folder, std::string& problem);

    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

    // False for the empty lock of a read-only folder.
    bool Held() const { return fd_ >= 0; }

private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace engine
