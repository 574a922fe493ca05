#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "framework/framework.h"

namespace Zavrolen::Utils {

/// A list with a cursor that wraps round. Current, Next and Previous throw std::out_of_range when it is empty.
template <class T>
class CircularList : public std::vector<T> {
public:
    CircularList() = default;
    explicit CircularList(std::vector<T> items) : std::vector<T>(std::move(items)) {}
    explicit CircularList(int index) : Index(index) {}

    T& Current() { return this->at(Index); }

    T& Next() {
        if (!this->empty()) Index = (Index + 1) % Count();
        return Current();
    }

    T& Previous() {
        if (--Index < 0) MoveToEnd();
        return Current();
    }

    void Reset() { Index = 0; }
    void MoveToEnd() { Index = Count() - 1; }

    int Index = 0;

private:
    int Count() const { return static_cast<int>(this->size()); }
};

/// A boolean that announces every turn, even to the state that it already has.
class Switch {
public:
    explicit Switch(bool state = false) : State(state) {}
    static Switch On() { return Switch(true); }
    static Switch Off() { return Switch(false); }

    void TurnOn() { OnSwitch.Raise(State = true); }
    void TurnOff() { OnSwitch.Raise(State = false); }

    bool State;
    Event<bool> OnSwitch;
};

/// Functions that are asked in turn until one gives the wanted answer.
template <class T>
class MethodReuniter {
public:
    using Method = std::function<T()>;

    void AddMethod(Method method) { methods_.push_back(std::move(method)); }
    const std::vector<Method>& Methods() const { return methods_; }

    bool CheckAtLeastOne(const T& value) const {
        return std::any_of(methods_.begin(), methods_.end(),
                           [&](const Method& method) { return method && method() == value; });
    }

private:
    std::vector<Method> methods_;
};

/// A map that is stored, and written in content, as two parallel lists.
template <class Key, class Value>
class SerializedDictionary : public std::map<Key, Value> {
public:
    void Describe(Fields& fields) {
        fields("keyData", keyData);
        fields("valueData", valueData);
        fields.AfterLinking([this] { OnAfterDeserialize(); });
    }

    void OnBeforeSerialize() {
        keyData.clear();
        valueData.clear();
        for (const auto& [key, value] : *this) {
            keyData.push_back(key);
            valueData.push_back(value);
        }
    }

    void OnAfterDeserialize() {
        this->clear();
        for (std::size_t i = 0; i < std::min(keyData.size(), valueData.size()); ++i) (*this)[keyData[i]] = valueData[i];
    }

    std::vector<Key> keyData;
    std::vector<Value> valueData;
};

}  // namespace Zavrolen::Utils
