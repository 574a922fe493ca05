#pragma once

#include <set>

#include "engine/scene/scenes.h"

namespace Engine {

/// Exists during the content check, to collect the templates that fields name: those are instantiated as they stand,
/// so they must be complete.
struct TemplateUses : Object {
    void Add(const ObjectTemplate& used) {
        if (seen.insert(used.definition().Hash()).second) unchecked.push_back(used);
    }

    std::set<std::uint64_t> seen;
    std::vector<ObjectTemplate> unchecked;
};

}  // namespace Engine
