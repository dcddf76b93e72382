// SPDX-License-Identifier: MIT
// The program's one way out, for every room of the host: the start, the displays and the files.
// Clean-ups registered here run at the end, latest first; output that could not be written
// turns a success into status 1.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Runs the clean-ups registered with on_quit (latest first), checks that standard output was
// written and ends the program with `status` (1 instead of 0 after lost output). A clean-up
// that quits ends the clean-ups.
[[noreturn]] void quit(int status);
// One line "brownian: <message>" on standard error, then quit(1). As every line lost() says too,
// each byte of the message that a terminal would act on (in an error the system or a library
// gave, in a display's name) is shown as escaped() shows it; a backslash stays as it is.
[[noreturn]] void fatal(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Registers a clean-up for quit.
void on_quit(void (*fn)());
// A file could not be written (films, statistics, standard output): one line "brownian: <why>"
// on standard error now, and the program's status is 1 however it ends.
void lost(const std::string& why);

// A user's word (an option's value, a path, a word of a key script) as a message shows it: each
// byte that a terminal would act on or could not show written as an escape (\0, \n, \\ and \xNN
// for the other control bytes, DEL, the C1 controls and bytes that are not UTF-8), the rest as
// it is; cut after `longest` bytes with "..." (never inside a character of several bytes).
std::string escaped(std::string_view word, std::size_t longest = std::string_view::npos);
