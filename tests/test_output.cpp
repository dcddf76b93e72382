// SPDX-License-Identifier: MIT
// The safe writer: a table of the kinds of path a user may name for an output, each with what
// must happen to it and to the files around it; then the pieces the table stands on.
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "files/output.h"
#include "fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t nobody = 65534;

std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void put(const fs::path& p, const std::string& text, mode_t mode = 0644) {
    std::ofstream(p, std::ios::binary) << text;
    ::chmod(p.c_str(), mode);
}

struct stat stat_of(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st;
}

// The program's temporary files left in a folder.
int temporaries(const fs::path& dir) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir))
        n += files::temporary_name(e.path().filename().string());
    return n;
}

// The whole way of one output: the check at start, then open, write and finish. "" when the
// bytes were written, else the one line that said why not; the check and the open must agree.
std::string attempt(const std::string& path, const std::string& bytes) {
    std::string checked;
    const bool ok = files::output_check(path, checked);
    files::output out;
    std::string error;
    if (!files::output_open(out, path, error)) {
        if (ok && error.find("no process reads this pipe") == std::string::npos)
            return "the check passed what the open refused: " + error;
        return error;
    }
    if (!ok) return "the check refused what the open took: " + checked;
    files::output_write(out, bytes.data(), bytes.size());
    if (!files::output_finish(out, error)) return error;
    return "";
}

