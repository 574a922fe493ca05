#pragma once

#include "engine/core/data.h"

namespace Engine {

/// A required field or the target of a reference is missing. A template may leave those to whoever uses it, so the
/// content check lets them pass where it looks at a template on its own.
class IncompleteContent : public ContentError {
public:
    IncompleteContent(const Data& where, const std::string& message) : ContentError(where.Where() + ": " + message) {}
};

}  // namespace Engine
