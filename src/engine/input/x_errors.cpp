#include "engine/input/x_errors.h"

#include <X11/Xlib.h>

namespace Engine {
namespace {

XErrorHandler previous = nullptr;
bool noted = false;

int Note(Display*, XErrorEvent*) {
    noted = true;
    return 0;
}

}  // namespace

XErrorsNoted::XErrorsNoted() {
    noted = false;
    previous = XSetErrorHandler(&Note);
}

XErrorsNoted::~XErrorsNoted() {
    XSetErrorHandler(previous);
}

bool XErrorsNoted::Any() const {
    return noted;
}

}  // namespace Engine
