#pragma once

#include <concepts>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>

namespace Engine {

/// Tells whether something still exists, and may outlive it.
using Lifetime = std::shared_ptr<const bool>;

/// Anything that can be held by a Ref, subscribe to an event or own a task.
class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    Lifetime lifetime() const { return alive_; }

    /// What the log calls this object.
    virtual std::string DebugName() const;

protected:
    /// Makes every Ref null and drops the routines, tasks and delayed calls that this object owns.
    void Expire();

private:
    std::shared_ptr<bool> alive_;
};

/// The name of a type with its namespaces, and without.
std::string FullTypeName(std::type_index type);
std::string TypeName(std::type_index type);

class NullReference : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

[[noreturn]] void ThrowNullReference(const std::type_info& pointerType);

/// A checked handle: null once its target is gone, and following it then throws. T is an Object, or an interface
/// that an Object implements; it may be incomplete where the Ref is only declared.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}

    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(U* target) : target_(target) {
        if (!target) return;
        if constexpr (std::derived_from<U, Object>) {
            alive_ = static_cast<const Object*>(target)->lifetime();
        } else {
            alive_ = dynamic_cast<const Object&>(*target).lifetime();
        }
    }

    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(U& target) : Ref(&target) {}

    template <class U>
        requires(!std::same_as<U, T> && std::convertible_to<U*, T*>)
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return alive_ && *alive_ ? target_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T& operator*() const { return *operator->(); }

    T* operator->() const {
        T* target = get();
        if (!target) ThrowNullReference(typeid(T*));
        return target;
    }

    /// The target as another type, or null when it is not one.
    template <class U>
    Ref<U> As() const {
        return dynamic_cast<U*>(get());
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* target_ = nullptr;
    Lifetime alive_;
};

}  // namespace Engine
