// SPDX-License-Identifier: MIT
// The safe writer: a table of the kinds of path a user may name for an output, each with what
// must happen to it and to the files around it; then the pieces the table stands on.
#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "files/frames.h"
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
    {"another user's link in a sticky folder everyone may write in: refused, its file untouched",
     [](const fs::path& d) {
         fs::create_directory(d / "sticky");
         ::chmod((d / "sticky").c_str(), 01777);
         put(d / "thesis", "thesis\n");
         fs::create_symlink("../thesis", d / "sticky" / "f");
         (void)!::lchown((d / "sticky" / "f").c_str(), nobody, nobody);
         return (d / "sticky" / "f").string();
     },
     true, plain, "it is another user's link in a sticky folder",
     [](const fs::path& d) {
         EXPECT_EQ(contents(d / "thesis"), "thesis\n");
         EXPECT_TRUE(fs::is_symlink(d / "sticky" / "f"));
     }},
    {"another user's link to a folder on the way, in a sticky folder: refused",
     [](const fs::path& d) {
         fs::create_directory(d / "sticky");
         ::chmod((d / "sticky").c_str(), 01777);
         fs::create_directory(d / "home");
         put(d / "home" / "f", "mine\n");
         fs::create_symlink("../home", d / "sticky" / "to");
         (void)!::lchown((d / "sticky" / "to").c_str(), nobody, nobody);
         return (d / "sticky" / "to" / "f").string();
     },
     true, plain, "sticky/to is another user's link in a sticky folder",
     [](const fs::path& d) { EXPECT_EQ(contents(d / "home" / "f"), "mine\n"); }},
    {"the folder owner's link in a sticky folder: followed",
     [](const fs::path& d) {
         fs::create_directory(d / "sticky");
         ::chmod((d / "sticky").c_str(), 01777);
         (void)!::chown((d / "sticky").c_str(), nobody, nobody);
         put(d / "t", "old\n", 0666);
         fs::create_symlink("../t", d / "sticky" / "f");
         (void)!::lchown((d / "sticky" / "f").c_str(), nobody, nobody);
         return (d / "sticky" / "f").string();
     },
     true, plain, nullptr, [](const fs::path& d) { EXPECT_EQ(contents(d / "t"), bytes); }},
    {"the user's own link in a sticky folder: followed",
     [](const fs::path& d) {
         fs::create_directory(d / "sticky");
         ::chmod((d / "sticky").c_str(), 01777);
         put(d / "t", "old\n");
         fs::create_symlink("../t", d / "sticky" / "f");
         return (d / "sticky" / "f").string();
     },
     false, plain, nullptr,
     [](const fs::path& d) {
         EXPECT_EQ(contents(d / "t"), bytes);
         EXPECT_TRUE(fs::is_symlink(d / "sticky" / "f"));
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

// Each case both with a file of no name and with a named temporary file, as on file systems
// that make no file of no name.
TEST_F(path_kinds, EachKindOfPathIsWrittenAsItMustBe) {
    for (const bool unnamed : {true, false})
        for (const path_case& c : cases) {
            SCOPED_TRACE(c.kind);
            SCOPED_TRACE(unnamed ? "a file of no name" : "a named temporary file");
            files::output_unnamed_temporaries(unnamed);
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
    files::output_unnamed_temporaries(true);
}

// One regular file or one pipe named twice would lose one of the outputs or mix them, whatever
// standard output is; a terminal or a device may be named twice.
TEST_F(path_kinds, SameFileConcernsFilesPipesAndTheProgramsStreams) {
    const std::string f = write("f", "x");
    fs::create_symlink("f", dir / "l");
    EXPECT_TRUE(files::same_file(f, path("l")));
    EXPECT_TRUE(files::same_file(path("new"), (dir / "." / "new").string()));
    EXPECT_FALSE(files::same_file(path("new"), path("other")));
    EXPECT_FALSE(files::same_file("/dev/null", "/dev/null"));
    ::mkfifo(path("p").c_str(), 0600);
    EXPECT_TRUE(files::same_file(path("p"), path("p")));
    with_stdout(dir / "out", [&] {
        EXPECT_TRUE(files::same_file("-", "/dev/stdout"));
        EXPECT_TRUE(files::same_file("/dev/fd/1", path("out")));
        return std::string();
    });
    // Standard output a pipe, or a device.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    for (const int out : {fds[1], ::open("/dev/null", O_WRONLY)}) {
        std::fflush(stdout);
        const int saved = ::dup(STDOUT_FILENO);
        ::dup2(out, STDOUT_FILENO);
        EXPECT_TRUE(files::same_file("-", "-"));
        EXPECT_TRUE(files::same_file("-", "/proc/self/fd/1"));
        ::dup2(saved, STDOUT_FILENO);
        ::close(saved);
        ::close(out);
    }
    ::close(fds[0]);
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

// The program's mark on its temporary files, as output.cpp gives it.
void mark(const std::string& p) { ::setxattr(p.c_str(), "user.brownian", "temporary", 9, 0); }

pid_t dead_pid() {
    const pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    return dead;
}

// The clean-up removes only what a killed run left: a file of the program's exact name, the
// user's, marked as the program's, that no live run holds locked. A process id that names no
// live process proves nothing: a run in another PID namespace has ids of its own.
TEST_F(path_kinds, TheCleanUpRemovesOnlyAKilledRunsTemporaryFiles) {
    const std::string dead = std::to_string(dead_pid());
    struct row {
        std::string name;
        bool marked, locked, link, other_user;
        bool removed;
        const char* what;
    };
    const row rows[] = {
        {".brownian-" + dead + "-Ab12cd", true, false, false, false, true, "a killed run's"},
        {".brownian-" + dead + "-Ef34gh", true, true, false, false, false,
         "a live run's of another PID namespace: locked"},
        {".brownian-" + dead + "-lesson", false, false, false, false, false,
         "the user's own file of that name, unmarked"},
        {".brownian-1-config", false, false, false, false, false, "the user's own, unmarked"},
        {".brownian-" + dead + "-abcde", true, false, false, false, false, "not the exact name"},
        {".brownian-" + dead + "-Ij56kl", true, false, true, false, false,
         "a link to a marked file"},
        {".brownian-" + dead + "-Mn78op", true, false, false, true, false, "another user's"},
    };
    std::vector<int> locks;
    for (const row& r : rows) {
        if (r.other_user && ::geteuid() != 0) continue;
        const std::string p = path(r.name.c_str());
        if (r.link) {
            const std::string t = write("marked-target", "run,frame,\n");
            mark(t);
            fs::create_symlink("marked-target", p);
            continue;
        }
        write(r.name.c_str(), "run,frame,\n");
        if (r.marked) mark(p);
        if (r.other_user) (void)!::chown(p.c_str(), nobody, nobody);
        if (r.locked) {
            const int fd = ::open(p.c_str(), O_RDWR);
            struct flock whole {};
            whole.l_type = F_WRLCK;
            ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &whole), 0);
            locks.push_back(fd);
        }
    }
    EXPECT_EQ(files::remove_left_temporaries(dir.string()), 1);
    for (const row& r : rows) {
        if (r.other_user && ::geteuid() != 0) continue;
        EXPECT_EQ(fs::exists(fs::symlink_status(dir / r.name)), !r.removed) << r.what;
    }
    EXPECT_EQ(contents(dir / "marked-target"), "run,frame,\n");
    for (const int fd : locks)
        ::close(fd);
}

// A run killed while it writes leaves no file at all where the file system makes files of no
// name, and otherwise its temporary file, which the next run removes; a live run's is kept.
TEST_F(path_kinds, AKilledRunsTemporaryFileGoesALiveRunsStays) {
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "a file of no name" : "a named temporary file");
        files::output_unnamed_temporaries(unnamed);
        const pid_t child = ::fork();
        if (child == 0) {
            files::output out;
            std::string error;
            if (!files::output_open(out, path("killed.csv"), error)) ::_exit(3);
            files::output_write(out, "run,frame,\n", 11);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(temporaries(dir), unnamed ? 0 : 1);
        files::output live;
        std::string error;
        ASSERT_TRUE(files::output_open(live, path("live.csv"), error)) << error;
        files::output_write(live, bytes.data(), bytes.size());
        EXPECT_EQ(files::remove_left_temporaries(dir.string()), unnamed ? 0 : 1);
        EXPECT_EQ(temporaries(dir), unnamed ? 0 : 1); // the live run's own
        EXPECT_TRUE(files::output_finish(live, error)) << error;
        EXPECT_EQ(contents(dir / "live.csv"), bytes);
        EXPECT_FALSE(fs::exists(dir / "killed.csv"));
        EXPECT_EQ(temporaries(dir), 0);
    }
    files::output_unnamed_temporaries(true);
}

