#pragma once

#include <stdexcept>

#include "framework/save/local_data.h"

/// A module as text or bytes; docs/save-data.md gives the layouts. Every parser takes any input at all, and throws a
/// SaveFormatError for what is not a module.
namespace Zavrolen::Data::Local {

class SaveFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string ToJson(const LocalSaveData& module, bool indented = true);
std::shared_ptr<LocalSaveData> FromJson(std::string_view json);

enum class JsonLayout { Current, PreviousVersion, Unclear };
JsonLayout LayoutOf(std::string_view json);

class LegacyDataFixer {
public:
    /// Turns a previous-version text into the current layout: a module "Data" with every value at its root.
    std::string FixData(std::string_view jsonString) const;
};

std::string ToBinary(const LocalSaveData& module);
std::shared_ptr<LocalSaveData> FromBinary(std::string_view bytes);

}  // namespace Zavrolen::Data::Local
