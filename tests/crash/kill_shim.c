// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into a process under test: counts the calls that change files on the disk and, when
// CRASH_KILL_AT is N, kills the process with SIGKILL just before the Nth of them, as `kill -9` at
// that instant would. CRASH_LOG names a file that gets one line per counted call ("write 126 PATH").
// Counting starts at once with CRASH_ARMED=1, else when the program calls crashshim_arm(), so that
// starting up is not counted. Writes to what is not an ordinary file (a terminal, a pipe) never count.
//
// CRASH_RECORD names a file that gets, once armed, what each of those calls did, as the power-loss
// test replays it: the bytes written and where, each file by its device and inode, each name by its
// absolute path, one line a call that succeeded:
//   W DEV:INO OFFSET HEX     bytes written          T DEV:INO LENGTH   a length set
//   S DEV:INO                a file flushed         D PATH             a folder flushed
//   C PATH DEV:INO           a file made            R FROM TO FLAGS    a rename (RENAME_* flags)
//   L FROM TO                a hard link            U PATH             a name removed
//   M TEXT                   crashshim_mark(TEXT): the program reported something done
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

static void fdPath(int fd, char* out, size_t size) {
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, out, size - 1);
    out[n > 0 ? n : 0] = '\0';
}

static int initialised;
static int armed;
static long counted;
static long killAt = -1;
static int logFd = -1;
static int recordFd = -1;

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
    const char* record = getenv("CRASH_RECORD");
    if (record && *record)
        recordFd = (int)syscall(SYS_openat, AT_FDCWD, record, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
}

// One line of the record, written whole with the system call itself (no wrapper of ours sees it).
static void recordLine(const char* line, size_t length) {
    if (recordFd < 0 || !armed)
        return;
    while (length > 0) {
        const long n = syscall(SYS_write, recordFd, line, length);
        if (n <= 0)
            return;
        line += n;
        length -= (size_t)n;
    }
}

static void recordf(const char* format, ...) {
    char line[8500];
    va_list args;
    va_start(args, format);
    const int n = vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (n > 0)
        recordLine(line, (size_t)(n < (int)sizeof line ? n : (int)sizeof line - 1));
}

void crashshim_mark(const char* text) {
    init();
    recordf("M %s\n", text);
}

// The absolute path of `name` as seen from `dir` (AT_FDCWD: the working directory).
static void absolute(int dir, const char* name, char* out, size_t size) {
    if (name[0] == '/') {
        snprintf(out, size, "%s", name);
        return;
    }
    char base[4096] = "";
    if (dir == AT_FDCWD) {
        if (!getcwd(base, sizeof base))
            base[0] = '\0';
    } else {
        char link[64];
        snprintf(link, sizeof link, "/proc/self/fd/%d", dir);
        const ssize_t n = readlink(link, base, sizeof base - 1);
        base[n > 0 ? n : 0] = '\0';
    }
    snprintf(out, size, "%s/%s", base, name);
}

static int fileId(int fd, unsigned long long* dev, unsigned long long* ino, int* regular, int* directory) {
    struct stat st;
    if (fstat(fd, &st) != 0)
        return 0;
    *dev = (unsigned long long)st.st_dev;
    *ino = (unsigned long long)st.st_ino;
    *regular = S_ISREG(st.st_mode);
    *directory = S_ISDIR(st.st_mode);
    return 1;
}

// Bytes written to an ordinary file at `at`, as hex.
static void recordWrite(int fd, const void* data, long long n, long long at) {
    if (recordFd < 0 || !armed || n <= 0 || fd == recordFd || fd == logFd)
        return;
    unsigned long long dev, ino;
    int regular, directory;
    if (!fileId(fd, &dev, &ino, &regular, &directory) || !regular)
        return;
    static const char digits[] = "0123456789abcdef";
    const size_t length = 64 + 2 * (size_t)n;
    char* line = malloc(length);
    if (!line)
        return;
    int used = snprintf(line, length, "W %llu:%llu %lld ", dev, ino, at);
    const unsigned char* bytes = data;
    for (long long i = 0; i < n; ++i) {
        line[used++] = digits[bytes[i] >> 4];
        line[used++] = digits[bytes[i] & 15];
    }
    line[used++] = '\n';
    recordLine(line, (size_t)used);
    free(line);
}

