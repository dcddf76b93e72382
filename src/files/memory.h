// SPDX-License-Identifier: MIT
// The web page's files (memory_web.cpp): the page has no file system, so every output of
// output.h is a file in the program's memory, named as the page names it, which the page's
// downloads take whole at any time. A file grows at most to its bound: a write beyond it is
// refused, as a full disk refuses it, and what the file holds stays whole.
#pragma once

#include <cstddef>
#include <string>

namespace files {

// The most a file of the page holds: 50 MB, unless a test of the page's bounds asks for less.
std::size_t memory_bound();
void bound_memory(std::size_t bytes);

// The bytes of the file named `name` so far (empty when there is none).
const std::string& memory_bytes(const std::string& name);
// Cuts the file named `name` back to its first `size` bytes: what a film ended for a download,
// and going on, wrote at its end.
void memory_cut(const std::string& name, std::size_t size);

} // namespace files
