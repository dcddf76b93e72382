// SPDX-License-Identifier: MIT
// --save-keys: the keys a run took, written as a key script (runtime.h kept_keys) through the
// safe writer, whole when the program ends however it ends (Kraj, quit, a stop signal, the
// window closed); a start refused leaves the file as it was.
#pragma once

#include <string>

namespace host {

// start() (its outputs table), after the display opens: makes the file at path ("-": standard
// output) and starts keeping the keys. On a fault answers false with one line in `error`.
bool save_keys_open(const std::string& path, std::string& error);
// The quit path: writes the keys taken as a key script and completes the file.
void save_keys_close();

} // namespace host