static void recordFileStep(char kind, int fd, long long value) {
    if (recordFd < 0 || !armed)
        return;
    unsigned long long dev, ino;
    int regular, directory;
    if (!fileId(fd, &dev, &ino, &regular, &directory))
        return;
    if (kind == 'S' && directory) {
        char path[4096];
        fdPath(fd, path, sizeof path);
        recordf("D %s\n", path);
    } else if (regular && kind == 'S') {
        recordf("S %llu:%llu\n", dev, ino);
    } else if (regular) {
        recordf("T %llu:%llu %lld\n", dev, ino, value);
    }
}

static void recordMade(int dir, const char* name, int fd) {
    if (recordFd < 0 || !armed || fd < 0)
        return;
    unsigned long long dev, ino;
    int regular, directory;
    char path[4200];
    absolute(dir, name, path, sizeof path);
    if (fileId(fd, &dev, &ino, &regular, &directory) && regular)
        recordf("C %s %llu:%llu\n", path, dev, ino);
}

static void recordNames(char kind, int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    if (recordFd < 0 || !armed)
        return;
    char a[4200];
    char b[4200];
    absolute(fromDir, from, a, sizeof a);
    if (kind == 'U') {
        recordf("U %s\n", a);
        return;
    }
    absolute(toDir, to, b, sizeof b);
    if (kind == 'R')
        recordf("R %s %s %u\n", a, b, flags);
    else
        recordf("L %s %s\n", a, b);
}

