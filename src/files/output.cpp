// SPDX-License-Identifier: MIT
#include "files/output.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>
#include <vector>

#include "exit/exit.h"

namespace files {

namespace {

std::string shown_name(const std::string& path) {
    return path == "-" ? "standard output" : escaped(path);
}

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string base_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool all_digits(const std::string& s) {
    return !s.empty() && s.size() <= 9 &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The descriptor a path names by its spelling: "-", /dev/stdin, /dev/stdout, /dev/stderr,
// /dev/fd/N, /proc/self/fd/N and /proc/PID/fd/N for the program's own PID. -1: none; -2: a
// descriptor that is not open.
int spelled_descriptor(const std::string& path) {
    if (path == "-" || path == "/dev/stdout") return STDOUT_FILENO;
    if (path == "/dev/stdin") return STDIN_FILENO;
    if (path == "/dev/stderr") return STDERR_FILENO;
    const std::string prefixes[] = {"/dev/fd/", "/proc/self/fd/",
                                    "/proc/" + std::to_string(::getpid()) + "/fd/"};
    for (const std::string& prefix : prefixes) {
        if (!path.starts_with(prefix)) continue;
        const std::string number = path.substr(prefix.size());
        if (!all_digits(number)) return -1;
        const int fd = std::atoi(number.c_str());
        return ::fcntl(fd, F_GETFD) == -1 ? -2 : fd;
    }
    return -1;
}

// The descriptors the program has open: those /proc lists, else the three standard streams.
std::vector<int> open_descriptors() {
    std::vector<int> fds;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        while (const dirent* e = ::readdir(dir)) {
            const std::string name = e->d_name;
            if (all_digits(name) && std::atoi(name.c_str()) != ::dirfd(dir))
                fds.push_back(std::atoi(name.c_str()));
        }
        ::closedir(dir);
    }
    if (fds.empty()) fds = {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO};
    return fds;
}

// The program's own descriptor, open for writing, whose regular file `st` is, or -1 (a pipe, a
// terminal or a device is as well opened again). The temporary files' descriptors are the
// program's too, but no name of theirs is the user's to give.
int stream_of(const struct stat& st) {
    if (!S_ISREG(st.st_mode)) return -1;
    for (const int fd : open_descriptors()) {
        struct stat own {};
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags != -1 && (flags & O_ACCMODE) != O_RDONLY && ::fstat(fd, &own) == 0 &&
            own.st_dev == st.st_dev && own.st_ino == st.st_ino)
            return fd;
    }
    return -1;
}

// Follows symbolic links from `path` to the name the file is (or would be) at: a dangling link
// leads to the name it gives. False with errno set on a fault (ELOOP for a circle).
bool follow_links(std::string path, std::string& target) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno != ENOENT) return false;
            target = path;
            return true;
        }
        if (!S_ISLNK(st.st_mode)) {
            target = path;
            return true;
        }
        std::vector<char> link(static_cast<std::size_t>(PATH_MAX) + 1);
        const ssize_t n = ::readlink(path.c_str(), link.data(), link.size() - 1);
        if (n < 0) return false;
        const std::string to(link.data(), static_cast<std::size_t>(n));
        path = to.starts_with('/') ? to : folder_of(path) + "/" + to;
    }
    errno = ELOOP;
    return false;
}

bool may(const std::string& path, int how) {
    return ::faccessat(AT_FDCWD, path.c_str(), how, AT_EACCESS) == 0;
}

// How an output is written.
struct plan {
    enum kind_t { stream, direct, replace } kind = replace;
    int fd = -1;        // stream: the descriptor
    std::string target; // replace: the name the complete file takes
};

