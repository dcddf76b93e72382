// SPDX-License-Identifier: MIT
#include "files/output.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string_view>
#include <system_error>
#include <vector>

#include "exit/exit.h"
#include "files/frames.h"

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

// The folder above `at`, a path of no symbolic links ("." the current folder).
std::string parent_of(const std::string& at) {
    if (at == "/") return at;
    if (at == "." || at == ".." || at.ends_with("/..")) return at == "." ? ".." : at + "/..";
    return folder_of(at);
}

// The kernel's rule for protected symbolic links, kept whatever fs.protected_symlinks says: a
// link that lies in a sticky folder everyone may write in is followed only when its owner is the
// user or the folder's owner. Walks `path` as the kernel does, link by link; false with the
// offending link in `link` (a link of /proc leads to an open file, not along a path: the walk
// stops there).
bool links_allowed(const std::string& path, std::string& link) {
    std::vector<std::string> rest; // the components still to walk, the next one last
    auto push = [&](const std::string& p) {
        std::vector<std::string> parts;
        for (std::size_t at = 0; at <= p.size();) {
            const std::size_t slash = std::min(p.find('/', at), p.size());
            if (slash > at) parts.push_back(p.substr(at, slash - at));
            at = slash + 1;
        }
        rest.insert(rest.end(), parts.rbegin(), parts.rend());
    };
    std::string at = path.starts_with('/') ? "/" : ".";
    push(path);
    const uid_t me = ::geteuid();
    for (int hops = 0; !rest.empty();) {
        const std::string c = rest.back();
        rest.pop_back();
        if (c == ".") continue;
        if (c == "..") {
            at = parent_of(at);
            continue;
        }
        const std::string next = at == "." ? c : at == "/" ? "/" + c : at + "/" + c;
        struct stat st {};
        if (::lstat(next.c_str(), &st) != 0) return true; // nothing further to follow
        if (!S_ISLNK(st.st_mode)) {
            at = next;
            continue;
        }
        struct stat fs {};
        if (::stat(at.c_str(), &fs) != 0) return true;
        if ((fs.st_mode & S_ISVTX) && (fs.st_mode & S_IWOTH) && st.st_uid != me &&
            st.st_uid != fs.st_uid) {
            link = next;
            return false;
        }
        struct statfs kind {};
        if (++hops > 40 || (::statfs(at.c_str(), &kind) == 0 && kind.f_type == PROC_SUPER_MAGIC))
            return true;
        std::vector<char> to(static_cast<std::size_t>(PATH_MAX) + 1);
        const ssize_t n = ::readlink(next.c_str(), to.data(), to.size() - 1);
        if (n <= 0) return true;
        const std::string target(to.data(), static_cast<std::size_t>(n));
        if (target.starts_with('/')) at = "/";
        push(target);
    }
    return true;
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
    std::string link;
    if (!links_allowed(path, link))
        return fault(link == path ? std::string("it is another user's link in a sticky folder")
                                  : escaped(link) + " is another user's link in a sticky folder");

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
    if (out.folder >= 0) ::close(out.folder);
    out.folder = -1;
}

// Whether outputs may be files of no name (output_unnamed_temporaries).
bool use_unnamed = true;

// A second stop signal came: a write interrupted is not tried again (output_interrupt).
std::atomic<bool> interrupted{false};

// The mark of the program's temporary files, an extended attribute of the user's namespace.
constexpr char mark_name[] = "user.brownian";
constexpr char mark_value[] = "temporary";
constexpr std::size_t mark_size = sizeof mark_value - 1;

// Where a file system keeps no extended attributes, the first bytes of the files the program
// writes mark its temporary files instead: a film, a picture, the statistics and the trace, a
// plot, a recording of keys.
constexpr std::string_view first_bytes[] = {"GIF89a", "\x89PNG\r\n\x1a\n", "run,frame,",
                                            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg",
                                            "# brownian: "};

