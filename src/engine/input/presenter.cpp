#include "engine/input/presenter.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <epoxy/gl.h>
#include <epoxy/glx.h>

namespace Engine {

bool Presenter::Possible(SDL_Window* window) {
    // Asked in this order, nothing ends the game where there is no GLX at all.
    SDL_SysWMinfo system;
    SDL_VERSION(&system.version);
    return SDL_GetWindowWMInfo(window, &system) && system.subsystem == SDL_SYSWM_X11 &&
           epoxy_has_glx(system.info.x11.display) && glXGetCurrentContext();
}

Presenter::Presenter(SDL_Window* window, void* context) : window_(window) {
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    shared_ = SDL_GL_CreateContext(window_);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    SDL_GL_MakeCurrent(window_, context);
    if (!shared_) return;
    glGenFramebuffers(1, &elsewhere_);
    thread_ = std::thread(&Presenter::Run, this);
}

Presenter::~Presenter() {
    if (!shared_) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
    if (drawn_) glDeleteSync(static_cast<GLsync>(drawn_));
    glDeleteFramebuffers(1, &elsewhere_);
    SDL_GL_DeleteContext(shared_);
}

void Presenter::Show() {
    WaitUntilShown();
    const GLsync drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    glBindFramebuffer(GL_FRAMEBUFFER, elsewhere_);
    {
        std::lock_guard lock(mutex_);
        drawn_ = drawn;
        showing_ = true;
    }
    changed_.notify_all();
}

void Presenter::WaitUntilShown() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !showing_; });
}

void Presenter::Run() {
    SDL_GL_MakeCurrent(window_, shared_);
    while (true) {
        GLsync drawn;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stopping_ || drawn_; });
            if (!drawn_) break;
            drawn = static_cast<GLsync>(std::exchange(drawn_, nullptr));
        }
        // The game's context is shaded by threads of its own, so this one waits for them itself.
        while (glClientWaitSync(drawn, 0, 1'000'000'000) == GL_TIMEOUT_EXPIRED) {
        }
        glDeleteSync(drawn);
        SDL_GL_SwapWindow(window_);
        {
            std::lock_guard lock(mutex_);
            showing_ = false;
        }
        changed_.notify_all();
    }
    SDL_GL_MakeCurrent(window_, nullptr);
    // SDL frees what it keeps for each thread only for threads of its own making.
    SDL_TLSCleanup();
}

}  // namespace Engine
