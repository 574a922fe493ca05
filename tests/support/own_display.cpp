#include "support/own_display.h"

#include <fmt/format.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

// Last: its macros would clash with the engine's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace Testing {

OwnDisplay::OwnDisplay(Engine::IVec2 size) {
    int ends[2];
    if (pipe(ends) != 0) return;
    server_ = fork();
    if (server_ == 0) {
        close(ends[0]);
        const std::string fd = std::to_string(ends[1]), screen = fmt::format("{}x{}x24", size.x, size.y);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ends[1]);
    // It writes its number once it is ready for connections, and nothing if it fails to start. The number
    // and its newline come in two writes; closing our end before the second would end the server.
    std::string number;
    char c = 0;
    while (server_ > 0) {
        const ssize_t got = read(ends[0], &c, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0 || c == '\n') break;
        number += c;
    }
    close(ends[0]);
    if (c == '\n' && !number.empty()) name_ = fmt::format(":{}", std::atoi(number.c_str()));
}

OwnDisplay::~OwnDisplay() {
    if (server_ <= 0) return;
    kill(server_, SIGTERM);
    waitpid(server_, nullptr, 0);
}

Engine::Vec3 OwnDisplay::Shown(Engine::IVec2 at) const {
    Display* connection = XOpenDisplay(name_.c_str());
    if (!connection) return Engine::Vec3(-1);
    XImage* image = XGetImage(connection, DefaultRootWindow(connection), at.x, at.y, 1, 1, AllPlanes, ZPixmap);
    const unsigned long value = image ? XGetPixel(image, 0, 0) : 0;
    if (image) XDestroyImage(image);
    XCloseDisplay(connection);
    return {value >> 16 & 255, value >> 8 & 255, value & 255};
}

}  // namespace Testing
