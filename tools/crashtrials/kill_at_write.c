// Preloaded into a Skirmish run by tools/crashtrials/trials.py: counts the writes made to the
// profile store files ("profile.db", its -wal) and, when asked, kills the process with SIGKILL just
// before the Nth one, as a crash between two writes would. With SKIRMISH_TRACE_WRITES set, every
// counted write prints a line "write N" on standard error, so a trace shows where a run's writes
// fall among its log lines.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

static long g_count = 0;

static int IsStoreFile(int fd) {
    char link[64], target[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0) return 0;
    target[n] = 0;
    const char* base = strrchr(target, '/');
    base = base ? base + 1 : target;
    return strcmp(base, "profile.db") == 0 || strcmp(base, "profile.db-wal") == 0;
}

static void Count(int fd) {
    if (!IsStoreFile(fd)) return;
    ++g_count;
    if (getenv("SKIRMISH_TRACE_WRITES")) {
        char line[64];
        const int len = snprintf(line, sizeof line, "write %ld\n", g_count);
        syscall(SYS_write, 2, line, (size_t)len);
    }
    const char* at = getenv("SKIRMISH_KILL_AT_WRITE");
    if (at && atol(at) == g_count) raise(SIGKILL);
}

#define FORWARD(name, ret, params, args)                                  \
    ret name params {                                                     \
        static ret(*real) params = NULL;                                  \
        if (!real) real = (ret(*) params)dlsym(RTLD_NEXT, #name);         \
        Count(fd);                                                        \
        return real args;                                                 \
    }

FORWARD(write, ssize_t, (int fd, const void* buf, size_t n), (fd, buf, n))
FORWARD(pwrite, ssize_t, (int fd, const void* buf, size_t n, off_t off), (fd, buf, n, off))
FORWARD(pwrite64, ssize_t, (int fd, const void* buf, size_t n, off64_t off), (fd, buf, n, off))
FORWARD(writev, ssize_t, (int fd, const struct iovec* v, int n), (fd, v, n))

__attribute__((destructor)) static void Report(void) {
    const char* file = getenv("SKIRMISH_WRITE_COUNT_FILE");
    if (!file) return;
    FILE* f = fopen(file, "w");
    if (!f) return;
    fprintf(f, "%ld\n", g_count);
    fclose(f);
}
