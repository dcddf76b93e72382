// SPDX-License-Identifier: MIT
#include "host/keysave.h"

#include "exit/exit.h"
#include "files/frames.h"
#include "files/output.h"
#include "host/keyscript.h"
#include "host/runtime.h"

namespace host {

namespace {

files::output saved;

} // namespace

void save_keys_close() {
    // A start refused (a later file's check) took no key: the old recording stays as it was.
    if (!files::looked()) {
        files::output_abandon(saved);
        return;
    }
    const std::string text = kept_keys();
    std::string error;
    // The keys past the largest script were not kept: the recording replays up to there.
    if (recording_cut())
        lost("--save-keys: " + saved.name +
             " holds the keys up to 16 MiB of script, the most --keys reads; the later keys "
             "were not kept");
    if (!files::output_write(saved, text.data(), text.size())) {
        lost(files::output_fault(saved, saved.error));
        files::output_abandon(saved);
        return;
    }
    if (!files::output_finish(saved, error)) lost(error);
}

bool save_keys_open(const std::string& path, std::string& error) {
    if (!files::output_open(saved, path, error)) return false;
    keep_keys();
    return true;
}

} // namespace host
