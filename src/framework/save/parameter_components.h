/*
 * Puts components around single saved values and around loose named values. A listener binds its
 * asset in Initialized and turns the value's change event into OnLocalDataParameterChangedEvent. A
 * reacting component on the same object finds that listener by value type in OnCreate and runs its
 * own hook, which may start a save. The setter works in the other direction, writing through an
 * asset that must already be bound. The generic data classes stand apart from this chain and split
 * storing from announcing.
 */
#pragma once

#include "framework/save/data_saver_listener.h"

/// Ready-made components around one saved value.
namespace Zavrolen::Data::Local {

// The event carries no value. T serves to tell the interfaces apart, so that a component reacting
// to float finds a float listener and not an int one on the same object.
template <class T>
class ILocalDataParameterListener {
public:
    virtual ~ILocalDataParameterListener() = default;

    Event<> OnLocalDataParameterChangedEvent;
};

/// Registers the value that its asset names, binds the asset and passes the value's changes on.
template <class T>
class ParameterDataSaverListener : public DataSaverListener, public ILocalDataParameterListener<T> {
public:
    void Describe(Fields& fields) override {
        DataSaverListener::Describe(fields);
        // Required, because Initialized dereferences the asset without a check of its own.
        fields.Required("parameterAsset", parameterAsset_);
        fields("defaultValue", defaultValue_);
    }

    // Only Initialized reads the asset, so this has to be called before it runs; an asset set
    // later is not bound by the call itself.
    void SetParameterAsset(Asset<LocalDataParameterAsset<T>> asset) { parameterAsset_ = std::move(asset); }

private:
    void Initialized() override {
        // Has to come before the subscription, which goes through the value that the asset is
        // bound to.
        Bind(*parameterAsset_, defaultValue_, Group());
        parameterAsset_->Bound().OnChangeValue.Subscribe(this,
                                                         [this] { this->OnLocalDataParameterChangedEvent.Raise(); });
    }

    Asset<LocalDataParameterAsset<T>> parameterAsset_;
    T defaultValue_{};
};

class IntParameterDataSaverListener : public ParameterDataSaverListener<int> {};
class BoolParameterDataSaverListener : public ParameterDataSaverListener<bool> {};
class FloatParameterDataSaverListener : public ParameterDataSaverListener<float> {};
class StringParameterDataSaverListener : public ParameterDataSaverListener<std::string> {};

/// Resolves a group that is nested in the listener's own.
class ParameterDataParentSaverListener : public DataSaverListener {
public:
    void Describe(Fields& fields) override;
    void SetParameterAsset(Asset<LocalDataParameterParentAsset> asset) { parameterAsset_ = std::move(asset); }

private:
    void Initialized() override;

    Asset<LocalDataParameterParentAsset> parameterAsset_;
};

/// Reacts to the parameter listener on its own object, if there is one.
template <class T>
class DOOnLocalDataParameterChanged : public Component {
public:
    void Describe(Fields& fields) override { fields("localData", localData); }

protected:
    virtual void DOOnChangeParameterAssetValue() = 0;

    // The lookup happens once, at creation: a listener added to the object afterwards is not
    // noticed, and without one the hook is never called from here.
    void OnCreate() override {
        if (auto* listener = object().template Get<ILocalDataParameterListener<T>>()) {
            listener->OnLocalDataParameterChangedEvent.Subscribe(this, [this] { DOOnChangeParameterAssetValue(); });
        }
    }

    // Does not filter the reaction, which follows the listener on the object whichever asset that
    // listener is bound to.
    Asset<LocalDataParameterAsset<T>> localData;
};

using DOOnLocalDataFloatParameterChanged = DOOnLocalDataParameterChanged<float>;

class DOSaveLocalDataOnLocalDataFloatParameterChanged : public DOOnLocalDataFloatParameterChanged {
public:
    void Describe(Fields& fields) override {
        DOOnLocalDataFloatParameterChanged::Describe(fields);
        fields.Inject(localDataSaver_);
    }

private:
    // The save runs inside the change event, so three changes in a row ask for three saves.
    void DOOnChangeParameterAssetValue() override { localDataSaver_->SaveLocalData(); }

