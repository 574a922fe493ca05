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
    // SDL puts its predecessor's back when it closes the display, and that one has to stay.
    const XErrorHandler current = XSetErrorHandler(previous);
    if (current != &Note) XSetErrorHandler(current);
}

bool XErrorsNoted::Any() const {
    return noted;
}

}  // namespace Engine
