/*
 * Sits between SQLite and the file system that was the default at install time, forwarding calls
 * to it and stepping in only at writes. Open builds a wrapper around each real file, the functions
 * in kMethods unwrap it again, and Write consults the shared State before passing data on. Install
 * has to run first, as it fills in the real file system the others rely on; Arm then starts a
 * fresh count, which Writes reads.
 */
#pragma once

#include <signal.h>

#include <cstring>

#include <sqlite3.h>

// A SQLite file system for tests that counts the writes every store makes and, once armed, kills
// the process at a chosen write (as a crash would, between two writes) or makes that write and
// every later one fail as a full disk does. Install it before the store opens (it becomes the
// default file system of the process); a test forks a child for each trial.
namespace faultvfs {

struct State {
    sqlite3_vfs* real = nullptr;
    sqlite3_vfs vfs{};
    bool armed = false;
    long writes = 0;
    long killAt = 0;  // 0: never
    long failAt = 0;  // 0: never
};

// A static local in an inline function is one object for the whole process, whichever source files
// include this header. SQLite keeps a pointer to the vfs inside it, so it has to outlive the use
// of SQLite.
inline State& Get() {
    static State state;
    return state;
}

// base has to stay first, because SQLite handles a File through a sqlite3_file pointer and Real
// casts that back. The storage for the real file follows directly after this struct in the same
// block.
struct File {
    sqlite3_file base;
    sqlite3_file* real;
};

inline sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

inline int Close(sqlite3_file* f) {
    int rc = Real(f)->pMethods ? Real(f)->pMethods->xClose(Real(f)) : SQLITE_OK;
    return rc;
}
inline int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), buffer, amount, offset);
}
// The count runs across the files opened here, not per file. With Arm(3, 0) writes 1 and 2 are
// passed on and the process dies before the third is; with Arm(0, 3) the third and later ones
// return SQLITE_FULL with nothing written. While disarmed, writes pass through uncounted.
inline int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    State& s = Get();
    if (s.armed) {
        ++s.writes;
        if (s.killAt > 0 && s.writes == s.killAt) raise(SIGKILL);
        if (s.failAt > 0 && s.writes >= s.failAt) return SQLITE_FULL;
    }
    return Real(f)->pMethods->xWrite(Real(f), buffer, amount, offset);
}
inline int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
inline int Sync(sqlite3_file* f, int flags) {
    return Real(f)->pMethods->xSync(Real(f), flags);
}
inline int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
inline int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
inline int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
inline int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
inline int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
inline int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
inline int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
inline int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
inline int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
inline void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
inline int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}

// Version 2 includes the shared-memory methods that write-ahead logging uses, but not the two
// memory-mapping ones, so the last two entries stay null.
inline const sqlite3_io_methods kMethods = {2,
                                            Close,
                                            Read,
                                            Write,
                                            Truncate,
                                            Sync,
                                            FileSize,
                                            Lock,
                                            Unlock,
                                            CheckReservedLock,
                                            FileControl,
                                            SectorSize,
                                            DeviceCharacteristics,
                                            ShmMap,
                                            ShmLock,
                                            ShmBarrier,
                                            ShmUnmap,
                                            nullptr,
                                            nullptr};

inline int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    State& s = Get();
    auto* wrapper = reinterpret_cast<File*>(file);
    // SQLite allocates szOsFile bytes for each file, which Install sets to the wrapper plus the
    // real size, so the real file fits right behind the wrapper.
    wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
    // Zeroing leaves pMethods null if the real open fails before setting it; the check below reads
    // it either way.
    std::memset(wrapper->real, 0, static_cast<size_t>(s.real->szOsFile));
    const int rc = s.real->xOpen(s.real, name, wrapper->real, flags, outFlags);
    // SQLite calls xClose only when pMethods is set, so a failed open leaves it null.
    file->pMethods = wrapper->real->pMethods ? &kMethods : nullptr;
    (void)vfs;
    return rc;
}

// Installs the file system as the process default (once) and disarms it.
inline void Install() {
    State& s = Get();
    s.armed = false;
    s.writes = s.killAt = s.failAt = 0;
    // A second pass would find this file system as the default and make it its own real one, so
    // its calls would recurse without end.
    if (s.real) return;
    s.real = sqlite3_vfs_find(nullptr);
    // Starting from a copy keeps the real values in the fields not replaced below, such as the
    // path length limit.
    s.vfs = *s.real;
    s.vfs.iVersion = 2;
    s.vfs.szOsFile = static_cast<int>(sizeof(File)) + s.real->szOsFile;
    s.vfs.zName = "skirmish-fault";
    s.vfs.pAppData = nullptr;
    s.vfs.xOpen = Open;
    // These callbacks are plain C function pointers and cannot capture, so they reach the real
    // file system through Get().
    s.vfs.xDelete = [](sqlite3_vfs*, const char* n, int sync) {
        return Get().real->xDelete(Get().real, n, sync);
    };
    s.vfs.xAccess = [](sqlite3_vfs*, const char* n, int flags, int* out) {
        return Get().real->xAccess(Get().real, n, flags, out);
    };
    s.vfs.xFullPathname = [](sqlite3_vfs*, const char* n, int size, char* out) {
        return Get().real->xFullPathname(Get().real, n, size, out);
    };
    s.vfs.xDlOpen = [](sqlite3_vfs*, const char* n) { return Get().real->xDlOpen(Get().real, n); };
    s.vfs.xDlError = [](sqlite3_vfs*, int size, char* out) { Get().real->xDlError(Get().real, size, out); };
    s.vfs.xDlSym = [](sqlite3_vfs*, void* h, const char* n) { return Get().real->xDlSym(Get().real, h, n); };
    s.vfs.xDlClose = [](sqlite3_vfs*, void* h) { Get().real->xDlClose(Get().real, h); };
    s.vfs.xRandomness = [](sqlite3_vfs*, int n, char* out) {
        return Get().real->xRandomness(Get().real, n, out);
    };
    s.vfs.xSleep = [](sqlite3_vfs*, int us) { return Get().real->xSleep(Get().real, us); };
    s.vfs.xCurrentTime = [](sqlite3_vfs*, double* out) { return Get().real->xCurrentTime(Get().real, out); };
    s.vfs.xGetLastError = [](sqlite3_vfs*, int n, char* out) {
        return Get().real->xGetLastError(Get().real, n, out);
    };
    s.vfs.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* out) {
        return Get().real->xCurrentTimeInt64(Get().real, out);
    };
    sqlite3_vfs_register(&s.vfs, 1);
}

// From now on count the writes; kill at write `killAt`, or fail from write `failAt` on (0: not).
inline void Arm(long killAt, long failAt) {
    State& s = Get();
    s.writes = 0;
    s.killAt = killAt;
    s.failAt = failAt;
    s.armed = true;
}

// A forked child counts in its own copy of State, so the parent does not see the child's writes
// here.
inline long Writes() {
    return Get().writes;
}

}  // namespace faultvfs