    Ref<ILocalDataSaver> localDataSaver_;
};

/// Writes a preset value into a bound asset.
template <class T>
class ParameterDataAssetSetter : public Component {
public:
    void Describe(Fields& fields) override {
        fields.Required("parameterAsset", parameterAsset_);
        fields("parameterToSet", parameterToSet_);
        fields("sendChangeCallback", sendChangeCallback_);
    }

    // Goes through Bound(), so the asset must have been bound first, as ParameterDataSaverListener
    // does in Initialized.
    void SetValue() { parameterAsset_->Bound().SetValue(parameterToSet_, sendChangeCallback_); }

private:
    Asset<LocalDataParameterAsset<T>> parameterAsset_;
    T parameterToSet_{};
    // Handed to SetValue as it stands, so the change callback has to be asked for explicitly.
    bool sendChangeCallback_ = false;
};

class ParameterDataFloatAssetSetter : public ParameterDataAssetSetter<float> {
public:
    void SetFloatValue() { SetValue(); }
};

template <class T>
class ParameterDataMergeable : public Component, public Cloud::ICloudMergeable {
public:
    void Describe(Fields& fields) override { fields.Required("parameterAsset", parameterAsset); }

protected:
    Asset<LocalDataParameterAsset<T>> parameterAsset;
};

class ParameterDataFloatMergeable : public ParameterDataMergeable<float> {
public:
    // Takes a copy, so the field keeps this value until the next Refresh even if the asset changes
    // meanwhile.
    void Refresh() override { parameterReceivedFromServer = parameterAsset->GetValue(); }

    float parameterReceivedFromServer = 0;
};

/// A named value with a change event of its own, apart from the save data.
template <class T>
class ILocalGenericData {
public:
    virtual ~ILocalGenericData() = default;

    virtual const T& CurrentValue() const = 0;
    virtual const T& DefaultValue() const = 0;
    /// Announces a value without storing it.
    virtual void DoCurrentValue(const T& value) = 0;
    /// Stores a value without announcing it.
    virtual void SetCurrentValue(T value) = 0;

    Event<> OnInitialize;
    // The argument is the reference given to DoCurrentValue; a handler that needs the value later
    // should copy it.
    Event<const T&> OnChangeValue;
};

template <class T>
class LocalGenericData : public Component, public ILocalGenericData<T> {
public:
    void Describe(Fields& fields) override {
        fields("parameterName", parameterName);
        fields("defaultValue", defaultValue_);
        fields("currentValue", currentValue_);
    }

    // Returns a reference to the member, so a later SetCurrentValue also changes what an earlier
    // caller sees through it.
    const T& CurrentValue() const override { return currentValue_; }
    const T& DefaultValue() const override { return defaultValue_; }
    // With 3 stored, DoCurrentValue(7) hands 7 to the listeners while CurrentValue() still returns
    // 3. To do both, call SetCurrentValue first, so that handlers reading CurrentValue() find the
    // new value.
    void DoCurrentValue(const T& value) override { this->OnChangeValue.Raise(value); }
    void SetCurrentValue(T value) override { currentValue_ = std::move(value); }

    std::string parameterName;

private:
    T defaultValue_{};
    T currentValue_{};
};

using ILocalGenericIntData = ILocalGenericData<int>;
using ILocalGenericFloatData = ILocalGenericData<float>;
using ILocalGenericLongData = ILocalGenericData<std::int64_t>;
using ILocalGenericStringData = ILocalGenericData<std::string>;

class LocalGenericIntData : public LocalGenericData<int> {};
class LocalGenericFloatData : public LocalGenericData<float> {};
class LocalGenericLongData : public LocalGenericData<std::int64_t> {};
class LocalGenericStringData : public LocalGenericData<std::string> {};

}  // namespace Zavrolen::Data::Local
