// SPDX-License-Identifier: MIT
// The window's X server: its faults end the program through its own exit path, with its files
// whole, never from inside Xlib's handlers and never by Xlib's own message and exit.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <sys/socket.h>

#include <string>

#include "exit/exit.h"
#include "private/window.h"

namespace display {

namespace {

// Xlib's answer to a connection that broke: the X server was killed or went down, or it closed
// this client's connection (xkill), which Xlib cannot tell apart. Instead of its own message and
// exit, one line of ours and the program's exit path, which must not send the server anything.
int x_server_gone(Display* d) {
    win.x.server_gone = true;
    // Dropped for a second stop signal: the stop it asked for, its files finished.
    if (win.x.dropped.load()) quit(0);
    fatal("the X server %s closed the window's connection or went away", XDisplayString(d));
}

// Xlib's answer to a request that failed. A window another client destroys (a window manager, a
// test closing it) fails the requests made for it until the program has seen it go: those are
// let pass. Any other fault is kept and ends the program at its next turn, through its exit
// path, rather than at once as Xlib's own answer would, which would leave its files unfinished.
int x_request_failed(Display* d, XErrorEvent* e) {
    if (win.x.window_destroyed || e->error_code == BadWindow) return 0;
    if (e->error_code == BadDrawable && win.x.window != 0 && e->resourceid == win.x.window) {
        win.x.window_destroyed = true;
        return 0;
    }
    if (win.x.fault.empty()) {
        char text[160] = "";
        XGetErrorText(d, e->error_code, text, sizeof text);
        win.x.fault = std::string(text) + " (request " + std::to_string(e->request_code) + ")";
    }
    return 0;
}

} // namespace

// Before SDL, which hands faults on to the handler it found and puts that one back as it closes
// its connections, when the last requests for a window can still fail.
void catch_x_faults() { XSetErrorHandler(x_request_failed); }

// The X window, once a GL renderer has made it again, and the X server's own events: the window
// destroyed by another client is one of them.
void watch_x_window(bool x11_driver) {
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (SDL_GetWindowWMInfo(win.window, &wm) == SDL_TRUE && wm.subsystem == SDL_SYSWM_X11) {
        win.x.display = wm.info.x11.display;
        win.x.window = wm.info.x11.window;
        win.x.fd.store(ConnectionNumber(wm.info.x11.display));
    }
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    if (x11_driver) XSetIOErrorHandler(x_server_gone);
}

void x_event(const SDL_SysWMmsg* m) {
    if (!m || m->subsystem != SDL_SYSWM_X11) return;
    const XEvent& x = m->msg.x11.event;
    if (x.type == DestroyNotify && win.x.window != 0 && x.xdestroywindow.window == win.x.window)
        win.x.window_destroyed = true;
}

// SDL's own close of an X window hides it first and then waits for the X server to say it is
// hidden, and asks whether it is shown with a request whose answer it reads even when the request
// failed: for a window another client has destroyed, that wait may never end. The program is
// ending, and its connection's end frees whatever SDL still holds on the server.
bool close_x_window() {
    if (!win.x.display || win.x.window == 0) return false;
    if (!win.x.window_destroyed && !win.x.dropped.load()) {
        XDestroyWindow(win.x.display, win.x.window);
        XSync(win.x.display, False);
    }
    return true;
}

void drop_x() {
    win.x.dropped.store(true);
    const int fd = win.x.fd.load();
    if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
}

void check_window() {
    if (win.x.window_destroyed) fatal("the window was closed by another X client");
    if (!win.x.fault.empty()) fatal("the X server refused a request: %s", win.x.fault.c_str());
}

} // namespace display
