#pragma once

#include "engine/core/resources.h"
#include "framework/save/local_data.h"

namespace Zavrolen::Data::Local {

inline constexpr ResourceFolder parameterFolder{"save", ResourceFolder::Library};

/// Fails unless the asset's `type` is the one that its user needs.
void DescribeParameterType(Fields& fields, std::string_view needed);

/// A named handle to one saved value, shared by all who name it. A listener binds it once the data has loaded.
template <class T>
class LocalDataParameterAsset {
public:
    static constexpr ResourceFolder folder = parameterFolder;

    void Describe(Fields& fields) {
        DescribeParameterType(fields, std::same_as<T, int>            ? "int"
                                      : std::same_as<T, bool>         ? "bool"
                                      : std::same_as<T, std::int64_t> ? "long"
                                      : std::same_as<T, float>        ? "float"
                                                                      : "string");
        fields.Required("parameterName", parameterName_);
        // An integer alone can be read before it is bound.
        if constexpr (std::same_as<T, int>) {
            int value = 0;
            fields("parameter", value);
            SetData(std::make_shared<LocalData<int>>(parameterName_, value));
        }
    }

    const std::string& ParameterName() const { return parameterName_; }
    void SetName(std::string name) { parameterName_ = std::move(name); }

    const std::shared_ptr<LocalData<T>>& parameterData() const { return parameterData_; }
    void SetData(std::shared_ptr<LocalData<T>> value) { parameterData_ = std::move(value); }

    /// The bound value; throws when there is none.
    LocalData<T>& Bound() const {
        if (!parameterData_) throw NullReference("The save parameter <" + parameterName_ + "> is not bound");
        return *parameterData_;
    }

    const T& GetValue() const { return Bound().Content(); }
    const T& Content() const { return GetValue(); }

    /// Does nothing while unbound.
    void SetValue(T value, bool notify) const {
        if (parameterData_) parameterData_->SetValue(std::move(value), notify);
    }

private:
    std::string parameterName_;
    std::shared_ptr<LocalData<T>> parameterData_;
};

using LocalDataParameterIntAsset = LocalDataParameterAsset<int>;
using LocalDataParameterBoolAsset = LocalDataParameterAsset<bool>;
using LocalDataParameterLongAsset = LocalDataParameterAsset<std::int64_t>;
using LocalDataParameterStringAsset = LocalDataParameterAsset<std::string>;
using LocalDataParameterFloatAsset = LocalDataParameterAsset<float>;

/// The same for a group.
class LocalDataParameterParentAsset {
public:
    static constexpr ResourceFolder folder = parameterFolder;

    void Describe(Fields& fields);

    const std::string& ParentName() const { return parentName_; }
    void SetName(std::string name) { parentName_ = std::move(name); }

    LocalDataParent* Data() const { return data_.get(); }
    void SetData(std::shared_ptr<LocalDataParent> group) { data_ = std::move(group); }

private:
    std::string parentName_;
    std::shared_ptr<LocalDataParent> data_ = std::make_shared<LocalDataParent>("");
};

}  // namespace Zavrolen::Data::Local