// A complete file that cannot take its name is never thrown away: its bytes are written into
// the file of the name where the user may write it in place (a file mounted there), otherwise
// it is kept beside it under a name the one line gives (an append-only file, a name another
// user took in a sticky folder while the run wrote). Root only: a mount, a file's flags and
// another user.
TEST_F(path_kinds, AFinishedFileThatCannotTakeItsNameIsKept) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root";
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "a file of no name" : "a named temporary file");
        files::output_unnamed_temporaries(unnamed);
        std::error_code ignored;
        fs::remove_all(dir / "case", ignored);
        fs::create_directory(dir / "case");
        const fs::path d = dir / "case";

        // A file mounted over the name, as a container's volume of one file is.
        put(d / "real.csv", "old\n");
        put(d / "s.csv", "under\n");
        if (::mount((d / "real.csv").c_str(), (d / "s.csv").c_str(), nullptr, MS_BIND, nullptr) ==
            0) {
            EXPECT_EQ(attempt((d / "s.csv").string(), bytes), "");
            EXPECT_EQ(contents(d / "s.csv"), bytes);
            ::umount2((d / "s.csv").c_str(), MNT_DETACH);
            EXPECT_EQ(contents(d / "real.csv"), bytes);
            EXPECT_FALSE(fs::exists(d / "s.csv.kept"));
        } else {
            std::printf("skipped: no bind mount here\n");
        }

        // An append-only file.
        put(d / "a.csv", "old\n");
        const int a = ::open((d / "a.csv").c_str(), O_RDONLY);
        int flags = 0;
        if (::ioctl(a, FS_IOC_GETFLAGS, &flags) == 0 &&
            (flags |= FS_APPEND_FL, ::ioctl(a, FS_IOC_SETFLAGS, &flags) == 0)) {
            const std::string line = attempt((d / "a.csv").string(), bytes);
            EXPECT_NE(line.find(": it is append-only; the finished file is kept as " +
                                (d / "a.csv.kept").string()),
                      std::string::npos)
                << line;
            EXPECT_EQ(contents(d / "a.csv"), "old\n");
            EXPECT_EQ(contents(d / "a.csv.kept"), bytes);
            // No longer a temporary file that a clean-up could take.
            EXPECT_LT(::getxattr((d / "a.csv.kept").c_str(), "user.brownian", nullptr, 0), 0);
            flags &= ~FS_APPEND_FL;
            ::ioctl(a, FS_IOC_SETFLAGS, &flags);
        } else {
            std::printf("skipped: no append-only files here\n");
        }
        ::close(a);

        // Another user takes the name in a sticky folder while the run (as nobody) writes.
        fs::create_directory(d / "sticky");
        ::chmod((d / "sticky").c_str(), 01777);
        const std::string s = (d / "sticky" / "s.csv").string();
        int go[2], opened[2], answer[2];
        ASSERT_EQ(::pipe(go) | ::pipe(opened) | ::pipe(answer), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            std::string line = "cannot become nobody";
            if (::setgroups(0, nullptr) == 0 && ::setresgid(nobody, nobody, nobody) == 0 &&
                ::setresuid(nobody, nobody, nobody) == 0) {
                files::output out;
                line.clear();
                if (files::output_open(out, s, line)) {
                    files::output_write(out, bytes.data(), bytes.size());
                    (void)!::write(opened[1], "o", 1);
                    char c;
                    (void)!::read(go[0], &c, 1);
                    if (files::output_finish(out, line)) line = "finished";
                }
            }
            (void)!::write(opened[1], "o", 1);
            (void)!::write(answer[1], line.data(), line.size());
            ::_exit(0);
        }
        ::close(answer[1]);
        char c;
        ASSERT_EQ(::read(opened[0], &c, 1), 1);
        put(s, "root's\n", 0666);
        (void)!::write(go[1], "g", 1);
        std::string line;
        char buffer[512];
        for (ssize_t n; (n = ::read(answer[0], buffer, sizeof buffer)) > 0;)
            line.append(buffer, static_cast<std::size_t>(n));
        ::waitpid(child, nullptr, 0);
        for (int fd : {go[0], go[1], opened[0], opened[1], answer[0]})
            ::close(fd);
        EXPECT_NE(
            line.find(": Operation not permitted; the finished file is kept as " + s + ".kept"),
            std::string::npos)
            << line;
        EXPECT_EQ(contents(s), "root's\n");
        EXPECT_EQ(contents(s + ".kept"), bytes);
        EXPECT_EQ(stat_of(s + ".kept").st_uid, nobody);
        EXPECT_LT(::getxattr((s + ".kept").c_str(), "user.brownian", nullptr, 0), 0);
        EXPECT_EQ(temporaries(d / "sticky"), 0);
        EXPECT_EQ(temporaries(d), 0);
    }
    files::output_unnamed_temporaries(true);
}