// fn run in a child process as the user nobody (root only); its answer comes back.
std::string as_nobody(const std::function<std::string()>& fn) {
    int fds[2];
    if (::pipe(fds) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        std::string answer = "cannot become nobody";
        if (::setgroups(0, nullptr) == 0 && ::setresgid(nobody, nobody, nobody) == 0 &&
            ::setresuid(nobody, nobody, nobody) == 0)
            answer = fn();
        (void)!::write(fds[1], answer.data(), answer.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string answer;
    char buffer[512];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    ::waitpid(child, nullptr, 0);
    return answer;
}

// Standard output sent to `file` (appended to) while fn runs.
std::string with_stdout(const fs::path& file, const std::function<std::string()>& fn) {
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0644);
    ::dup2(fd, STDOUT_FILENO);
    ::close(fd);
    std::string answer = fn();
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    return answer;
}

struct path_case {
    const char* kind;
    // Makes the path in the folder (and the files around it); answers the path to name.
    std::function<std::string(const fs::path&)> make;
    bool needs_root;
    // Runs the attempt; answers its result (attempt() as the test's own user by default).
    std::function<std::string(const fs::path&, const std::string&)> run;
    const char* refused; // a part of the one line of a refusal; null: written
    // The files around it afterwards.
    std::function<void(const fs::path&)> after;
};

const std::string bytes = "new\n";

std::string plain(const fs::path&, const std::string& p) { return attempt(p, bytes); }
std::string nobody_run(const fs::path&, const std::string& p) {
    return as_nobody([p] { return attempt(p, bytes); });
}

const path_case cases[] = {
    {"a regular file: replaced whole, with its mode",
     [](const fs::path& d) {
         put(d / "f", "old\n", 0640);
         ::link((d / "f").c_str(), (d / "old-inode").c_str());
         return (d / "f").string();
     },
     false, plain, nullptr,
     [](const fs::path& d) {
         EXPECT_EQ(contents(d / "f"), bytes);
         EXPECT_EQ(stat_of(d / "f").st_mode & 07777, 0640u);
         // Replaced, not written in place: the old file is whole under its other name.
         EXPECT_EQ(contents(d / "old-inode"), "old\n");
     }},
    {"nothing yet: made, with the umask's mode",
     [](const fs::path& d) { return (d / "new").string(); }, false, plain, nullptr,
     [](const fs::path& d) {
         EXPECT_EQ(contents(d / "new"), bytes);
         const mode_t mask = ::umask(0);
         ::umask(mask);
         EXPECT_EQ(stat_of(d / "new").st_mode & 0777, 0666u & ~mask);
     }},
    {"a symbolic link: the file it names replaced, the link kept",
     [](const fs::path& d) {
         fs::create_directory(d / "elsewhere");
         put(d / "elsewhere" / "t", "old\n");
         fs::create_symlink("elsewhere/t", d / "l");
         return (d / "l").string();
     },
     false, plain, nullptr,
     [](const fs::path& d) {
         EXPECT_TRUE(fs::is_symlink(d / "l"));
         EXPECT_EQ(contents(d / "elsewhere" / "t"), bytes);
         EXPECT_EQ(temporaries(d / "elsewhere"), 0);
     }},
    {"a dangling symbolic link: the file it names made, the link kept",
     [](const fs::path& d) {
         fs::create_directory(d / "elsewhere");
         fs::create_symlink("elsewhere/none", d / "l");
         return (d / "l").string();
     },
     false, plain, nullptr,
     [](const fs::path& d) {
         EXPECT_TRUE(fs::is_symlink(d / "l"));
         EXPECT_EQ(contents(d / "elsewhere" / "none"), bytes);
     }},
    {"a circle of links: refused",
     [](const fs::path& d) {
         fs::create_symlink("b", d / "a");
         fs::create_symlink("a", d / "b");
         return (d / "a").string();
     },
     false, plain, "Too many levels of symbolic links",
     [](const fs::path& d) { EXPECT_TRUE(fs::is_symlink(d / "a")); }},
    {"a FIFO with a reader: written through, still a FIFO",
     [](const fs::path& d) {
         ::mkfifo((d / "p").c_str(), 0644);
         return (d / "p").string();
     },
     false,
     [](const fs::path& d, const std::string& p) {
         const int reader = ::open(p.c_str(), O_RDONLY | O_NONBLOCK);
         std::string answer = attempt(p, bytes);
         char got[16] = {};
         const ssize_t n = ::read(reader, got, sizeof got);
         ::close(reader);
         if (n != static_cast<ssize_t>(bytes.size()) || bytes != got)
             return std::string("the reader got no line");
         (void)d;
         return answer;
     },
     nullptr, [](const fs::path& d) { EXPECT_TRUE(fs::is_fifo(d / "p")); }},
    {"a FIFO with no reader: refused at once, never waited for",
     [](const fs::path& d) {
         ::mkfifo((d / "p").c_str(), 0644);
         return (d / "p").string();
     },
     false, plain, "no process reads this pipe",
     [](const fs::path& d) { EXPECT_TRUE(fs::is_fifo(d / "p")); }},
    {"a folder: refused",
     [](const fs::path& d) {
         fs::create_directory(d / "sub");
         return (d / "sub").string();
     },
     false, plain, "it is a folder",
     [](const fs::path& d) { EXPECT_TRUE(fs::is_directory(d / "sub")); }},
    {"a name in no folder: refused", [](const fs::path& d) { return (d / "none" / "f").string(); },
     false, plain, "No such file or directory",
     [](const fs::path& d) { EXPECT_FALSE(fs::exists(d / "none")); }},
    {"a folder the user may not write in: refused",
     [](const fs::path& d) {
         fs::create_directory(d / "ro");
         put(d / "ro" / "f", "old\n", 0666);
         ::chmod((d / "ro").c_str(), 0555);
         return (d / "ro" / "f").string();
     },
     false,
     // Root may write in any folder: the user is then nobody.
     [](const fs::path& d, const std::string& p) {
         return ::geteuid() == 0 ? nobody_run(d, p) : plain(d, p);
     },
     "Permission denied", [](const fs::path& d) { EXPECT_EQ(contents(d / "ro" / "f"), "old\n"); }},
    {"another user's file the user may not write: refused",
     [](const fs::path& d) {
         fs::create_directory(d / "open");
         ::chmod((d / "open").c_str(), 0777);
         put(d / "open" / "f", "old\n", 0444);
         return (d / "open" / "f").string();
     },
     true, nobody_run, "Permission denied",
     [](const fs::path& d) {
         EXPECT_EQ(contents(d / "open" / "f"), "old\n");
         EXPECT_EQ(stat_of(d / "open" / "f").st_uid, 0u);
     }},
    {"another user's file in a sticky folder: refused",
     [](const fs::path& d) {
         fs::create_directory(d / "sticky");
         ::chmod((d / "sticky").c_str(), 01777);
         put(d / "sticky" / "f", "old\n", 0666);
         return (d / "sticky" / "f").string();
     },
     true, nobody_run, "another user's file in a sticky folder",
     [](const fs::path& d) { EXPECT_EQ(contents(d / "sticky" / "f"), "old\n"); }},
    {"the user's own file in a sticky folder: replaced",
     [](const fs::path& d) {
         fs::create_directory(d / "sticky");
         ::chmod((d / "sticky").c_str(), 01777);
         return (d / "sticky" / "f").string();
     },
     true,
     [](const fs::path&, const std::string& p) {
         return as_nobody([p] {
             const std::string first = attempt(p, "old\n");
             return first.empty() ? attempt(p, bytes) : first;
         });
     },
     nullptr,
     [](const fs::path& d) {
         EXPECT_EQ(contents(d / "sticky" / "f"), bytes);
         EXPECT_EQ(stat_of(d / "sticky" / "f").st_uid, nobody);
     }},
    {"another user's file replaced by root: its owner and group kept",
     [](const fs::path& d) {
         put(d / "f", "old\n", 0604);
         (void)!::chown((d / "f").c_str(), nobody, nobody);
         return (d / "f").string();
     },
     true, plain, nullptr,
     [](const fs::path& d) {
         EXPECT_EQ(contents(d / "f"), bytes);
         EXPECT_EQ(stat_of(d / "f").st_uid, nobody);
         EXPECT_EQ(stat_of(d / "f").st_gid, nobody);
         EXPECT_EQ(stat_of(d / "f").st_mode & 07777, 0604u);
     }},
    {"-: standard output, written through",
     [](const fs::path& d) {
         put(d / "out", "old\n");
         return std::string("-");
     },
     false,
     [](const fs::path& d, const std::string& p) {
         return with_stdout(d / "out", [p] { return attempt(p, bytes); });
     },
     nullptr, [](const fs::path& d) { EXPECT_EQ(contents(d / "out"), "old\n" + bytes); }},
    {"/dev/stdout, standard output appended to a file: appended, never replaced",
     [](const fs::path& d) {
         put(d / "out", "old\n");
         return std::string("/dev/stdout");
     },
     false,
     [](const fs::path& d, const std::string& p) {
         return with_stdout(d / "out", [p] { return attempt(p, bytes); });
     },
     nullptr,
     [](const fs::path& d) {
         EXPECT_EQ(contents(d / "out"), "old\n" + bytes);
         EXPECT_EQ(temporaries(d), 0);
     }},
    {"/proc/self/fd/1 and the file's own name while it is standard output: written through",
     [](const fs::path& d) {
         put(d / "out", "old\n");
         return (d / "out").string();
     },
     false,
     [](const fs::path& d, const std::string& p) {
         return with_stdout(d / "out", [p] {
             const std::string a = attempt("/proc/self/fd/1", bytes);
             return a.empty() ? attempt(p, bytes) : a;
         });
     },
     nullptr, [](const fs::path& d) { EXPECT_EQ(contents(d / "out"), "old\n" + bytes + bytes); }},
    {"/dev/fd/N of a descriptor that is not open: refused",
     [](const fs::path&) { return std::string("/dev/fd/987"); }, false, plain,
     "no such descriptor is open", [](const fs::path&) {}},
    {"a device: written directly, still a device",
     [](const fs::path&) { return std::string("/dev/null"); }, false, plain, nullptr,
     [](const fs::path&) {
         struct stat st {};
         ASSERT_EQ(::stat("/dev/null", &st), 0);
         EXPECT_TRUE(S_ISCHR(st.st_mode));
     }},
    {"a full device: the fault said at the end",
     [](const fs::path&) { return std::string("/dev/full"); }, false, plain,
     "writing /dev/full: No space left on device", [](const fs::path&) {}},
    {"a name of 249 bytes, longer than a temporary name may add to: made",
     [](const fs::path& d) { return (d / std::string(249, 'n')).string(); }, false, plain, nullptr,
     [](const fs::path& d) { EXPECT_EQ(contents(d / std::string(249, 'n')), bytes); }},
    {"a name longer than the folder holds: refused",
     [](const fs::path& d) { return (d / std::string(256, 'n')).string(); }, false, plain,
     "File name too long", [](const fs::path&) {}},
    {"control bytes in a name: escaped in the message",
     [](const fs::path& d) { return (d / "none" / "a\x1b[31m\nb").string(); }, false, plain,
     "none/a\\x1b[31m\\nb: ", [](const fs::path&) {}},
};

class path_kinds : public fixtures::folder_fixture {};

TEST_F(path_kinds, EachKindOfPathIsWrittenAsItMustBe) {
    for (const path_case& c : cases) {
        SCOPED_TRACE(c.kind);
        if (c.needs_root && ::geteuid() != 0) {
            std::printf("skipped as not root: %s\n", c.kind);
            continue;
        }
        const fs::path d = dir / "case";
        std::error_code ignored;
        fs::remove_all(d, ignored);
        fs::create_directory(d);
        ::chmod(d.c_str(), 0755);
        const std::string p = c.make(d);
        const std::string answer = c.run(d, p);
        if (c.refused) {
            EXPECT_NE(answer.find(c.refused), std::string::npos) << "got: '" << answer << "'";
            EXPECT_EQ(answer.find('\n'), std::string::npos) << answer;
        } else {
            EXPECT_EQ(answer, "");
        }
        c.after(d);
        EXPECT_EQ(temporaries(d), 0);
        fs::permissions(d / "ro", fs::perms::owner_all, ignored);
    }
}

// One regular file named twice would lose one of the outputs; a pipe, a terminal or a device
// may be named twice.
TEST_F(path_kinds, SameFileConcernsRegularFilesOnly) {
    const std::string f = write("f", "x");
    fs::create_symlink("f", dir / "l");
    EXPECT_TRUE(files::same_file(f, path("l")));
    EXPECT_TRUE(files::same_file(path("new"), (dir / "." / "new").string()));
    EXPECT_FALSE(files::same_file(path("new"), path("other")));
    EXPECT_FALSE(files::same_file("/dev/null", "/dev/null"));
    with_stdout(dir / "out", [&] {
        EXPECT_TRUE(files::same_file("-", "/dev/stdout"));
        EXPECT_TRUE(files::same_file("/dev/fd/1", path("out")));
        return std::string();
    });
}

// The ways of putting a file under a free name, each where the ones before it are not
// supported: each takes a free name, and none replaces a file made meanwhile.
TEST_F(path_kinds, EachWayOfTakingAFreeNameReplacesNothing) {
    for (int way = 0; way <= 2; ++way) {
        SCOPED_TRACE(way);
        const std::string temp = write(".brownian-1-aaaaaa", "new");
        EXPECT_EQ(files::output_place_new(temp, path("free"), way), 0);
        EXPECT_EQ(contents(path("free")), "new");
        EXPECT_FALSE(fs::exists(temp));
        write(".brownian-1-aaaaaa", "newer");
        EXPECT_EQ(files::output_place_new(temp, path("free"), way), EEXIST);
        EXPECT_EQ(contents(path("free")), "new");
        fs::remove(temp);
        fs::remove(path("free"));
    }
}

// A killed run's temporary file is removed by the next run that writes into its folder once
// its maker cannot be alive; a live run's, another name's, are kept.
TEST_F(path_kinds, AKilledRunsTemporaryFilesAreRemoved) {
    const pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    const std::string gone = write((".brownian-" + std::to_string(dead) + "-Ab12cd").c_str(), "x");
    const std::string live = write(".brownian-1-Ab12cd", "x"); // pid 1 started before the file
    const std::string mine =
        write((".brownian-" + std::to_string(::getpid()) + "-Ab12cd").c_str(), "x");
    const std::string other = write(".brownian-x-Ab12cd", "x");
    // pid 1 started before the boot's first second: a file written now is no older than it.
    EXPECT_EQ(attempt(path("f"), bytes), "");
    EXPECT_FALSE(fs::exists(gone));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(fs::exists(mine));
    EXPECT_TRUE(fs::exists(other));
    // Made before its pid's process started: that pid was reused, the maker is gone.
    const std::string reused = write(".brownian-1-Zz99zz", "x");
    const struct timespec old_times[2] = {{1, 0}, {1, 0}};
    ::utimensat(AT_FDCWD, reused.c_str(), old_times, 0);
    fs::create_directory(dir / "sub");
    fs::rename(reused, dir / "sub" / ".brownian-1-Zz99zz");
    EXPECT_EQ(attempt(path("sub/f"), bytes), "");
    EXPECT_FALSE(fs::exists(dir / "sub" / ".brownian-1-Zz99zz"));
    EXPECT_TRUE(files::temporary_name(".brownian-42-abcdef"));
    EXPECT_FALSE(files::temporary_name(".brownian-42-abcde"));
    EXPECT_FALSE(files::temporary_name(".f.brownian-42-abcdef"));
}

// A statistics line torn by a full disk in a regular file written directly is cut off again:
// the file ends with its last whole line. The disk is a file size limit of 64 bytes.
TEST_F(path_kinds, ATornLineIsCutBackToTheLastWholeLine) {
    const fs::path out = dir / "out";
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const int quiet = ::open("/dev/null", O_WRONLY); // the fault's one line
        ::dup2(quiet, STDERR_FILENO);
        const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, STDOUT_FILENO);
        const struct rlimit limit = {64, 64};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        files::line_file f{"statistics", false, false, {}};
        std::string error;
        if (!files::line_file_open(f, "-", "run,frame\n", error)) ::_exit(3);
        for (int n = 0; n < 10; ++n)
            files::line_file_put(f, "1,1000000\n", 10);
        ::_exit(f.open ? 4 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the file did not end";
    EXPECT_EQ(contents(out), "run,frame\n" + std::string("1,1000000\n1,1000000\n1,1000000\n"
                                                         "1,1000000\n1,1000000\n"));
}

// A run that drew no frame leaves an old file of that name as it was; one that drew frames
// replaces it, lines or none.
TEST_F(path_kinds, AnEmptyRunLeavesTheOldFile) {
    const std::string old = write("s.csv", "old\n");
    files::line_file f{"statistics", false, false, {}};
    std::string error;
    ASSERT_TRUE(files::line_file_open(f, old, "run,frame\n", error)) << error;
    files::line_file_close(f);
    EXPECT_EQ(contents(old), "old\n");
    EXPECT_EQ(temporaries(dir), 0);
    ASSERT_TRUE(files::line_file_open(f, old, "run,frame\n", error)) << error;
    files::line_file_frame(f);
    files::line_file_close(f);
    EXPECT_EQ(contents(old), "run,frame\n");
}

} // namespace
