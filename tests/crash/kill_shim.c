// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into a process under test: counts the calls that change files on the disk and, when
// CRASH_KILL_AT is N, kills the process with SIGKILL just before the Nth of them, as `kill -9` at
// that instant would. CRASH_LOG names a file that gets one line per counted call ("write 126 PATH").
// Counting starts at once with CRASH_ARMED=1, else when the program calls crashshim_arm(), so that
// starting up is not counted. Writes to what is not an ordinary file (a terminal, a pipe) never count.
#undef _FORTIFY_SOURCE
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

static int initialised;
static int armed;
static long counted;
static long killAt = -1;
static int logFd = -1;

static void init(void) {
    if (initialised)
        return;
    initialised = 1;
    const char* at = getenv("CRASH_KILL_AT");
    if (at && *at)
        killAt = atol(at);
    const char* a = getenv("CRASH_ARMED");
    armed = a && strcmp(a, "1") == 0;
    const char* log = getenv("CRASH_LOG");
    if (log && *log)
        logFd = (int)syscall(SYS_openat, AT_FDCWD, log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
}

void crashshim_arm(void) {
    init();
    armed = 1;
}

static void fdPath(int fd, char* out, size_t size) {
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, out, size - 1);
    out[n > 0 ? n : 0] = '\0';
}

static void step(const char* what, long long bytes, const char* path) {
    init();
    if (!armed)
        return;
    ++counted;
    if (logFd >= 0) {
        char line[4200];
        const int n = snprintf(line, sizeof line, "%s %lld %s\n", what, bytes, path ? path : "");
        if (n > 0)
            syscall(SYS_write, logFd, line, (size_t)(n < (int)sizeof line ? n : (int)sizeof line - 1));
    }
    if (counted == killAt)
        syscall(SYS_kill, getpid(), SIGKILL);
}

static int ordinary(int fd) {
    struct stat st;
    return fd != logFd && fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

static void fdStep(const char* what, int fd, long long bytes) {
    init();
    if (!armed || !ordinary(fd))
        return;
    char path[4096];
    fdPath(fd, path, sizeof path);
    step(what, bytes, path);
}

// The C library's own function of that name (through a pointer, as ISO C converts no object pointer
// to a function pointer).
#define NEXT(name) (*(__typeof__(&name)*)&(void*){dlsym(RTLD_NEXT, #name)})

ssize_t write(int fd, const void* buf, size_t n) {
    fdStep("write", fd, (long long)n);
    return NEXT(write)(fd, buf, n);
}
ssize_t pwrite(int fd, const void* buf, size_t n, off_t at) {
    fdStep("write", fd, (long long)n);
    return NEXT(pwrite)(fd, buf, n, at);
}
ssize_t pwrite64(int fd, const void* buf, size_t n, off64_t at) {
    fdStep("write", fd, (long long)n);
    return NEXT(pwrite64)(fd, buf, n, at);
}
ssize_t writev(int fd, const struct iovec* v, int count) {
    long long n = 0;
    for (int i = 0; i < count; ++i) n += (long long)v[i].iov_len;
    fdStep("write", fd, n);
    return NEXT(writev)(fd, v, count);
}
int ftruncate(int fd, off_t length) {
    fdStep("truncate", fd, (long long)length);
    return NEXT(ftruncate)(fd, length);
}
int ftruncate64(int fd, off64_t length) {
    fdStep("truncate", fd, (long long)length);
    return NEXT(ftruncate64)(fd, length);
}
int fsync(int fd) {
    step("fsync", 0, "");
    return NEXT(fsync)(fd);
}
int fdatasync(int fd) {
    step("fsync", 0, "");
    return NEXT(fdatasync)(fd);
}
int rename(const char* from, const char* to) {
    step("rename", 0, to);
    return NEXT(rename)(from, to);
}
int renameat(int a, const char* from, int b, const char* to) {
    step("rename", 0, to);
    return NEXT(renameat)(a, from, b, to);
}
int renameat2(int a, const char* from, int b, const char* to, unsigned flags) {
    step("rename", 0, to);
    return NEXT(renameat2)(a, from, b, to, flags);
}
int link(const char* from, const char* to) {
    step("link", 0, to);
    return NEXT(link)(from, to);
}
int linkat(int a, const char* from, int b, const char* to, int flags) {
    step("link", 0, to);
    return NEXT(linkat)(a, from, b, to, flags);
}
int unlink(const char* path) {
    step("unlink", 0, path);
    return NEXT(unlink)(path);
}
int unlinkat(int dir, const char* path, int flags) {
    step("unlink", 0, path);
    return NEXT(unlinkat)(dir, path, flags);
}
int mkostemp(char* name, int flags) {
    step("create", 0, name);
    return NEXT(mkostemp)(name, flags);
}
int mkstemp(char* name) {
    step("create", 0, name);
    return NEXT(mkstemp)(name);
}

// Opening only counts when it makes or empties a file.
static int changes(int flags) {
    return (flags & (O_CREAT | O_TRUNC)) != 0;
}
#define OPEN_MODE(flags, mode)               \
    mode_t mode = 0;                         \
    if ((flags) & (O_CREAT | __O_TMPFILE)) { \
        va_list args;                        \
        va_start(args, flags);               \
        mode = (mode_t)va_arg(args, int);    \
        va_end(args);                        \
    }

int open(const char* path, int flags, ...) {
    OPEN_MODE(flags, mode)
    if (changes(flags))
        step("open", 0, path);
    return NEXT(open)(path, flags, mode);
}
int open64(const char* path, int flags, ...) {
    OPEN_MODE(flags, mode)
    if (changes(flags))
        step("open", 0, path);
    return NEXT(open64)(path, flags, mode);
}
int openat(int dir, const char* path, int flags, ...) {
    OPEN_MODE(flags, mode)
    if (changes(flags))
        step("open", 0, path);
    return NEXT(openat)(dir, path, flags, mode);
}
int openat64(int dir, const char* path, int flags, ...) {
    OPEN_MODE(flags, mode)
    if (changes(flags))
        step("open", 0, path);
    return NEXT(openat64)(dir, path, flags, mode);
}
