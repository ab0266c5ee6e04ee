#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The persistent key-value store of the player's settings and profile: 32-bit ints, 32-bit
// floats and text by key.
//
// Guarantees:
// - Every Set / Delete is committed to SQLite (WAL, synchronous=NORMAL) before it returns, so a
//   value survives the process being killed right after. A power cut may lose the last few
//   commits but never tears the file.
// - Reads never touch the disk: they come from an in-memory copy loaded once by Open.
// - A value stored under another type reads as the caller's default; setting a key with another
//   type replaces both value and type.
// - A file that is not a database or fails the integrity check is renamed to
//   "<file>.corrupt-YYYYMMDD-HHMMSS" (with its -wal / -shm), the move is logged and the store
//   starts empty (MovedAsideTo() says where it went). Nothing is ever deleted or overwritten.
// - A file this process may not read, or a symbolic link in its place (never followed), is left
//   where it is: the store starts empty in memory and RefusedReason() says why, so that the app
//   can stop instead of playing on a new profile.
// - A file or folder that may only be read opens read-only (IsReadOnly()): reads see the stored
//   profile, changes live in memory for this run and nothing is written.
// - A failed write (disk full) does not throw: it is logged, the new value stays in memory for
//   this run and Save() tries again. If no database can be opened at all the store keeps values
//   in memory only (IsPersistent() is false) and says so in the log.
//
// - Changes made while a Group is open reach the disk together in one transaction when the
//   group commits: after a kill or a failed write the file holds all of them or none.
//
// One main thread uses it; open one store per file.
class SettingsStore {
public:
    // Gathers the changes of one player action (a purchase, a payment, a restore) into one commit.
    // Reads inside the group see the new values. Commit() writes them; a group left without
    // Commit() (an exception, an early return) puts the values back as they were before it, and
    // so does a commit that fails to write. Groups opened while another is open join it: the
    // outermost one writes or rolls back all.
    class Group {
    public:
        explicit Group(SettingsStore& store);
        ~Group();
        Group(const Group&) = delete;
        Group& operator=(const Group&) = delete;
        // True when the changes are on disk (or, inside an outer group, handed to it). On a failed
        // write the group's changes are undone in memory too, so memory and disk agree on the
        // state before it. A read-only or memory-only store, which can never write, keeps them
        // for this run and returns false.
        bool Commit();

    private:
        SettingsStore* store_;
        bool done_ = false;
    };

    // Creates missing folders and the file. Never returns null and never throws for a bad file.
    static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& file);
    // Reads what `file` holds on disk now, beside the store that writes it: read-only, never
    // created, moved or changed. A file that cannot be read gives an empty store with
    // RefusedReason() set.
    static std::unique_ptr<SettingsStore> OpenForReading(const std::filesystem::path& file);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    enum class ValueType { None, Int, Float, String };
    // The type of the value stored under `key`; None when there is none.
    ValueType TypeOf(std::string_view key) const;
    bool HasKey(std::string_view key) const;
    // Every key holding a value, in sorted order.
    std::vector<std::string> Keys() const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Every change is already committed, so this only retries writes that failed earlier.
    // Returns true when everything in memory is on disk.
    bool Save();

    // True when changes reach the disk (a database is open and may be written).
    bool IsPersistent() const;
    bool IsReadOnly() const;
    // Why the store opened read-only ("its folder is read-only", ...); empty when it did not.
    const std::string& ReadOnlyReason() const;
    // Why an existing file was left unopened (permission, a symbolic link); empty when it was not.
    const std::string& RefusedReason() const;
    // Changes made in memory that have not reached the disk yet (0 in the normal case).
    std::size_t UnsavedCount() const;
    const std::filesystem::path& Path() const;
    // Where an unusable file found at Open was moved; empty when there was none.
    const std::filesystem::path& MovedAsideTo() const;

    // The store the app opened, for game code. Current() throws std::logic_error when none is
    // set. A store that is destroyed while current clears it, and so does Instances::ResetAll.
    static SettingsStore& Current();
    static void SetCurrent(SettingsStore* store);
    static bool HasCurrent();

private:
    struct Impl;
    explicit SettingsStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
