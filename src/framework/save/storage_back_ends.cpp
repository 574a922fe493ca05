/*
 * Stores modules as JSON files, binary files or stored settings, and reads them back. Writers turn
 * a module into text or bytes, replace what was stored and announce the outcome. Readers share one
 * pattern: nothing stored means failure and null, while unreadable content is set aside and also
 * gives null. The JSON reader decodes in steps, with a virtual last step through which the legacy
 * reader adds conversion of the older layout. The conversion flag, set by JSON writes, is the
 * state that links writer and legacy reader.
 */
#include "framework/save/storage_back_ends.h"

#include "engine/storage/files.h"
#include "engine/storage/stored_settings.h"
#include "framework/save/cripto_save_load.h"
#include "framework/save/save_formats.h"

namespace Zavrolen::Data::Local::IO {
namespace {

namespace CriptoSaveLoad = Encrypt::CriptoSaveLoad;

constexpr char jsonExtension[] = ".json";
constexpr char binaryExtension[] = ".zavrolen";
constexpr char conversionFlag[] = "DontCheckLegacyData";

using Parser = std::function<std::shared_ptr<LocalSaveData>(std::string_view)>;

// The extension is appended as plain text, so the name "slot.1" gives "slot.1.json" and keeps its
// own dot.
std::filesystem::path PathOf(const std::string& name, const char* extension) {
    return DataFolder() / (name + extension);
}

// Only a SaveFormatError counts as unreadable content; any other exception leaves this function
// before OnLoadDataCompleted is raised. After a SaveFormatError the module is still null, and that
// is what the caller gets.
std::shared_ptr<LocalSaveData> LoadFile(ILocalDataIOReader& reader, const std::string& name, const char* extension,
                                        const Parser& parse) {
    const std::filesystem::path path = PathOf(name, extension);
    if (!Files::Exists(path)) {
        reader.OnLoadDataFailed.Raise();
        return nullptr;
    }
    std::shared_ptr<LocalSaveData> module;
    try {
        module = parse(Files::Read(path).value_or(""));
        // The loader passes this name to the reader and the saver to the writer, so a different
        // name from inside the file would send the next save elsewhere.
        module->saveDataModuleName = name;
    } catch (const SaveFormatError& error) {
        Files::SetAside(path, error.what());
    }
    reader.OnLoadDataCompleted.Raise();
    return module;
}

// Never overwrites an earlier copy: for "slot" it tries "slot.damaged", then "slot.damaged2",
// "slot.damaged3" and so on. The copy is made before the original is deleted.
void SetSettingAside(const std::string& key, std::string_view reason) {
    std::string aside = key + ".damaged";
    for (int number = 2; StoredSettings::HasKey(aside); ++number) aside = fmt::format("{}.damaged{}", key, number);
    StoredSettings::SetString(aside, StoredSettings::GetString(key));
    StoredSettings::DeleteKey(key);
    Log::Warning("The stored setting {} could not be read ({}); it has been kept as {}.", key, reason, aside);
}

void Announce(ILocalDataIOWriter& writer, bool written) {
    (written ? writer.OnSaveDataCompleted : writer.OnSaveDataFailed).Raise();
}

}  // namespace

void LocalDataWriterJson::Save(const LocalSaveData& dataToSave, const std::string& fileNameOrKey) {
    std::string text = ToJson(dataToSave);
    if (encrypt) text = CriptoSaveLoad::EncryptString(text);
    // Compares the text in its stored form, after any encryption. Before the first successful
    // write prevJson_ is empty and the comparison is true.
    OnIsDirty.Raise(text != prevJson_);
    // The next start could not read it, and would set it aside: the last save it can read is worth more.
    if (encrypt && !CriptoSaveLoad::KeyKept()) {
        // exchange returns the old flag, so the warning is logged once per writer, while the
        // failure is announced on every attempt.
        if (!std::exchange(keyLossReported_, true)) {
            Log::Warning("Progress is not being kept: the key of the saves cannot be stored in {}.",
                         DataFolder().string());
        }
        Announce(*this, false);
        return;
    }
    // Remembered only after a successful write, so text that could not be stored still counts as
    // dirty next time.
    if (SaveJson(text, fileNameOrKey)) prevJson_ = std::move(text);
}

// Stores the text as given: a direct caller gets no encryption and no dirty check.
bool LocalDataWriterJson::SaveJson(const std::string& json, const std::string& fileNameOrKey) {
    const bool written = Files::Replace(PathOf(fileNameOrKey, jsonExtension), json);
    // Tells the legacy reader that this installation has written the current layout, which settles
    // texts whose layout is unclear.
    if (written) StoredSettings::SetInt(conversionFlag, 1);
    Announce(*this, written);
    return written;
}

std::shared_ptr<LocalSaveData> LocalDataReaderJSON::Load(const std::string& fileNameOrKey) {
    return LoadFile(*this, fileNameOrKey, jsonExtension,
                    [this](std::string_view contents) { return Decode(contents); });
}

// Everything after the last brace is dropped, so {"a":1}xx becomes {"a":1}. Without any brace,
// rfind gives npos, adding 1 wraps to 0 and the text ends up empty.
std::shared_ptr<LocalSaveData> LocalDataReaderJSON::Decode(std::string_view contents) const {
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    if (contents.starts_with(byteOrderMark)) contents.remove_prefix(byteOrderMark.size());
    // The reader's encrypt setting must match the one the writer used; nothing here detects which
    // form the contents have.
    std::string text = encrypt ? CriptoSaveLoad::DecryptString(contents, "") : std::string(contents);
    // Takes off the cipher's padding.
    text.erase(text.rfind('}') + 1);
    return GetDataFromJSON(text);
}

std::shared_ptr<LocalSaveData> LocalDataReaderJSON::GetDataFromJSON(std::string_view jsonData) const {
    try {
        return FromJson(jsonData);
    } catch (const SaveFormatError& error) {
        if (!jsonData.empty()) Log::Info("Error converting data to JSON {}", error.what());
        // Passed on so that the caller can set the stored data aside.
        throw;
    }
}

std::shared_ptr<LocalSaveData> LegacyLocalDataReaderJSON::GetDataFromJSON(std::string_view jsonData) const {
    // The flag lives in another file, which can be lost or restored on its own; the text knows best.
    const JsonLayout layout = LayoutOf(jsonData);
    // Text that is clearly current is parsed and never converted, so its errors go to the caller.
    // Unclear text is parsed as current first if the flag exists, and converted if that fails.
    // Unclear text without the flag, and text of the previous version, go straight to the
    // conversion.
    if (layout == JsonLayout::Current || (layout == JsonLayout::Unclear && StoredSettings::HasKey(conversionFlag))) {
        try {
            return FromJson(jsonData);
        } catch (const SaveFormatError&) {
            if (layout == JsonLayout::Current) throw;
            Log::Info("FIX user data!!");
        }
    }
    return FromJson(LegacyDataFixer().FixData(jsonData));
}

bool LocalDataRemoverJSON::Erase(const std::string& fileNameOrKey) {
    const std::filesystem::path path = PathOf(fileNameOrKey, jsonExtension);
    // Remove is tried only on an existing file, so a missing one gives false without a removal
    // attempt.
    return Files::Exists(path) && Files::Remove(path);
}

// Raises no OnIsDirty, so with this writer a saver's IsDirty keeps its value.
void LocalDataWriterBinary::Save(const LocalSaveData& dataToSave, const std::string& fileNameOrKey) {
    Announce(*this, Files::Replace(PathOf(fileNameOrKey, binaryExtension), ToBinary(dataToSave)));
}

std::shared_ptr<LocalSaveData> LocalDataReaderBinary::Load(const std::string& fileNameOrKey) {
    return LoadFile(*this, fileNameOrKey, binaryExtension, FromBinary);
}

void LocalDataWriterPrefs::Save(const LocalSaveData& dataToSave, const std::string& fileNameOrKey) {
    StoredSettings::SetString(fileNameOrKey, ToJson(dataToSave));
    // The outcome announced is that of storing the settings as a whole, not of setting this one
    // key.
    Announce(*this, StoredSettings::Save());
}

std::shared_ptr<LocalSaveData> LocalDataReaderPrefs::Load(const std::string& fileNameOrKey) {
    if (!StoredSettings::HasKey(fileNameOrKey)) {
        OnLoadDataFailed.Raise();
        return nullptr;
    }
    const std::string text = StoredSettings::GetString(fileNameOrKey);
    // Raised before parsing, so it reports that something was stored and not that it was readable;
    // the null result tells the difference.
    OnLoadDataCompleted.Raise();
    try {
        std::shared_ptr<LocalSaveData> module = FromJson(text);
        module->saveDataModuleName = fileNameOrKey;
        return module;
    } catch (const SaveFormatError& error) {
        SetSettingAside(fileNameOrKey, error.what());
        return nullptr;
    }
}

void LocalDataWriterDummy::Save(const LocalSaveData&, const std::string&) {
    Log::Error("DummySaver, no se está guardando nada");
}

std::shared_ptr<LocalSaveData> LocalDataReaderDummy::Load(const std::string&) {
    Log::Error("LocalDataReaderDummy, no se está cargando nada");
    // Null is also the answer for nothing stored, so the loader keeps the module it has.
    return nullptr;
}

bool LocalDataRemoverDummy::Erase(const std::string&) {
    Log::Error("LocalDataRemoverDummy, no se está eliminando nada");
    return false;
}

}  // namespace Zavrolen::Data::Local::IO
