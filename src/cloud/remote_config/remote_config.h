#pragma once

#include <limits>
#include <variant>

#include "framework/utils/hook.h"
#include "sdk/event_parameters.h"

/// A remote value reaches its setting through two components on one object: a reader, which names it, and an action.
namespace Zavrolen::Data::Cloud::RemoteConfig {

/// The numbers that the game lives with, from `least` to `most`.
struct AcceptedRange {
    void Describe(Fields& fields);
    /// False, with a warning that names the remote value, when the value lies outside.
    bool Accepts(const std::string& parameterName, int value) const;

    int least = std::numeric_limits<int>::min();
    int most = std::numeric_limits<int>::max();
};

class ICloudRemoteConfigInitializer {
public:
    virtual ~ICloudRemoteConfigInitializer() = default;
    virtual Task<bool> Initialize() = 0;

    /// Also after a fetch that failed: the values are then an earlier run's, or the defaults.
    Event<> OnFetchAndActivateSuccessfulEvent;
};

class ICloudRemoteConfigLoader {
public:
    using Value = std::variant<std::string, bool, double, int, std::int64_t>;

    virtual ~ICloudRemoteConfigLoader() = default;

    /// False, with an error in the log, when the name is missing or its value has another form.
    template <class T>
    bool TryLoadValue(const std::string& parameterName, T& value) {
        if constexpr (isSupported<T>) {
            Value held = T{};
            const bool loaded = TryLoad(parameterName, held);
            value = loaded ? std::get<T>(held) : T{};
            return loaded;
        } else {
            throw std::logic_error("El tipo " + TypeName(typeid(T)) + " no es soportado.");
        }
    }

protected:
    template <class T>
    static constexpr bool isSupported = std::is_constructible_v<Value, std::in_place_type_t<T>>;

    /// Reads it as the type that `value` holds.
    virtual bool TryLoad(const std::string& parameterName, Value& value) = 0;
};

class CloudRemoteConfigInitializerBase : public Component, public ICloudRemoteConfigInitializer {
public:
    Task<bool> Initialize() override;

protected:
    virtual Task<bool> InitializeSDK() = 0;
};

class CloudRemoteConfigLoaderBase : public Component, public ICloudRemoteConfigLoader {};

class OnCloudRemoteConfigInitialized : public Utils::Hook<ICloudRemoteConfigInitializer> {
    virtual void DOOnCloudRemoteConfigInitialized() = 0;

    void OnCreate() override {
        // Guarded, so that one hook's failure does not cost the others their values.
        service->OnFetchAndActivateSuccessfulEvent.Subscribe(
            this, [this] { Log::Guarded(*this, [this] { DOOnCloudRemoteConfigInitialized(); }); });
    }
};

class ParameterReader : public OnCloudRemoteConfigInitialized {
public:
    void Describe(Fields& fields) override;

protected:
    static void LogResult(const std::string& parameterName, const Sdk::EventValue& value);

    Ref<ICloudRemoteConfigLoader> cloudRemoteConfigLoader;
};

template <class T>
class FetchParameterOnCloudRemoteConfigInitialized : public ParameterReader {
public:
    void Describe(Fields& fields) override {
        ParameterReader::Describe(fields);
        fields.Required("parameterName", parameterName_);
    }

    Event<T> OnFetchParameterEvent;

protected:
    /// Whether the game can live with it. A value it refuses is not handed on, and its setting keeps what it had.
    virtual bool Accepts(const std::string& /*parameterName*/, const T& /*value*/) const { return true; }

private:
    void DOOnCloudRemoteConfigInitialized() override {
        T value{};
        if (!cloudRemoteConfigLoader->TryLoadValue(parameterName_, value)) return;
        LogResult(parameterName_, value);
        if (Accepts(parameterName_, value)) OnFetchParameterEvent.Raise(value);
    }

    std::string parameterName_;
};

template <class T1, class T2>
class FetchMultipleParameterOnCloudRemoteConfigInitialized : public ParameterReader {
public:
    void Describe(Fields& fields) override {
        ParameterReader::Describe(fields);
        fields.Required("parameterName1", parameterName1_);
        fields.Required("parameterName2", parameterName2_);
    }

    Event<T1, T2> OnFetchParameterEvents;

private:
    void DOOnCloudRemoteConfigInitialized() override {
        T1 first{};
        T2 second{};
        if (!cloudRemoteConfigLoader->TryLoadValue(parameterName1_, first)) return;
        if (!cloudRemoteConfigLoader->TryLoadValue(parameterName2_, second)) return;
        LogResult(parameterName1_, first);
        LogResult(parameterName2_, second);
        OnFetchParameterEvents.Raise(first, second);
    }

    std::string parameterName1_;
    std::string parameterName2_;
};

class FetchBoolParameterOnCloudRemoteConfigInitialized : public FetchParameterOnCloudRemoteConfigInitialized<bool> {};
/// With `least` and `most`, the range of values that the game lives with.
class FetchIntParameterOnCloudRemoteConfigInitialized : public FetchParameterOnCloudRemoteConfigInitialized<int> {
public:
    void Describe(Fields& fields) override;

private:
    bool Accepts(const std::string& parameterName, const int& value) const override {
        return range_.Accepts(parameterName, value);
    }

    AcceptedRange range_;
};
class FetchStringParameterOnCloudRemoteConfigInitialized
    : public FetchParameterOnCloudRemoteConfigInitialized<std::string> {};
class FetchMultipleStringParameterOnCloudRemoteConfigInitialized
    : public FetchMultipleParameterOnCloudRemoteConfigInitialized<std::string, std::string> {};

class DoOnFetchBoolParameterOnCloudRemoteConfig : public Component {
    virtual void DOOnFetchBoolParameter(bool value) = 0;
    void OnCreate() override;
};

class DoOnFetchIntParameterOnCloudRemoteConfig : public Component {
    virtual void DOOnFetchIntParameter(int value) = 0;
    void OnCreate() override;
};

class DoOnFetchStringParameterOnCloudRemoteConfig : public Component {
    virtual void DOOnFetchStringParameter(const std::string& value) = 0;
    void OnCreate() override;
};

class DoOnFetchMultipleStringParameterOnCloudRemoteConfig : public Component {
    virtual void DOOnFetchMultipleStringParameter(const std::string& first, const std::string& second) = 0;
    void OnCreate() override;
};

void RegisterRemoteConfigTypes(TypeRegistry& types);

}  // namespace Zavrolen::Data::Cloud::RemoteConfig
