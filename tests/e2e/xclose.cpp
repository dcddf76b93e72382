// SPDX-License-Identifier: MIT
// xclose WINDOW: asks an X window to close, as a window manager's close button does: the
// WM_DELETE_WINDOW message of the WM_PROTOCOLS. The window tests have no window manager, and
// xdotool can only destroy a window or kill its client.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: xclose WINDOW\n", stderr);
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fputs("xclose: no X display\n", stderr);
        return 1;
    }
    const Window w = std::strtoul(argv[1], nullptr, 0);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(d, w, False, NoEventMask, &e) != 0;
    XSync(d, False);
    XCloseDisplay(d);
    if (!sent) std::fprintf(stderr, "xclose: cannot send to window %s\n", argv[1]);
    return sent ? 0 : 1;
}