// A descriptor that whoever shares it has set not to block is waited on while the pipe is
// full, never taken for a reader that went away: every byte reaches the reader.
TEST_F(path_kinds, ADescriptorSetNotToBlockIsWaitedOn) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ASSERT_EQ(::fcntl(fds[1], F_SETFL, O_NONBLOCK), 0);
    std::size_t got = 0;
    std::thread reader([&] {
        ::usleep(50000); // the pipe fills first
        char chunk[4096];
        for (ssize_t n; (n = ::read(fds[0], chunk, sizeof chunk)) > 0;)
            got += static_cast<std::size_t>(n);
    });
    const std::string big(1 << 20, 'x');
    files::output out;
    std::string error;
    ASSERT_TRUE(files::output_open(out, "/dev/fd/" + std::to_string(fds[1]), error)) << error;
    EXPECT_TRUE(files::output_write(out, big.data(), big.size()));
    EXPECT_TRUE(files::output_finish(out, error)) << error;
    ::close(fds[1]);
    reader.join();
    ::close(fds[0]);
    EXPECT_EQ(got, big.size());
}

// A write that waits on a reader that takes nothing is let go at a second stop signal (the
// flag, then a signal that ends the system call): the fault of that output alone, said as such.
// In a child, as the flag stays set for the rest of the process.
TEST_F(path_kinds, AWriteHeldByAReaderIsLetGoAtTheStop) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(10); // a write never let go fails the test, never holds it
        struct sigaction interrupt {};
        interrupt.sa_handler = [](int) {};
        sigemptyset(&interrupt.sa_mask);
        ::sigaction(SIGURG, &interrupt, nullptr);
        int fds[2];
        if (::pipe(fds) != 0) ::_exit(2);
        const pthread_t writer = ::pthread_self();
        std::thread stop([writer] {
            ::usleep(100000);
            files::output_interrupt();
            ::pthread_kill(writer, SIGURG);
        });
        files::output out;
        std::string error;
        if (!files::output_open(out, "/dev/fd/" + std::to_string(fds[1]), error)) ::_exit(3);
        const std::string big(1 << 20, 'x');
        const bool written = files::output_write(out, big.data(), big.size());
        stop.join();
        const bool said = files::output_fault(out, out.error) ==
                          "writing /dev/fd/" + std::to_string(fds[1]) +
                              ": its reader took nothing more before the stop";
        ::_exit(!written && out.error == EINTR && said ? 0 : 4);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "the write was not let go";
    EXPECT_EQ(WEXITSTATUS(status), 0);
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

