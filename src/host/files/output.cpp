/*
 * Carries out safe replacement of output files and builds line files on top of it. An output is
 * opened, written any number of times, then either finished or abandoned. The state lives in the
 * output struct: a non-empty temp marks a file still to be moved to target, an empty one a direct
 * write. The first errno stays in error, stops further writes and makes the finish fail. Line
 * files wrap these calls and report a fault through lost instead of returning it.
 */
#include "files/output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "exit/exit.h"

namespace host {

namespace {

std::string shown_name(const std::string& path) { return path == "-" ? "standard output" : path; }

// For "a/b.gif" this gives "a", for "b.gif" ".", and for "/b.gif" "/", so the result is never
// empty and can go straight to stat.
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

// Where a regular file's new contents go: through a symbolic link to the file it names.
std::string final_path(const std::string& path) {
    // realpath fails where nothing exists yet; the path is then used as given.
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved)) return resolved;
    return path;
}

bool folder_writable(const std::string& path, std::string& error) {
    const std::string folder = folder_of(final_path(path));
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) {
        error = "cannot write " + path + ": " + folder + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        error = "cannot write " + path + ": " + folder + " is not a folder";
        return false;
    }
    // Making and renaming an entry needs both write and search permission on the folder.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        error = "cannot write " + path + ": " + folder + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// The descriptor becomes -1 even when it is not owned, so a second call does nothing and standard
// output stays open.
void close_quietly(output& out) {
    if (out.fd >= 0 && out.owns_fd) ::close(out.fd);
    out.fd = -1;
}

// The mode a new file gets: what the program's umask leaves of rw-rw-rw-.
mode_t new_file_mode() {
    // umask returns the old mask only by setting a new one, so it is put back at once. A mask of
    // 022 gives 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

bool output_check(const std::string& path, std::string& error) {
    if (path == "-") return true;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) {
            error = "cannot write " + path + ": " + std::strerror(errno);
            return false;
        }
        return folder_writable(path, error);
    }
    if (S_ISDIR(st.st_mode)) {
        error = "cannot write " + path + ": it is a folder";
        return false;
    }
    // The folder decides here, not the file's own mode, because the file is replaced rather than
    // opened for writing.
    if (S_ISREG(st.st_mode)) return folder_writable(path, error);
    if (::access(path.c_str(), W_OK) != 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool output_open(output& out, const std::string& path, std::string& error) {
    // Forgets any earlier descriptor and temporary name, so a previous output must be finished or
    // abandoned first.
    out = output{};
    out.name = shown_name(path);
    if (path == "-") {
        out.fd = STDOUT_FILENO;
        out.owns_fd = false;
        return true;
    }
    if (!output_check(path, error)) return false;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        // target and temp stay empty on this path, which is how output_finish knows there is
        // nothing to rename.
        out.fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (out.fd < 0) {
            error = "cannot write " + path + ": " + std::strerror(errno);
            return false;
        }
        return true;
    }
    out.target = final_path(path);
    // The same folder keeps both names on one file system, which rename requires. "a/b.gif" gives
    // "a/.b.gif.brownian-XXXXXX", and mkostemp fills in the X's in place.
    std::string pattern = folder_of(out.target) + "/." + base_of(out.target) + ".brownian-XXXXXX";
    out.fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (out.fd < 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        out.target.clear();
        return false;
    }
    out.temp = pattern;
    return true;
}

bool output_write(output& out, const void* bytes, std::size_t size) {
    if (out.error != 0 || out.fd < 0) return false;
    const char* p = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t n = ::write(out.fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            out.error = errno;
            return false;
        }
        // write may take only part: if 60 of 100 bytes go, the loop continues with the other 40.
        p += n;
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
        // The mask drops the file type bits: 0100644 becomes 0644. Setting a mode is needed
        // because mkostemp creates the file as 0600.
        const mode_t mode =
            ::stat(out.target.c_str(), &old) == 0 ? (old.st_mode & 07777) : new_file_mode();
        // A file system that cannot sync (EINVAL) has nothing to lose by it.
        if (::fsync(out.fd) != 0 && errno != EINVAL) out.error = errno;
        if (out.error == 0 && ::fchmod(out.fd, mode) != 0) out.error = errno;
    }
    if (::close(out.fd) != 0 && out.error == 0) out.error = errno;
    out.fd = -1;
    if (out.error == 0) {
        if (no_replace) {
            // A link fails where a file of that name exists: nothing made meanwhile is replaced.
            if (::link(out.temp.c_str(), out.target.c_str()) != 0) out.error = errno;
        } else if (::rename(out.temp.c_str(), out.target.c_str()) != 0) {
            out.error = errno;
        } else {
            out.temp.clear();
        }
    }
    // After a link, the file has two names and this removes the temporary one; after a fault it
    // removes the unfinished file. A successful rename has already cleared temp.
    if (!out.temp.empty()) ::unlink(out.temp.c_str());
    out.temp.clear();
    if (out.error == 0) return true;
    error = output_fault(out, out.error);
    return false;
}

void output_abandon(output& out) {
    close_quietly(out);
    if (!out.temp.empty()) ::unlink(out.temp.c_str());
    out.temp.clear();
}

std::string output_fault(const output& out, int code) {
    return "writing " + out.name + ": " + std::strerror(code);
}

bool line_file_open(line_file& f, const std::string& path, const char* header, std::string& error) {
    f.open = false;
    if (!output_open(f.out, path, error)) return false;
    // Must come before the header, since line_file_put ignores a file that is not open.
    f.open = true;
    line_file_put(f, header, std::strlen(header));
    return true;
}

void line_file_put(line_file& f, const char* line, std::size_t size) {
    if (!f.open || output_write(f.out, line, size)) return;
    const std::string why = output_fault(f.out, f.out.error);
    output_abandon(f.out);
    f.open = false;
    lost(why + "; the " + f.what + " ends here");
}

void line_file_close(line_file& f) {
    if (!f.open) return;
    f.open = false;
    std::string why;
    if (!output_finish(f.out, why)) lost(why);
}

bool same_file(const std::string& a, const std::string& b) {
    if (a == "-" || b == "-") return a == b;
    struct stat sa {};
    struct stat sb {};
    const bool has_a = ::stat(a.c_str(), &sa) == 0;
    const bool has_b = ::stat(b.c_str(), &sb) == 0;
    if (has_a && has_b) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    // A path that exists and one that does not cannot name the same file.
    if (has_a != has_b) return false;
    std::error_code ec_a;
    std::error_code ec_b;
    // Resolves the part that exists and tidies the rest, so "./new.txt" and "new.txt" compare
    // equal before either is made.
    const auto ra = std::filesystem::weakly_canonical(std::filesystem::absolute(a), ec_a);
    const auto rb = std::filesystem::weakly_canonical(std::filesystem::absolute(b), ec_b);
    if (ec_a || ec_b) return a == b;
    return ra == rb;
}

} // namespace host
