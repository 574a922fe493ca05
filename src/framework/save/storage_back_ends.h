#pragma once

#include <optional>

#include "framework/save/local_data.h"

namespace Zavrolen::Data::Local::IO {

class ILocalDataIOReader {
public:
    virtual ~ILocalDataIOReader() = default;

    /// Null when nothing is stored, and when what is stored cannot be read, which is then set aside. The module
    /// bears the name that it was asked for, whatever name is inside it.
    virtual std::shared_ptr<LocalSaveData> Load(const std::string& fileNameOrKey) = 0;

    /// Something was stored, readable or not.
    Event<> OnLoadDataCompleted;
    Event<> OnLoadDataFailed;
};

class ILocalDataIOWriter {
public:
    virtual ~ILocalDataIOWriter() = default;

    /// A write that fails leaves what was stored before.
    virtual void Save(const LocalSaveData& dataToSave, const std::string& fileNameOrKey) = 0;

    Event<bool> OnIsDirty;
    Event<> OnSaveDataCompleted;
    Event<> OnSaveDataFailed;
};

class ILocalDataIORemover {
public:
    virtual ~ILocalDataIORemover() = default;

    /// True when something was stored and is now gone.
    virtual bool Erase(const std::string& fileNameOrKey) = 0;

    Event<> OnRemoveDataCompleted;
    Event<> OnRemoveDataFailed;
};

class LocalDataReaderBase : public Component, public ILocalDataIOReader {};
class LocalDataWriterBase : public Component, public ILocalDataIOWriter {};
class LocalDataRemoverBase : public Component, public ILocalDataIORemover {};

class LocalDataWriterJson : public LocalDataWriterBase {
public:
    void Describe(Fields& fields) override { fields("encrypt", encrypt); }
    void Save(const LocalSaveData& dataToSave, const std::string& fileNameOrKey) override;
    bool SaveJson(const std::string& json, const std::string& fileNameOrKey);

    bool encrypt = true;

private:
    std::optional<std::string> prevJson_;
    bool keyLossReported_ = false;
};

class LocalDataReaderJSON : public LocalDataReaderBase {
public:
    void Describe(Fields& fields) override { fields("encrypt", encrypt); }
    std::shared_ptr<LocalSaveData> Load(const std::string& fileNameOrKey) override;
    /// The module in a file's contents; throws a SaveFormatError when there is none.
    std::shared_ptr<LocalSaveData> Decode(std::string_view contents) const;

    bool encrypt = true;

protected:
    virtual std::shared_ptr<LocalSaveData> GetDataFromJSON(std::string_view jsonData) const;
};

/// Also reads what the previous version wrote.
class LegacyLocalDataReaderJSON : public LocalDataReaderJSON {
    std::shared_ptr<LocalSaveData> GetDataFromJSON(std::string_view jsonData) const override;
};

class LocalDataRemoverJSON : public LocalDataRemoverBase {
public:
    bool Erase(const std::string& fileNameOrKey) override;
};

class LocalDataWriterBinary : public LocalDataWriterBase {
public:
    void Save(const LocalSaveData& dataToSave, const std::string& fileNameOrKey) override;
};

class LocalDataReaderBinary : public LocalDataReaderBase {
public:
    std::shared_ptr<LocalSaveData> Load(const std::string& fileNameOrKey) override;
};

/// Keeps the JSON text, never encrypted, as a stored setting.
class LocalDataWriterPrefs : public LocalDataWriterBase {
public:
    void Save(const LocalSaveData& dataToSave, const std::string& fileNameOrKey) override;
};

class LocalDataReaderPrefs : public LocalDataReaderBase {
public:
    std::shared_ptr<LocalSaveData> Load(const std::string& fileNameOrKey) override;
};

/// The dummies store nothing, and say so.
class LocalDataWriterDummy : public LocalDataWriterBase {
public:
    void Save(const LocalSaveData&, const std::string&) override;
};

class LocalDataReaderDummy : public LocalDataReaderBase {
public:
    std::shared_ptr<LocalSaveData> Load(const std::string&) override;
};

class LocalDataRemoverDummy : public LocalDataRemoverBase {
public:
    bool Erase(const std::string&) override;
};

}  // namespace Zavrolen::Data::Local::IO
