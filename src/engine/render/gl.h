#pragma once

#include <string_view>

#include "engine/core/math.h"
#include "engine/core/object.h"

/// What the world and the interface share of OpenGL. Everything here needs the window's context.
namespace Engine::Gl {

/// Whether there is a window, and so a context.
bool Available();

/// Owns one object of the context. It may outlive the window, which takes its objects with it.
class Name {
public:
    enum class Kind { Texture, Buffer, VertexArray, Framebuffer, Renderbuffer, Program };

    Name() = default;
    explicit Name(Kind kind);
    Name(Name&& other) noexcept;
    Name& operator=(Name&& other) noexcept;
    ~Name();

    /// 0 when there is none, or its context has gone.
    unsigned id() const { return context_ && *context_ ? id_ : 0; }
    explicit operator bool() const { return id() != 0; }

private:
    Kind kind_ = Kind::Texture;
    unsigned id_ = 0;
    Lifetime context_;
};

/// A point in the stream of draws, passed once the driver has done all before it. Setting one hands those draws over.
class Fence {
public:
    Fence() = default;
    static Fence Set();
    Fence(Fence&& other) noexcept;
    Fence& operator=(Fence&& other) noexcept;
    ~Fence();

    /// Asks without waiting. True too when its context has gone.
    bool Passed() const;

private:
    void* sync_ = nullptr;
    Lifetime context_;
};

/// A linked pair of shaders. The sources come without the version and precision lines, and place their inputs with
/// layout(location = N). A mistake in them throws.
class Program {
public:
    Program() = default;
    Program(std::string_view vertex, std::string_view fragment, std::string_view defines = {});

    explicit operator bool() const { return static_cast<bool>(name_); }
    void Use() const;
    int Location(const char* uniform) const;

    /// For the program in use.
    void Set(const char* uniform, int value) const;
    void Set(const char* uniform, float value) const;
    void Set(const char* uniform, Vec2 value) const;
    void Set(const char* uniform, Vec3 value) const;
    void Set(const char* uniform, Vec4 value) const;
    void Set(const char* uniform, const Mat4& value) const;

private:
    Name name_;
};

}  // namespace Engine::Gl
