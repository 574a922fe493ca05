/*
 * Wraps OpenGL names, fences and shader programs in owners that can be moved but not copied. Each
 * takes the window's lifetime when it is made and looks at it again before it frees anything,
 * because the context's objects go with the window. Program builds on Name: its constructor
 * compiles, attaches and links, and Use must come before Set.
 */
#include "engine/render/gl.h"

#include <epoxy/gl.h>

#include <utility>

#include "engine/core/runtime.h"
#include "engine/input/window.h"

namespace Engine::Gl {
namespace {

void Attach(GLuint program, GLenum stage, std::string_view source, std::string_view defines) {
    // The version has to be the first line of a shader, so the defines can only follow it.
    const std::string text = fmt::format("#version 300 es\nprecision highp float;\n{}\n{}", defines, source);
    const char* start = text.c_str();
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &start, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    char log[2048] = "";
    if (!compiled) glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glAttachShader(program, shader);
    // Only marks the shader: it lives on while attached and goes with the program. Done before the
    // throw, so that a failure leaves nothing behind.
    glDeleteShader(shader);
    if (!compiled) throw std::runtime_error(fmt::format("a shader does not compile: {}", log));
}

/// What an object of the context lives as long as; there is no context without the window.
Lifetime ContextLifetime() {
    const Window* window = Runtime::TryGet<Window>();
    if (!window) throw std::logic_error("drawing needs a window");
    return window->lifetime();
}

}  // namespace

bool Available() {
    return Runtime::TryGet<Window>() != nullptr;
}

Name::Name(Kind kind) : kind_(kind), context_(ContextLifetime()) {
    switch (kind) {
        case Kind::Texture: glGenTextures(1, &id_); break;
        case Kind::Buffer: glGenBuffers(1, &id_); break;
        case Kind::VertexArray: glGenVertexArrays(1, &id_); break;
        case Kind::Framebuffer: glGenFramebuffers(1, &id_); break;
        case Kind::Renderbuffer: glGenRenderbuffers(1, &id_); break;
        case Kind::Program: id_ = glCreateProgram(); break;
    }
}

// Starts from the empty defaults, so the swap leaves the other one owning nothing.
Name::Name(Name&& other) noexcept {
    *this = std::move(other);
}

Name& Name::operator=(Name&& other) noexcept {
    // What this one owned goes to the other, whose destructor frees it later.
    std::swap(kind_, other.kind_);
    std::swap(id_, other.id_);
    std::swap(context_, other.context_);
    return *this;
}

Name::~Name() {
    // Also taken when the context has gone, and the object with it.
    if (!*this) return;
    switch (kind_) {
        case Kind::Texture: glDeleteTextures(1, &id_); break;
        case Kind::Buffer: glDeleteBuffers(1, &id_); break;
        case Kind::VertexArray: glDeleteVertexArrays(1, &id_); break;
        case Kind::Framebuffer: glDeleteFramebuffers(1, &id_); break;
        case Kind::Renderbuffer: glDeleteRenderbuffers(1, &id_); break;
        case Kind::Program: glDeleteProgram(id_); break;
    }
}

Fence Fence::Set() {
    Fence fence;
    // Taken first, as it throws without a window, before there is a sync object to lose.
    fence.context_ = ContextLifetime();
    fence.sync_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    return fence;
}

Fence::Fence(Fence&& other) noexcept {
    *this = std::move(other);
}

Fence& Fence::operator=(Fence&& other) noexcept {
    std::swap(sync_, other.sync_);
    std::swap(context_, other.context_);
    return *this;
}

Fence::~Fence() {
    if (sync_ && context_ && *context_) glDeleteSync(static_cast<GLsync>(sync_));
}

bool Fence::Passed() const {
    // A fence that was never set counts as passed. The timeout of 0 makes the call a mere
    // question, and any answer but a timeout, an error included, is a yes.
    return !sync_ || !context_ || !*context_ ||
           glClientWaitSync(static_cast<GLsync>(sync_), 0, 0) != GL_TIMEOUT_EXPIRED;
}

Program::Program(std::string_view vertex, std::string_view fragment, std::string_view defines)
    : name_(Name::Kind::Program) {
    // If this throws, name_ is already whole and its destructor deletes the program.
    Attach(name_.id(), GL_VERTEX_SHADER, vertex, defines);
    Attach(name_.id(), GL_FRAGMENT_SHADER, fragment, defines);
    glLinkProgram(name_.id());
    GLint linked = 0;
    glGetProgramiv(name_.id(), GL_LINK_STATUS, &linked);
    if (linked) return;
    char log[2048] = "";
    glGetProgramInfoLog(name_.id(), sizeof log, nullptr, log);
    throw std::runtime_error(fmt::format("two shaders do not link: {}", log));
}

void Program::Use() const {
    glUseProgram(name_.id());
}

int Program::Location(const char* uniform) const {
    // Gives -1 for a name that the linked program does not use, and OpenGL ignores values set
    // there.
    return glGetUniformLocation(name_.id(), uniform);
}

void Program::Set(const char* uniform, int value) const {
    glUniform1i(Location(uniform), value);
}

void Program::Set(const char* uniform, float value) const {
    glUniform1f(Location(uniform), value);
}

void Program::Set(const char* uniform, Vec2 value) const {
    glUniform2fv(Location(uniform), 1, &value.x);
}

void Program::Set(const char* uniform, Vec3 value) const {
    glUniform3fv(Location(uniform), 1, &value.x);
}

void Program::Set(const char* uniform, Vec4 value) const {
    glUniform4fv(Location(uniform), 1, &value.x);
}

void Program::Set(const char* uniform, const Mat4& value) const {
    // glm stores columns first, as OpenGL does, so nothing is transposed.
    glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, &value[0].x);
}

}  // namespace Engine::Gl
