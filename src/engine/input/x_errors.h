#pragma once

namespace Engine {

/// Mesa without a working driver answers the making of a GLX context with an X protocol error, and Xlib's answer to
/// one is to print the request and end the process. While one of these lives, such an error is only noted, so that
/// the caller can tell the player in plain words. One at a time.
class XErrorsNoted {
public:
    XErrorsNoted();
    ~XErrorsNoted();
    XErrorsNoted(const XErrorsNoted&) = delete;
    XErrorsNoted& operator=(const XErrorsNoted&) = delete;

    /// Whether an X error came since this was made.
    bool Any() const;
};

}  // namespace Engine