// What `path` is and how it may be written, touching nothing; false with one line in `error`.
bool make_plan(const std::string& path, plan& p, std::string& error) {
    const std::string shown = shown_name(path);
    auto fault = [&](const std::string& why) {
        error = "cannot write " + shown + ": " + why;
        return false;
    };
    auto a_stream = [&](int fd) {
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags != -1 && (flags & O_ACCMODE) == O_RDONLY)
            return fault("descriptor " + std::to_string(fd) + " is open for reading only");
        p.kind = plan::stream;
        p.fd = fd;
        return true;
    };
    const int spelled = spelled_descriptor(path);
    if (spelled == -2) return fault("no such descriptor is open");
    if (spelled >= 0) return a_stream(spelled);

    struct stat st {};
    bool exists = ::stat(path.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) return fault(std::strerror(errno));
    if (exists) {
        const int fd = stream_of(st);
        if (fd >= 0) return a_stream(fd);
        if (S_ISDIR(st.st_mode)) return fault("it is a folder");
        if (!S_ISREG(st.st_mode)) {
            if (!may(path, W_OK)) return fault(std::strerror(errno));
            p.kind = plan::direct;
            return true;
        }
    }
    if (!follow_links(path, p.target)) return fault(std::strerror(errno));
    const std::string base = base_of(p.target);
    if (base.empty() || base == "." || base == "..") return fault("it is a folder");
    const std::string folder = folder_of(p.target);
    struct stat fs {};
    if (::stat(folder.c_str(), &fs) != 0)
        return fault(escaped(folder) + ": " + std::strerror(errno));
    if (!S_ISDIR(fs.st_mode)) return fault(escaped(folder) + " is not a folder");
    if (!may(folder, W_OK | X_OK)) return fault(escaped(folder) + ": " + std::strerror(errno));
    if (exists) {
        // Only where the user could have written the file in place.
        if (!may(p.target, W_OK)) return fault(std::strerror(errno));
        const uid_t me = ::geteuid();
        if ((fs.st_mode & S_ISVTX) && me != 0 && st.st_uid != me && fs.st_uid != me)
            return fault("it is another user's file in a sticky folder");
    } else {
        const long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
        if (base.size() > static_cast<std::size_t>(longest > 0 ? longest : NAME_MAX) ||
            p.target.size() >= PATH_MAX)
            return fault(std::strerror(ENAMETOOLONG));
    }
    p.kind = plan::replace;
    return true;
}

void close_quietly(output& out) {
    if (out.fd >= 0 && out.owns_fd) ::close(out.fd);
    out.fd = -1;
}

// The temporary files made and not yet renamed or removed, for an end that cannot wait for them
// (a second stop signal): the lock is held while one is made, renamed or removed.
std::mutex temporaries_lock;
std::vector<std::string> temporaries_made;

void forget_temporary(const std::string& temp) {
    const auto at = std::find(temporaries_made.begin(), temporaries_made.end(), temp);
    if (at != temporaries_made.end()) temporaries_made.erase(at);
}

// The mode a new file gets: what the program's umask leaves of rw-rw-rw-.
mode_t new_file_mode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// When the process `pid` started, in seconds since 1970; false when it cannot be known.
bool process_start(pid_t pid, std::time_t& started) {
    std::ifstream stat_file("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat_file, line)) return false;
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) return false;
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    // The start, in clock ticks after the boot, is the 20th field after the name.
    for (int n = 0; n < 20; ++n)
        if (!(fields >> field)) return false;
    const long long ticks = std::atoll(field.c_str());
    std::ifstream system("/proc/stat");
    for (std::string word; system >> word;)
        if (word == "btime") {
            long long boot = 0;
            if (!(system >> boot)) return false;
            started = static_cast<std::time_t>(boot + ticks / ::sysconf(_SC_CLK_TCK));
            return true;
        }
    return false;
}

// True when no process alive could have written, at `written`, a temporary file named with
// `pid`: none has that id, or the one that has it started after that.
bool maker_gone(pid_t pid, std::time_t written) {
    if (::kill(pid, 0) != 0 && errno == ESRCH) return true;
    std::time_t started = 0;
    return process_start(pid, started) && written + 1 < started;
}

// Removes, once a run for each folder, the temporary files of runs that were killed: the
// program's own name pattern, a regular file of this user, its maker gone.
void remove_left_temporaries(const std::string& folder) {
    static std::vector<std::string> done;
    if (std::find(done.begin(), done.end(), folder) != done.end()) return;
    done.push_back(folder);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const pid_t me = ::getpid();
    while (const dirent* e = ::readdir(dir)) {
        pid_t pid = 0;
        if (!temporary_name(e->d_name, &pid) || pid == me) continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        if (maker_gone(pid, st.st_mtime)) ::unlinkat(::dirfd(dir), e->d_name, 0);
    }
    ::closedir(dir);
}

