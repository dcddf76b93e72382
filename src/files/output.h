// SPDX-License-Identifier: MIT
// The files the program writes: films, statistics, shots and screenshots. A path that names a
// regular file, or nothing yet, is written to a file of no name in its folder where the file
// system makes one (O_TMPFILE), or else to a temporary file beside it; the file gets the name
// only when it is complete: until then, and if anything goes wrong, the file of that name stays
// as it was. A path that names one of the program's own open streams ("-", /dev/stdout,
// /dev/fd/N, /proc/self/fd/N, or any name of a regular file a descriptor the program was
// started with has open for writing) is written through that descriptor; any other path (a
// pipe, a terminal, a device) is opened and written directly. A descriptor set not to block is
// waited on until it takes the bytes.
//
// A regular file is replaced only where the user could have written it in place: one the user
// may not write, or another user's file in a sticky folder, is refused; the new file keeps the
// old one's mode and, where the program may set them, its owner and group. A symbolic link is
// followed to the file it names, also when that file does not exist yet: the link stays a link.
// A link that lies in a sticky folder everyone may write in is followed only when it is the
// user's or the folder owner's, as the kernel's rule for protected links has it, whatever the
// system's setting. Where the complete file cannot take its name (a file mounted there, an
// append-only file, a name another user took meanwhile), its bytes are written into the file of
// that name where the user may write it in place, or else the file is kept under a name the
// fault's line gives: a finished file is never thrown away.
//
// The temporary files are named .brownian-PID-XXXXXX (the writing program's process id, then six
// characters of its own), in the folder of the file they become; the run that makes one holds a
// lock on it (an open file description's) for as long as it lives and marks it as the program's
// (an extended attribute). One left by a run that was killed is removed by the next run that
// writes into that folder: only a file of that exact name, the user's, marked, that no live run
// holds locked. Nothing else is ever removed.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace files {

struct output {
    std::string name;   // as the user gave it, escaped, for messages
    std::string target; // where the complete file goes (symbolic links followed); empty: direct
    std::string temp;   // the name of the temporary file in target's folder; empty: it has none
    int folder = -1;    // target's folder, held open from the start
    int fd = -1;
    bool owns_fd = true;  // false for the program's own streams, which are never closed
    bool existed = false; // a file had target's name when the output was opened
    int error = 0;        // errno of the first fault; nothing more is written after one
    std::size_t torn = 0; // bytes of the faulty write that reached the file before the fault
};

// What a path names, for the checks at start: true when `path` can be written as an output (see
// above); false with one line in `error` saying why not. Touches nothing (a pipe is not opened:
// its reader would see the end).
bool output_check(const std::string& path, std::string& error);

// Opens `path` ("-": standard output) for writing as above, never waiting (a pipe that no
// process reads is a fault); false with one line in `error`.
bool output_open(output& out, const std::string& path, std::string& error);
// Writes all of the bytes with as few writes as the system allows, so that a line written at
// once reaches a pipe whole. False after a fault (the first one is kept in out.error).
bool output_write(output& out, const void* bytes, std::size_t size);
// Completes the file: a temporary file is synced, given the owner, group and mode the old file
// had (or the usual mode for a new file) and put in its name's place; with `no_replace`, a name
// some other file has taken meanwhile is not replaced and counts as a fault (EEXIST, the file
// then given up). A direct output is closed. False with one line in `error` on any fault: after
// a fault of writing the file is given up; a complete file that cannot take its name is written
// in place or kept under another name, as the line says.
bool output_finish(output& out, std::string& error, bool no_replace = false);
// Gives the output up: closes it and removes its temporary file.
void output_abandon(output& out);
// True when the output replaces a file (or makes one) only once it is complete; false when it is
// written directly, each byte where it goes.
bool output_replaces(const output& out);
// The end of a line for an output given up after the fault of writing it, true to what is left:
// "; the WHAT ends here" where its bytes went out as they were written, otherwise "; the WHAT
// was not written" and, where a file had its name, "; NAME kept as it was".
std::string output_given_up(const output& out, const char* what);

// For an end that cannot wait (a second stop signal, from another thread): removes every
// temporary file of the program, and stops any other from being made, renamed or removed.
void output_remove_temporaries();
// From another thread, for a second stop signal, before the writing thread is interrupted (a
// signal that ends its system call with EINTR): a write that waits on a reader that takes
// nothing ends as a fault of that output, said as one ("...: its reader took nothing more
// before the stop"), so that the program's end finishes every other file.
void output_interrupt();

// Removes from `folder` the temporary files that killed runs left: each of the program's exact
// name, a regular file of this user, marked as the program's, that this run can lock (no live
// run holds it) and whose process id names no live process that could have made it. Answers
// how many it removed. output_open calls it once a run for each folder it writes into.
int remove_left_temporaries(const std::string& folder);
// Whether outputs use files of no name where the file system makes them (the default), or
// always a named temporary file, as on file systems without them (tests).
void output_unnamed_temporaries(bool use);

// One line for a fault of `out` with errno `code`: "writing NAME: REASON".
std::string output_fault(const output& out, int code);

// True for the name of a temporary file this program makes, .brownian-PID-XXXXXX (its PID
// in *pid).
bool temporary_name(const std::string& base, pid_t* pid = nullptr);
// output_finish's way of putting a complete file under a name no file has, without replacing one
// made meanwhile: 0 or an errno (EEXIST where a file has the name). The ways are tried in turn
// from `first_way` where the ones before are not supported by the file system: 0, a rename that
// does not replace; 1, a link; 2, the name taken by an exclusive create, then renamed over.
int output_place_new(const std::string& temp, const std::string& target, int first_way);

// A file of lines, the statistics or the trace: its header written before its first line (or at
// the end), each line with one write (in the file whole or not at all, also in a pipe; a line
// torn in a regular file by a full disk is cut off again). A line that cannot be written ends
// the file, said once as output_given_up says it; the run goes on, and its status will be 1. A
// run that drew no frame leaves a file of that name as it was; a start refused writes nothing
// at all, not even into a pipe.
struct line_file {
    const char* what = ""; // for the message: "statistics", "trace"
    bool open = false;
    bool recorded = false; // a frame was drawn while it was open
    output out;
    const char* header = nullptr; // not yet written
};
// False with one line in `error` when the file cannot be made.
bool line_file_open(line_file& f, const std::string& path, const char* header, std::string& error);
// A frame was drawn: the file has recorded a run, with or without lines.
void line_file_frame(line_file& f);
// Nothing once the file has ended. The header first, once (line_file_header).
void line_file_put(line_file& f, const char* line, std::size_t size);
// The header not yet written, now (line_file_put, line_file_close).
void line_file_header(line_file& f);
// One line as each build writes it: output.cpp's to its file, memory_web.cpp's in the page's
// memory.
void line_file_write(line_file& f, const char* line, std::size_t size);
// The quit path: the file complete, or one line on why not.
void line_file_close(line_file& f);

// True when two paths would write into one regular file (by device and inode where it exists,
// else by the path it would be made at) or one pipe, or name one descriptor of the program's
// ("-" and /dev/stdout) whatever it has open: a stream is the file its descriptor has open.
// Terminals and devices may be named twice.
bool same_file(const std::string& a, const std::string& b);
// True when `path` writes into a file an output of the run writes (one output_check passed or
// output_open opened): F12's screenshots take no such name.
bool output_of_run(const std::string& path);

} // namespace files
