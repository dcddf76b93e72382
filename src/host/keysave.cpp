// SPDX-License-Identifier: MIT
#include "host/keysave.h"

#include "exit/exit.h"
#include "files/output.h"
#include "host/runtime.h"

namespace host {

namespace {

files::output saved;

} // namespace

void save_keys_close() {
    const std::string text = kept_keys();
    std::string error;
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
