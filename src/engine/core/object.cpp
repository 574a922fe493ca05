/*
 * Ends the lifetime that an object shares with its Refs and event handlers, and makes type names
 * readable for messages.
 */
#include "engine/core/object.h"

#include <cxxabi.h>

#include "engine/core/runtime.h"
#include "engine/core/scheduler.h"

namespace Engine {

Object::Object() : alive_(std::make_shared<bool>(true)) {}

Object::~Object() {
    Expire();
}

std::string Object::DebugName() const {
    return TypeName(typeid(*this));
}

void Object::Expire() {
    // Only the first call does anything, so a derived class may expire early and the destructor
    // can still call this. The flag falls before the scheduler is told, so Refs are already null
    // by then.
    if (!std::exchange(*alive_, false)) return;
    if (Scheduler* scheduler = Runtime::TryGet<Scheduler>()) scheduler->Drop(this);
}

std::string FullTypeName(std::type_index type) {
    // The demangled name is allocated with malloc, hence std::free. It is null on failure.
    const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                      std::free);
    return name ? name.get() : type.name();
}

std::string TypeName(std::type_index type) {
    const std::string name = FullTypeName(type);
    // Searches backwards from the first '<', so scopes inside template arguments do not count:
    // "A::B<C::D>" becomes "B<C::D>".
    const std::size_t scope = name.rfind("::", name.find('<'));
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

void ThrowNullReference(const std::type_info& pointerType) {
    std::string name = TypeName(pointerType);
    // Removes the '*' of the pointer type.
    name.pop_back();
    throw NullReference("followed a null reference to " + name);
}

}  // namespace Engine
