// SPDX-License-Identifier: MIT
// The keys typed on the display, in the order typed, until the keyboard asks for them: it asks
// when its own queue is empty, so keys typed while the program is busy wait here, as they would
// in the BIOS's buffer, which holds 15 and loses a key typed into it when full. Private to
// src/host (runtime.cpp).
#pragma once

#include "pc/machine.h"

namespace host {

struct typed_queue {
    static constexpr int size = 16; // one always free
    pc::key_answer keys[size] = {};
    int head = 0;
    int tail = 0;
    bool empty() const { return head == tail; }
    void put(const pc::key_answer& a) {
        const int next = (tail + 1) % size;
        if (next == head) return;
        keys[tail] = a;
        tail = next;
    }
    pc::key_answer take() {
        const pc::key_answer a = keys[head];
        head = (head + 1) % size;
        return a;
    }
};

} // namespace host