// A start refused (the program never looked at the keyboard) writes nothing, not even a header
// into a stream; a run that drew no frame leaves an old file of that name as it was, and gives a
// stream its header; one that drew frames replaces the file, lines or none.
TEST_F(path_kinds, AnEmptyRunLeavesTheOldFile) {
    files::reset_frames();
    const std::string old = write("s.csv", "old\n");
    files::line_file f{"statistics", false, false, {}};
    std::string error;
    auto into_stream = [&](const char* name) {
        with_stdout(dir / name, [&] {
            EXPECT_TRUE(files::line_file_open(f, "-", "run,frame\n", error)) << error;
            files::line_file_close(f);
            return std::string();
        });
        return contents(dir / name);
    };
    ASSERT_TRUE(files::line_file_open(f, old, "run,frame\n", error)) << error;
    files::line_file_frame(f);
    files::line_file_close(f);
    EXPECT_EQ(contents(old), "old\n");
    EXPECT_EQ(into_stream("refused"), "");
    files::count_look(false); // the program started
    EXPECT_EQ(into_stream("started"), "run,frame\n");
    ASSERT_TRUE(files::line_file_open(f, old, "run,frame\n", error)) << error;
    files::line_file_close(f);
    EXPECT_EQ(contents(old), "old\n");
    EXPECT_EQ(temporaries(dir), 0);
    ASSERT_TRUE(files::line_file_open(f, old, "run,frame\n", error)) << error;
    files::line_file_frame(f);
    files::line_file_close(f);
    EXPECT_EQ(contents(old), "run,frame\n");
    files::reset_frames();
}

} // namespace