// The complete file under its name, where no file of that name exists: 0 or an errno (EEXIST
// where one does). Each way is tried where the ones before it are not supported.
int place_new(const std::string& temp, const std::string& target, int first_way) {
    if (first_way <= 0) {
        if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
            return 0;
        if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
    }
    if (first_way <= 1) {
        if (::link(temp.c_str(), target.c_str()) == 0) {
            ::unlink(temp.c_str());
            return 0;
        }
        if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return errno;
    }
    // The name taken with a file of our own first, which the rename then replaces.
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    ::close(fd);
    if (::rename(temp.c_str(), target.c_str()) == 0) return 0;
    const int code = errno;
    ::unlink(target.c_str());
    return code;
}

} // namespace

int output_place_new(const std::string& temp, const std::string& target, int first_way) {
    return place_new(temp, target, first_way);
}

bool temporary_name(const std::string& base, pid_t* pid) {
    constexpr std::string_view prefix = ".brownian-";
    if (!base.starts_with(prefix)) return false;
    const std::size_t dash = base.find('-', prefix.size());
    if (dash == std::string::npos || base.size() != dash + 7) return false;
    const std::string number = base.substr(prefix.size(), dash - prefix.size());
    if (!all_digits(number)) return false;
    for (std::size_t n = dash + 1; n < base.size(); ++n)
        if (!std::isalnum(static_cast<unsigned char>(base[n]))) return false;
    if (pid) *pid = static_cast<pid_t>(std::atol(number.c_str()));
    return true;
}

bool output_check(const std::string& path, std::string& error) {
    plan p;
    return make_plan(path, p, error);
}

bool output_open(output& out, const std::string& path, std::string& error) {
    out = output{};
    out.name = shown_name(path);
    plan p;
    if (!make_plan(path, p, error)) return false;
    if (p.kind == plan::stream) {
        out.fd = p.fd;
        out.owns_fd = false;
        return true;
    }
    if (p.kind == plan::direct) {
        // Never waiting for a reader: a pipe that no process reads is a fault now.
        out.fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (out.fd < 0) {
            const int code = errno;
            struct stat st {};
            const bool fifo = ::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
            error = "cannot write " + out.name + ": " +
                    (code == ENXIO && fifo ? "no process reads this pipe" : std::strerror(code));
            return false;
        }
        struct stat st {};
        if (::fstat(out.fd, &st) != 0 || S_ISREG(st.st_mode) ||
            ::fcntl(out.fd, F_SETFL, ::fcntl(out.fd, F_GETFL) & ~O_NONBLOCK) != 0) {
            error = "cannot write " + out.name + ": it changed while it was opened";
            close_quietly(out);
            return false;
        }
        return true;
    }
    const std::string folder = folder_of(p.target);
    remove_left_temporaries(folder);
    std::string pattern = folder + "/.brownian-" + std::to_string(::getpid()) + "-XXXXXX";
    const std::lock_guard<std::mutex> hold(temporaries_lock);
    out.fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (out.fd < 0) {
        error = "cannot write " + out.name + ": " + std::strerror(errno);
        return false;
    }
    out.target = p.target;
    out.temp = pattern;
    temporaries_made.push_back(pattern);
    return true;
}

