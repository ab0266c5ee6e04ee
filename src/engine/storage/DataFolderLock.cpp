/*
 * Takes an exclusive flock on a file in the data folder and ties it to the life of one object.
 * Take tries without waiting: on success it writes this process's id into the file, and when the
 * lock is held elsewhere it reads that id back for the message. The descriptor is the lock, so a
 * move hands it on and leaves -1 behind, and closing it lets go.
 */
#include "engine/storage/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

namespace engine {

std::optional<DataFolderLock> DataFolderLock::Take(const std::filesystem::path& folder,
                                                   std::string& problem) {
    const std::filesystem::path file = folder / kFileName;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int err = errno;
        // The caller gets a filled optional here, so this counts as success although Held() is
        // false.
        if (err == EROFS || err == EACCES || err == EPERM) return DataFolderLock(-1);
        problem = "the data folder " + folder.string() + " cannot be locked (" + file.string() + ": " +
                  std::strerror(err) + ")";
        return std::nullopt;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because pread and close can both change errno.
        const int err = errno;
        char holder[32] = {};
        const ssize_t n = ::pread(fd, holder, sizeof holder - 1, 0);
        ::close(fd);
        if (err != EWOULDBLOCK) {
            problem = "the data folder " + folder.string() + " cannot be locked: " + std::strerror(err);
            return std::nullopt;
        }
        std::string pid = n > 0 ? std::string(holder, static_cast<size_t>(n)) : std::string();
        while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
        problem = "the data folder " + folder.string() + " is in use by another Skirmish program" +
                  (pid.empty() ? std::string() : " (process " + pid + ")") +
                  "; close it first, or choose another folder with --data-dir";
        return std::nullopt;
    }
    // The holder's id, for the message another program shows; the lock does not depend on it.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied before writing: "99" over an old "12345" would otherwise leave the digits 45 behind
    // it.
    [[maybe_unused]] const bool named = ::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) ==
                                                                       static_cast<ssize_t>(pid.size());
    return DataFolderLock(fd);
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        // The lock held until now is released before the other one is taken over.
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