void crashshim_arm(void) {
    init();
    armed = 1;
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
    const ssize_t done = NEXT(write)(fd, buf, n);
    if (done > 0)
        recordWrite(fd, buf, done, (long long)lseek(fd, 0, SEEK_CUR) - done);
    return done;
}
ssize_t pwrite(int fd, const void* buf, size_t n, off_t at) {
    fdStep("write", fd, (long long)n);
    const ssize_t done = NEXT(pwrite)(fd, buf, n, at);
    recordWrite(fd, buf, done, (long long)at);
    return done;
}
ssize_t pwrite64(int fd, const void* buf, size_t n, off64_t at) {
    fdStep("write", fd, (long long)n);
    const ssize_t done = NEXT(pwrite64)(fd, buf, n, at);
    recordWrite(fd, buf, done, (long long)at);
    return done;
}
ssize_t writev(int fd, const struct iovec* v, int count) {
    long long n = 0;
    for (int i = 0; i < count; ++i) n += (long long)v[i].iov_len;
    fdStep("write", fd, n);
    const off_t at = lseek(fd, 0, SEEK_CUR);
    const ssize_t done = NEXT(writev)(fd, v, count);
    long long left = done;
    long long offset = (long long)at;
    for (int i = 0; i < count && left > 0; ++i) {
        const long long part = (long long)v[i].iov_len < left ? (long long)v[i].iov_len : left;
        recordWrite(fd, v[i].iov_base, part, offset);
        offset += part;
        left -= part;
    }
    return done;
}
int ftruncate(int fd, off_t length) {
    fdStep("truncate", fd, (long long)length);
    const int r = NEXT(ftruncate)(fd, length);
    if (r == 0)
        recordFileStep('T', fd, (long long)length);
    return r;
}
int ftruncate64(int fd, off64_t length) {
    fdStep("truncate", fd, (long long)length);
    const int r = NEXT(ftruncate64)(fd, length);
    if (r == 0)
        recordFileStep('T', fd, (long long)length);
    return r;
}
int fsync(int fd) {
    step("fsync", 0, "");
    const int r = NEXT(fsync)(fd);
    if (r == 0)
        recordFileStep('S', fd, 0);
    return r;
}
int fdatasync(int fd) {
    step("fsync", 0, "");
    const int r = NEXT(fdatasync)(fd);
    if (r == 0)
        recordFileStep('S', fd, 0);
    return r;
}
int rename(const char* from, const char* to) {
    step("rename", 0, to);
    const int r = NEXT(rename)(from, to);
    if (r == 0)
        recordNames('R', AT_FDCWD, from, AT_FDCWD, to, 0);
    return r;
}
int renameat(int a, const char* from, int b, const char* to) {
    step("rename", 0, to);
    const int r = NEXT(renameat)(a, from, b, to);
    if (r == 0)
        recordNames('R', a, from, b, to, 0);
    return r;
}
int renameat2(int a, const char* from, int b, const char* to, unsigned flags) {
    step("rename", 0, to);
    const int r = NEXT(renameat2)(a, from, b, to, flags);
    if (r == 0)
        recordNames('R', a, from, b, to, flags);
    return r;
}
int link(const char* from, const char* to) {
    step("link", 0, to);
    const int r = NEXT(link)(from, to);
    if (r == 0)
        recordNames('L', AT_FDCWD, from, AT_FDCWD, to, 0);
    return r;
}
int linkat(int a, const char* from, int b, const char* to, int flags) {
    step("link", 0, to);
    const int r = NEXT(linkat)(a, from, b, to, flags);
    if (r == 0)
        recordNames('L', a, from, b, to, 0);
    return r;
}
int unlink(const char* path) {
    step("unlink", 0, path);
    const int r = NEXT(unlink)(path);
    if (r == 0)
        recordNames('U', AT_FDCWD, path, AT_FDCWD, "", 0);
    return r;
}
int unlinkat(int dir, const char* path, int flags) {
    step("unlink", 0, path);
    const int r = NEXT(unlinkat)(dir, path, flags);
    if (r == 0 && !(flags & AT_REMOVEDIR))
        recordNames('U', dir, path, dir, "", 0);
    return r;
}
int mkostemp(char* name, int flags) {
    step("create", 0, name);
    const int fd = NEXT(mkostemp)(name, flags);
    recordMade(AT_FDCWD, name, fd);
    return fd;
}
int mkstemp(char* name) {
    step("create", 0, name);
    const int fd = NEXT(mkstemp)(name);
    recordMade(AT_FDCWD, name, fd);
    return fd;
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

// Whether `path` names something now (before an open that may make it).
static int there(int dir, const char* path) {
    struct stat st;
    return fstatat(dir, path, &st, AT_SYMLINK_NOFOLLOW) == 0;
}
// What an open did to the disk: a file made, or emptied.
static void recordOpen(int dir, const char* path, int flags, int existed, int fd) {
    if (fd < 0)
        return;
    if ((flags & O_CREAT) && !existed)
        recordMade(dir, path, fd);
    else if (flags & O_TRUNC)
        recordFileStep('T', fd, 0);
}

int open(const char* path, int flags, ...) {
    OPEN_MODE(flags, mode)
    if (changes(flags))
        step("open", 0, path);
    const int existed = (flags & O_CREAT) && there(AT_FDCWD, path);
    const int fd = NEXT(open)(path, flags, mode);
    recordOpen(AT_FDCWD, path, flags, existed, fd);
    return fd;
}
int open64(const char* path, int flags, ...) {
    OPEN_MODE(flags, mode)
    if (changes(flags))
        step("open", 0, path);
    const int existed = (flags & O_CREAT) && there(AT_FDCWD, path);
    const int fd = NEXT(open64)(path, flags, mode);
    recordOpen(AT_FDCWD, path, flags, existed, fd);
    return fd;
}
int openat(int dir, const char* path, int flags, ...) {
    OPEN_MODE(flags, mode)
    if (changes(flags))
        step("open", 0, path);
    const int existed = (flags & O_CREAT) && there(dir, path);
    const int fd = NEXT(openat)(dir, path, flags, mode);
    recordOpen(dir, path, flags, existed, fd);
    return fd;
}
int openat64(int dir, const char* path, int flags, ...) {
    OPEN_MODE(flags, mode)
    if (changes(flags))
        step("open", 0, path);
    const int existed = (flags & O_CREAT) && there(dir, path);
    const int fd = NEXT(openat64)(dir, path, flags, mode);
    recordOpen(dir, path, flags, existed, fd);
    return fd;
}
