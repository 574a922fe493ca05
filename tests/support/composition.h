#pragma once

#include "engine/core/content.h"
#include "engine/core/runtime.h"
#include "engine/injection/container.h"

namespace Testing {

/// Builds the container from these keys of the shipped context, with more YAML laid over them.
inline void ComposeFromContext(std::initializer_list<const char*> keys, const std::string& over = {}) {
    using namespace Engine;
    const Data& shipped = Content::Read("templates/context.yaml");
    std::vector<Data::Entry> entries;
    for (const char* key : keys) entries.push_back({key, shipped[key]});
    const Data context = shipped.WithEntries(std::move(entries)).MergedWith(Data::Parse("name: Context\n" + over));
    Runtime::Get<Container>().Build(ObjectTemplate(context));
}

}  // namespace Testing