// The temporary files named and not yet renamed or removed, each in its folder, for an end that
// cannot wait for them (a second stop signal): the lock is held while one is made, renamed or
// removed.
struct named_temporary {
    int folder;
    std::string name;
};
std::mutex temporaries_lock;
std::vector<named_temporary> temporaries_made;

void forget_temporary(int folder, const std::string& name) {
    const auto at = std::find_if(
        temporaries_made.begin(), temporaries_made.end(),
        [&](const named_temporary& t) { return t.folder == folder && t.name == name; });
    if (at != temporaries_made.end()) temporaries_made.erase(at);
}

// The output's temporary name no longer the program's to remove; with `remove`, removed first.
// Under temporaries_lock.
void drop_temporary(output& out, bool remove) {
    if (out.temp.empty()) return;
    if (remove) ::unlinkat(out.folder, out.temp.c_str(), 0);
    forget_temporary(out.folder, out.temp);
    out.temp.clear();
}

// The mode a new file gets: what the program's umask leaves of rw-rw-rw-.
mode_t new_file_mode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The lock a live run holds on its temporary file for as long as the file is open: a write lock
// of the whole file, owned by the open file description, so that no other open of the file,
// by any process of any PID namespace, can take it. With `wait`, until it is free (another
// run's clean-up holds it for a moment).
bool lock_file(int fd, bool wait) {
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    while (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &whole) != 0)
        if (errno != EINTR) return false;
    return true;
}

// Six letters or digits of chance.
std::string six_characters() {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char r[6] = {};
    if (::getrandom(r, sizeof r, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof r)) {
        static std::uint64_t state = static_cast<std::uint64_t>(::getpid()) ^
                                     static_cast<std::uint64_t>(std::time(nullptr)) << 20;
        for (unsigned char& c : r) {
            state = state * 6364136223846793005u + 1442695040888963407u;
            c = static_cast<unsigned char>(state >> 56);
        }
    }
    std::string s;
    for (const unsigned char c : r)
        s += alphabet[c % (sizeof alphabet - 1)];
    return s;
}

std::string temporary_of_mine() {
    return ".brownian-" + std::to_string(::getpid()) + "-" + six_characters();
}

// A file of no name in the folder; -1 with errno where the file system makes none (EOPNOTSUPP,
// EISDIR, EINVAL) or a name could not be given to it later (no /proc).
int make_unnamed(int folder) {
    if (::access("/proc/self/fd", X_OK) != 0) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return ::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
}

// Gives the file of no name `fd` the name `name` in `folder`; 0 or an errno (EEXIST where a
// file has that name).
int link_unnamed(int fd, int folder, const std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
    return errno;
}