bool output_write(output& out, const void* bytes, std::size_t size) {
    if (out.error != 0 || out.fd < 0) return false;
    const char* p = static_cast<const char*>(bytes);
    std::size_t written = 0;
    while (size > 0) {
        const ssize_t n = ::write(out.fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            out.error = errno;
            out.torn = written;
            return false;
        }
        p += n;
        written += static_cast<std::size_t>(n);
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool output_finish(output& out, std::string& error, bool no_replace) {
    if (out.temp.empty()) {
        if (out.fd >= 0 && out.owns_fd && ::close(out.fd) != 0 && out.error == 0) out.error = errno;
        out.fd = -1;
        if (out.error == 0) return true;
        error = output_fault(out, out.error);
        return false;
    }
    if (out.error == 0) {
        struct stat old {};
        const bool had = ::stat(out.target.c_str(), &old) == 0;
        // A file system that cannot sync (EINVAL) has nothing to lose by it.
        if (::fsync(out.fd) != 0 && errno != EINVAL) out.error = errno;
        // The old file's owner and group where the program may give them (the group alone
        // where only that is allowed), then its mode, which a change of owner may have cut.
        if (had && ::fchown(out.fd, old.st_uid, old.st_gid) != 0)
            (void)::fchown(out.fd, static_cast<uid_t>(-1), old.st_gid);
        const mode_t mode = had ? (old.st_mode & 07777) : new_file_mode();
        if (out.error == 0 && ::fchmod(out.fd, mode) != 0) out.error = errno;
    }
    if (::close(out.fd) != 0 && out.error == 0) out.error = errno;
    out.fd = -1;
    {
        const std::lock_guard<std::mutex> hold(temporaries_lock);
        if (out.error == 0) {
            if (no_replace) {
                out.error = place_new(out.temp, out.target, 0);
            } else if (::rename(out.temp.c_str(), out.target.c_str()) != 0) {
                out.error = errno;
            }
        }
        if (out.error != 0) ::unlink(out.temp.c_str());
        forget_temporary(out.temp);
        out.temp.clear();
    }
    if (out.error == 0) return true;
    error = output_fault(out, out.error);
    return false;
}

void output_abandon(output& out) {
    close_quietly(out);
    if (out.temp.empty()) return;
    const std::lock_guard<std::mutex> hold(temporaries_lock);
    ::unlink(out.temp.c_str());
    forget_temporary(out.temp);
    out.temp.clear();
}

void output_remove_temporaries() {
    // Held until the program has ended: no file is renamed or made after this.
    temporaries_lock.lock();
    for (const std::string& temp : temporaries_made)
        ::unlink(temp.c_str());
}

std::string output_fault(const output& out, int code) {
    return "writing " + out.name + ": " + std::strerror(code);
}

void line_file_put(line_file& f, const char* line, std::size_t size) {
    if (!f.open || output_write(f.out, line, size)) return;
    // A regular file written directly (standard output sent to a file) ends with its last
    // whole line.
    struct stat st {};
    if (f.out.torn > 0 && f.out.temp.empty() && ::fstat(f.out.fd, &st) == 0 &&
        S_ISREG(st.st_mode)) {
        const off_t end = ::lseek(f.out.fd, 0, SEEK_CUR);
        const auto torn = static_cast<off_t>(f.out.torn);
        if (end >= torn && ::ftruncate(f.out.fd, end - torn) == 0)
            ::lseek(f.out.fd, end - torn, SEEK_SET);
    }
    const std::string why = output_fault(f.out, f.out.error);
    output_abandon(f.out);
    f.open = false;
    lost(why + "; the " + f.what + " ends here");
}

void line_file_close(line_file& f) {
    if (!f.open) return;
    f.open = false;
    // Nothing was recorded: a file of that name stays as it was, as a film's does.
    if (!f.recorded && !f.out.temp.empty()) {
        output_abandon(f.out);
        return;
    }
    std::string why;
    if (!output_finish(f.out, why)) lost(why);
}

namespace {

// Which regular file a path would write into: its device and inode, or the path it would be
// made at; none for a pipe, a terminal or a device.
struct identity {
    enum kind_t { none, file, name } kind = none;
    dev_t dev = 0;
    ino_t ino = 0;
    std::filesystem::path path;
};

identity identity_of(const std::string& path) {
    identity id;
    struct stat st {};
    const int fd = spelled_descriptor(path);
    const bool exists =
        fd >= 0 ? ::fstat(fd, &st) == 0 : fd == -1 && ::stat(path.c_str(), &st) == 0;
    if (exists) {
        if (S_ISREG(st.st_mode)) id = {identity::file, st.st_dev, st.st_ino, {}};
        return id;
    }
    if (fd != -1) return id;
    std::string target;
    if (!follow_links(path, target)) target = path;
    std::error_code ec;
    id.path = std::filesystem::weakly_canonical(std::filesystem::absolute(target, ec), ec);
    id.kind = ec ? identity::none : identity::name;
    return id;
}

} // namespace

bool same_file(const std::string& a, const std::string& b) {
    const identity ia = identity_of(a);
    const identity ib = identity_of(b);
    if (ia.kind != ib.kind || ia.kind == identity::none) return false;
    if (ia.kind == identity::file) return ia.dev == ib.dev && ia.ino == ib.ino;
    return ia.path == ib.path;
}

} // namespace files