// A temporary file of the program's name in the folder, made anew; -1 with errno.
int make_named(int folder, std::string& name) {
    for (int tries = 0; tries < 100; ++tries) {
        name = temporary_of_mine();
        const int fd = ::openat(folder, name.c_str(),
                                O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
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

// True when no process alive in this run's view could have written, at `written`, a temporary
// file named with `pid`: none has that id, or the one that has it started after that. (A run
// of another PID namespace is seen by its lock, not by its id.)
bool maker_gone(pid_t pid, std::time_t written) {
    if (::kill(pid, 0) != 0 && errno == ESRCH) return true;
    std::time_t started = 0;
    return process_start(pid, started) && written + 1 < started;
}

// Whether the open file `fd` bears the program's mark: its extended attribute or, where the file
// system keeps none, its first bytes.
bool marked(int fd) {
    char value[sizeof mark_value] = {};
    const ssize_t n = ::fgetxattr(fd, mark_name, value, sizeof value);
    if (n >= 0)
        return static_cast<std::size_t>(n) == mark_size &&
               std::memcmp(value, mark_value, mark_size) == 0;
    if (errno != ENOTSUP && errno != EOPNOTSUPP) return false;
    char head[64] = {};
    const ssize_t got = ::pread(fd, head, sizeof head, 0);
    if (got <= 0) return false;
    const std::string_view start(head, static_cast<std::size_t>(got));
    return std::any_of(std::begin(first_bytes), std::end(first_bytes),
                       [&](std::string_view b) { return start.starts_with(b); });
}

// The complete file under its name, where no file of that name exists: 0 or an errno (EEXIST
// where one does). Each way is tried where the ones before it are not supported.
int place_new(int folder, const std::string& temp, const std::string& target, int first_way) {
    if (first_way <= 0) {
        if (::renameat2(folder, temp.c_str(), folder, target.c_str(), RENAME_NOREPLACE) == 0)
            return 0;
        if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
    }
    if (first_way <= 1) {
        if (::linkat(folder, temp.c_str(), folder, target.c_str(), 0) == 0) {
            ::unlinkat(folder, temp.c_str(), 0);
            return 0;
        }
        if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return errno;
    }
    // The name taken with a file of our own first, which the rename then replaces.
    const int fd = ::openat(folder, target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    ::close(fd);
    if (::renameat(folder, temp.c_str(), folder, target.c_str()) == 0) return 0;
    const int code = errno;
    ::unlinkat(folder, target.c_str(), 0);
    return code;
}

// The complete file in its name's place, replacing a file there unless `no_replace`: 0 or an
// errno. A file of no name is given its name at once where no file has it, else a temporary
// name of the program's first, which is then renamed over the name. Under temporaries_lock.
int place(output& out, const std::string& base, bool no_replace) {
    if (!out.temp.empty()) {
        if (no_replace) return place_new(out.folder, out.temp, base, 0);
        return ::renameat(out.folder, out.temp.c_str(), out.folder, base.c_str()) == 0 ? 0 : errno;
    }
    const int first = link_unnamed(out.fd, out.folder, base);
    if (first != EEXIST || no_replace) return first;
    for (int tries = 0; tries < 100; ++tries) {
        const std::string name = temporary_of_mine();
        const int linked = link_unnamed(out.fd, out.folder, name);
        if (linked == EEXIST) continue;
        if (linked != 0) return linked;
        out.temp = name;
        temporaries_made.push_back({out.folder, name});
        return ::renameat(out.folder, name.c_str(), out.folder, base.c_str()) == 0 ? 0 : errno;
    }
    return EEXIST;
}

// After a failed placing: the complete file's bytes written into the file of the name in place,
// where the user may write it there (a regular file, not in a sticky folder everyone may write
// in unless it is the user's or the folder owner's, not append-only). False with the reason in
// `why` (empty where it was not tried); the file of the name may then be cut short.
bool write_in_place(const output& out, const std::string& base, std::string& why) {
    struct stat st {};
    struct stat fs {};
    if (::fstatat(out.folder, base.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode) || ::fstat(out.folder, &fs) != 0)
        return false;
    const uid_t me = ::geteuid();
    if ((fs.st_mode & S_ISVTX) && (fs.st_mode & S_IWOTH) && st.st_uid != me && fs.st_uid != me)
        return false;
    const int fd = ::openat(out.folder, base.c_str(),
                            O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int code = errno;
        // An append-only file cannot be opened to be written over.
        const int look =
            ::openat(out.folder, base.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        int flags = 0;
        if (look >= 0 && ::ioctl(look, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_APPEND_FL))
            why = "it is append-only";
        else if (code != EACCES && code != EPERM)
            why = std::strerror(code);
        if (look >= 0) ::close(look);
        return false;
    }
    struct stat now {};
    bool done = ::fstat(fd, &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino &&
                ::ftruncate(fd, 0) == 0;
    char chunk[65536];
    for (off_t at = 0; done;) {
        const ssize_t n = ::pread(out.fd, chunk, sizeof chunk, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            done = n == 0;
            break;
        }
        for (ssize_t put = 0; done && put < n;) {
            const ssize_t w = ::write(fd, chunk + put, static_cast<std::size_t>(n - put));
            if (w < 0 && errno == EINTR) continue;
            done = w > 0;
            put += w > 0 ? w : 0;
        }
        at += n;
    }
    done = done && (::fsync(fd) == 0 || errno == EINVAL);
    if (!done) why = std::string("in place: ") + std::strerror(errno ? errno : EIO);
    if (::close(fd) != 0 && done) {
        why = std::string("in place: ") + std::strerror(errno);
        done = false;
    }
    return done;
}

// After a failed placing: the complete file kept under a name of its own beside the name, no
// longer marked as a temporary file; its name in `kept`, or 0 and an errno where none could be
// given. A named temporary file that can take no other name stays under its own.
int keep_finished(output& out, const std::string& base, std::string& kept) {
    const long longest = ::fpathconf(out.folder, _PC_NAME_MAX);
    const std::size_t room = static_cast<std::size_t>(longest > 0 ? longest : NAME_MAX);
    std::string stem = base + ".kept";
    if (stem.size() + 3 > room) stem = "brownian-kept";
    int code = 0;
    for (int n = 1; n <= 99; ++n) {
        const std::string name = n == 1 ? stem : stem + "-" + std::to_string(n);
        code = out.temp.empty() ? link_unnamed(out.fd, out.folder, name)
                                : place_new(out.folder, out.temp, name, 0);
        if (code == 0) {
            kept = name;
            drop_temporary(out, false);
            break;
        }
        if (code != EEXIST) break;
    }
    if (kept.empty() && !out.temp.empty()) {
        kept = out.temp;
        drop_temporary(out, false);
    }
    if (kept.empty()) return code;
    ::fremovexattr(out.fd, mark_name);
    return 0;
}

} // namespace

int output_place_new(const std::string& temp, const std::string& target, int first_way) {
    return place_new(AT_FDCWD, temp, target, first_way);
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

void output_unnamed_temporaries(bool use) { use_unnamed = use; }

int remove_left_temporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    int removed = 0;
    const int at = ::dirfd(dir);
    while (const dirent* e = ::readdir(dir)) {
        pid_t pid = 0;
        if (!temporary_name(e->d_name, &pid)) continue;
        // Opened to be locked, never followed, never waited on.
        const int fd =
            ::openat(at, e->d_name, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        struct stat named {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            lock_file(fd, false) && marked(fd) && maker_gone(pid, st.st_mtime) &&
            ::fstatat(at, e->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == st.st_dev && named.st_ino == st.st_ino &&
            ::unlinkat(at, e->d_name, 0) == 0)
            ++removed;
        ::close(fd);
    }
    ::closedir(dir);
    return removed;
}

namespace {

// The paths the run writes: each checked at start or opened.
std::vector<std::string> run_paths;

void note_path(const std::string& path) {
    if (std::find(run_paths.begin(), run_paths.end(), path) == run_paths.end())
        run_paths.push_back(path);
}

} // namespace

bool output_check(const std::string& path, std::string& error) {
    plan p;
    if (!make_plan(path, p, error)) return false;
    note_path(path);
    return true;
}

bool output_of_run(const std::string& path) {
    return std::any_of(run_paths.begin(), run_paths.end(),
                       [&](const std::string& p) { return same_file(p, path); });
}

bool output_open(output& out, const std::string& path, std::string& error) {
    out = output{};
    out.name = shown_name(path);
    plan p;
    if (!make_plan(path, p, error)) return false;
    note_path(path);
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
    auto fault = [&](int code) {
        error = "cannot write " + out.name + ": " + std::strerror(code);
        close_quietly(out);
        return false;
    };
    // The folder held from now on: the file is made, named and checked in this one.
    out.folder = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (out.folder < 0) return fault(errno);
    // A folder removed from under the program (its current one) takes no file by any name.
    struct stat held {};
    if (::fstat(out.folder, &held) != 0 || held.st_nlink == 0) return fault(ENOENT);
    static std::vector<std::string> cleaned;
    if (std::find(cleaned.begin(), cleaned.end(), folder) == cleaned.end()) {
        cleaned.push_back(folder);
        remove_left_temporaries(folder);
    }
    const std::string base = base_of(p.target);
    struct stat st {};
    out.existed = ::fstatat(out.folder, base.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    const std::lock_guard<std::mutex> hold(temporaries_lock);
    out.fd = use_unnamed ? make_unnamed(out.folder) : -1;
    if (out.fd < 0) {
        const int code = use_unnamed ? errno : EOPNOTSUPP;
        if (code != EOPNOTSUPP && code != EISDIR && code != EINVAL && code != ENOSYS)
            return fault(code);
        out.fd = make_named(out.folder, out.temp);
        if (out.fd < 0) return fault(errno);
        temporaries_made.push_back({out.folder, out.temp});
    }
    lock_file(out.fd, true);
    // Where the file system keeps no extended attributes, the first bytes mark it.
    ::fsetxattr(out.fd, mark_name, mark_value, mark_size, 0);
    out.target = p.target;
    return true;
}

bool output_write(output& out, const void* bytes, std::size_t size) {
    if (out.error != 0 || out.fd < 0) return false;
    const char* p = static_cast<const char*>(bytes);
    std::size_t written = 0;
    while (size > 0) {
        const ssize_t n = ::write(out.fd, p, size);
        if (n < 0) {
            if (errno == EINTR && !interrupted.load()) continue;
            // A descriptor set not to block (by whoever shares it) is full for now: waited on.
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                struct pollfd ready = {out.fd, POLLOUT, 0};
                if (::poll(&ready, 1, -1) >= 0 || (errno == EINTR && !interrupted.load())) continue;
            }
            out.error = errno;
            out.torn = written;
            return false;
        }
        p += n;
        written += static_cast<std::size_t>(n);
        size -= static_cast<std::size_t>(n);
        // Cut short by the stop's interruption: not waited on again.
        if (size > 0 && interrupted.load()) {
            out.error = EINTR;
            out.torn = written;
            return false;
        }
    }
    return true;
}

bool output_finish(output& out, std::string& error, bool no_replace) {
    if (out.target.empty()) {
        if (out.fd >= 0 && out.owns_fd && ::close(out.fd) != 0 && out.error == 0) out.error = errno;
        out.fd = -1;
        if (out.error == 0) return true;
        error = output_fault(out, out.error);
        return false;
    }
    const std::string base = base_of(out.target);
    if (out.error == 0) {
        struct stat old {};
        const bool had = ::fstatat(out.folder, base.c_str(), &old, 0) == 0 && S_ISREG(old.st_mode);
        // A file system that cannot sync (EINVAL) has nothing to lose by it.
        if (::fsync(out.fd) != 0 && errno != EINVAL) out.error = errno;
        // The old file's owner and group where the program may give them (the group alone
        // where only that is allowed), then its mode, which a change of owner may have cut.
        if (had && ::fchown(out.fd, old.st_uid, old.st_gid) != 0)
            (void)::fchown(out.fd, static_cast<uid_t>(-1), old.st_gid);
        const mode_t mode = had ? (old.st_mode & 07777) : new_file_mode();
        if (out.error == 0 && ::fchmod(out.fd, mode) != 0) out.error = errno;
    }
    if (out.error != 0) {
        error = output_fault(out, out.error);
        if (out.existed) error += "; " + out.name + " kept as it was";
        output_abandon(out);
        return false;
    }
    const std::lock_guard<std::mutex> hold(temporaries_lock);
    const int placed = place(out, base, no_replace);
    // Placed (its temporary name gone with the rename), or a free name that another file took
    // meanwhile: nothing is kept of it.
    if (placed == 0 || (no_replace && placed == EEXIST)) {
        out.error = placed;
        if (placed != 0) error = output_fault(out, placed);
        drop_temporary(out, placed != 0);
        close_quietly(out);
        return placed == 0;
    }
    // The complete file could not take its name: it is never thrown away.
    out.error = placed;
    std::string why;
    if (write_in_place(out, base, why)) {
        drop_temporary(out, true);
        out.error = 0;
        close_quietly(out);
        return true;
    }
    error = "writing " + out.name + ": " + (why.empty() ? std::strerror(placed) : why);
    std::string kept;
    const int code = keep_finished(out, base, kept);
    if (code == 0) {
        const std::string folder = folder_of(out.target);
        error +=
            "; the finished file is kept as " + escaped(folder == "." ? kept : folder + "/" + kept);
    } else {
        error += std::string("; the finished file could not be kept: ") + std::strerror(code);
    }
    close_quietly(out);
    return false;
}

void output_abandon(output& out) {
    if (!out.temp.empty()) {
        const std::lock_guard<std::mutex> hold(temporaries_lock);
        drop_temporary(out, true);
    }
    close_quietly(out);
}

bool output_replaces(const output& out) { return !out.target.empty(); }

std::string output_given_up(const output& out, const char* what) {
    if (!output_replaces(out)) return std::string("; the ") + what + " ends here";
    std::string said = std::string("; the ") + what + " was not written";
    if (out.existed) said += "; " + out.name + " kept as it was";
    return said;
}

void output_remove_temporaries() {
    // Held until the program has ended: no file is renamed or made after this.
    temporaries_lock.lock();
    for (const named_temporary& temp : temporaries_made)
        ::unlinkat(temp.folder, temp.name.c_str(), 0);
}

void output_interrupt() { interrupted.store(true); }

std::string output_fault(const output& out, int code) {
    // Only the second stop signal ends a write with EINTR (output_interrupt).
    if (code == EINTR)
        return "writing " + out.name + ": its reader took nothing more before the stop";
    return "writing " + out.name + ": " + std::strerror(code);
}

void line_file_write(line_file& f, const char* line, std::size_t size) {
    if (!f.open || output_write(f.out, line, size)) return;
    // A regular file written directly (standard output sent to a file) ends with its last
    // whole line.
    struct stat st {};
    if (f.out.torn > 0 && !output_replaces(f.out) && ::fstat(f.out.fd, &st) == 0 &&
        S_ISREG(st.st_mode)) {
        const off_t end = ::lseek(f.out.fd, 0, SEEK_CUR);
        const auto torn = static_cast<off_t>(f.out.torn);
        if (end >= torn && ::ftruncate(f.out.fd, end - torn) == 0)
            ::lseek(f.out.fd, end - torn, SEEK_SET);
    }
    const std::string why = output_fault(f.out, f.out.error) + output_given_up(f.out, f.what);
    output_abandon(f.out);
    f.open = false;
    lost(why);
}

void line_file_close(line_file& f) {
    if (!f.open) return;
    // Nothing was recorded: a file of that name stays as it was, as a film's does; a start
    // refused writes not even the header into a pipe.
    if (!looked() || (!f.recorded && output_replaces(f.out))) {
        f.open = false;
        output_abandon(f.out);
        return;
    }
    line_file_header(f);
    if (!f.open) return;
    f.open = false;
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
        // A pipe or a FIFO is one stream too: two outputs in it would be interleaved.
        if (S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode))
            id = {identity::file, st.st_dev, st.st_ino, {}};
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
    // One of the program's own descriptors named twice, whatever it has open.
    const int fa = spelled_descriptor(a);
    if (fa >= 0 && fa == spelled_descriptor(b)) return true;
    const identity ia = identity_of(a);
    const identity ib = identity_of(b);
    if (ia.kind != ib.kind || ia.kind == identity::none) return false;
    if (ia.kind == identity::file) return ia.dev == ib.dev && ia.ino == ib.ino;
    return ia.path == ib.path;
}

} // namespace files
