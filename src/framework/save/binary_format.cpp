/*
 * Turns a save module into a compact byte string and back. Writer and Reader mirror each other
 * step by step: signature, module name, the two maps, the typed lists, and last a checksum over
 * everything before it. No field names or offsets are stored, so both sides must visit the same
 * fields in the same order, and a change to one needs the same change in the other. Reader throws
 * SaveFormatError on the first thing that does not fit.
 */
#include <bit>

#include "framework/save/save_formats.h"

namespace Zavrolen::Data::Local {
namespace {

constexpr std::string_view signature = "ZAVR\x01";
// Limits the recursion of Map, Entry, Body and Group, so that deeply nested input ends in an error
// and does not exhaust the stack.
constexpr int deepestGroup = 64;

// These numbers are written into the bytes, Bare as 0 through Float as 6. Reordering them or
// inserting one in the middle would change the meaning of existing saves; a new kind belongs at
// the end.
enum class Kind : std::uint8_t { Bare, Group, Int, Bool, Long, String, Float };

// Any type not named here counts as String, so a new value type needs its own branch as well as
// its own Kind.
template <class T>
constexpr Kind kindOf = std::same_as<T, int>            ? Kind::Int
                        : std::same_as<T, bool>         ? Kind::Bool
                        : std::same_as<T, std::int64_t> ? Kind::Long
                        : std::same_as<T, float>        ? Kind::Float
                                                        : Kind::String;

/// FNV-1a, which any one changed byte changes.
std::uint32_t Checksum(std::string_view bytes) {
    std::uint32_t hash = 2166136261u;
    for (const unsigned char byte : bytes) hash = (hash ^ byte) * 16777619u;
    return hash;
}

class Writer {
public:
    // Callable only on a temporary, because it moves the finished bytes out and leaves the writer
    // spent.
    std::string Module(const LocalSaveData& module) && {
        Write(module.saveDataModuleName);
        Map(module.storedData);
        Map(module.serializedData.storedDataFromDeserialization);
        // ForEachList gives the typed lists to both Writer and Reader, so its order is part of the
        // format.
        LocalSaveDataSerialized::ForEachList(module.serializedData, [this](const char*, const auto& list) {
            Count(list.size());
            for (const auto& value : list) Entry(value);
        });
        // Taken before its own four bytes are appended; it covers the signature too, since bytes_
        // starts with it.
        Write(Checksum(bytes_));
        return std::move(bytes_);
    }

private:
    template <std::integral T>
    void Write(T value) {
        // Writes the lowest byte first whatever the machine's byte order: the int 258 becomes 02
        // 01 00 00. A negative value is sign-extended by the cast and cut to its own width, so -2
        // becomes FE FF FF FF.
        for (std::size_t i = 0; i < sizeof(T); ++i)
            bytes_ += static_cast<char>(static_cast<std::uint64_t>(value) >> 8 * i);
    }

    // Stores the exact bit pattern, so the value comes back without rounding.
    void Write(float value) { Write(std::bit_cast<std::uint32_t>(value)); }
    void Count(std::size_t count) { Write(static_cast<std::uint32_t>(count)); }

    void Write(const std::string& text) {
        Count(text.size());
        bytes_ += text;
    }

    void Map(const LocalDataMap& map) {
        Count(map.size());
        for (const auto& [key, entry] : map) {
            Write(key);
            Entry(entry);
        }
    }

    // Writes the kind, then the body that belongs to it, then three texts that every entry has. A
    // value's body is its content and merge type, a group's is a nested map, and a bare entry has
    // none.
    void Entry(const std::shared_ptr<LocalDataBase>& entry) {
        const bool isValue = VisitValue(entry, [this]<class T>(const std::shared_ptr<LocalData<T>>& value) {
            Write(static_cast<std::uint8_t>(kindOf<T>));
            Write(value->Content());
            Write(static_cast<std::uint8_t>(value->mergeType));
        });
        if (!isValue) {
            const auto* group = dynamic_cast<LocalDataParent*>(entry.get());
            Write(static_cast<std::uint8_t>(group ? Kind::Group : Kind::Bare));
            if (group) Map(group->localDatas);
        }
        for (const std::string* text : {&entry->label, &entry->prefix, &entry->m_fullLabel}) Write(*text);
    }

    std::string bytes_{signature};
};

/// Nothing is reserved on the word of a count, so a false one only runs into the end of the bytes.
class Reader {
public:
    // Both views point into the caller's bytes, which must outlive the reader. The module it
    // returns holds its own copies.
    explicit Reader(std::string_view bytes) : all_(bytes), rest_(bytes) {}

    std::shared_ptr<LocalSaveData> Module() {
        Expect(Take(signature.size()) == signature, "it is not a save file");
        auto module = std::make_shared<LocalSaveData>();
        module->saveDataModuleName = Read<std::string>();
        module->storedData = Map(0);
        module->serializedData.storedDataFromDeserialization = Map(0);
        LocalSaveDataSerialized::ForEachList(
            module->serializedData, [this]<class T>(const char*, LocalDataList<T>& list) {
                for (auto count = Read<std::uint32_t>(); count > 0; --count) {
                    // The cast gives null when the entry is of another kind than the list, which
                    // the next line turns into an error.
                    list.push_back(std::dynamic_pointer_cast<LocalData<T>>(Entry(0)));
                    Expect(list.back() != nullptr, "a list holds another kind of entry");
                }
            });
        // The length of all_ less that of rest_ is what has been read so far, so this must be
        // computed before the stored checksum is taken.
        const std::uint32_t checksum = Checksum(all_.substr(0, all_.size() - rest_.size()));
        // Reading first takes the last four bytes from rest_; only then does the emptiness test
        // show whether anything follows the checksum.
        Expect(Read<std::uint32_t>() == checksum && rest_.empty(), "its checksum is wrong");
        return module;
    }

private:
    static void Expect(bool condition, const char* otherwise) {
        if (!condition) throw SaveFormatError(otherwise);
    }

    // Every read goes through here, so this one length test covers them all.
    std::string_view Take(std::size_t count) {
        Expect(count <= rest_.size(), "it ends too soon");
        const std::string_view taken = rest_.substr(0, count);
        rest_.remove_prefix(count);
        return taken;
    }

    template <class T>
    T Read() {
        if constexpr (std::same_as<T, std::string>) {
            return std::string(Take(Read<std::uint32_t>()));
        } else if constexpr (std::same_as<T, float>) {
            return std::bit_cast<float>(Read<std::uint32_t>());
        } else {
            std::uint64_t value = 0;
            int shift = 0;
            // Rebuilds the number from its lowest byte up: 02 01 00 00 gives 2 + (1 << 8) = 258.
            for (const std::uint8_t byte : Take(sizeof(T)))
                value |= std::uint64_t{byte} << std::exchange(shift, shift + 8);
            if constexpr (std::same_as<T, bool>) Expect(value <= 1, "a flag is neither true nor false");
            return static_cast<T>(value);
        }
    }

    LocalDataMap Map(int depth) {
        // The outermost map has depth 0 and each group adds one, so a map at depth 64 is still
        // read and one at 65 is refused.
        Expect(depth <= deepestGroup, "its groups are nested too deeply");
        LocalDataMap map;
        for (auto count = Read<std::uint32_t>(); count > 0; --count) {
            // Read in a statement of its own because the order in which function arguments are
            // evaluated is not fixed, and the key comes before its entry in the bytes.
            const auto key = Read<std::string>();
            Expect(map.Add(key, Entry(depth)), "a label is given twice");
        }
        return map;
    }

    std::shared_ptr<LocalDataBase> Entry(int depth) {
        std::shared_ptr<LocalDataBase> entry = Body(depth);
        // Replaces the empty label given at construction, in the order in which Writer::Entry
        // wrote the texts.
        for (std::string* text : {&entry->label, &entry->prefix, &entry->m_fullLabel}) *text = Read<std::string>();
        return entry;
    }

    std::shared_ptr<LocalDataBase> Body(int depth) {
        // Any byte may be cast, since Kind has a fixed underlying type; values from 7 up match no
        // case and reach the throw below.
        switch (static_cast<Kind>(Read<std::uint8_t>())) {
            case Kind::Bare: return std::make_shared<LocalDataBase>("");
            case Kind::Group: return Group(depth);
            case Kind::Int: return Value<int>();
            case Kind::Bool: return Value<bool>();
            case Kind::Long: return Value<std::int64_t>();
            case Kind::String: return Value<std::string>();
            case Kind::Float: return Value<float>();
        }
        throw SaveFormatError("an entry is of no known kind");
    }

    std::shared_ptr<LocalDataBase> Group(int depth) {
        auto group = std::make_shared<LocalDataParent>("");
        group->localDatas = Map(depth + 1);
        return group;
    }

    template <class T>
    std::shared_ptr<LocalDataBase> Value() {
        auto value = std::make_shared<LocalData<T>>("", Read<T>());
        value->mergeType = static_cast<MergeType>(Read<std::uint8_t>());
        // Takes Greater as the highest merge type, so one added after it would be refused until
        // this line changes.
        Expect(value->mergeType <= MergeType::Greater, "a merge type is unknown");
        return value;
    }

    std::string_view all_;
    std::string_view rest_;
};

}  // namespace

std::string ToBinary(const LocalSaveData& module) {
    return Writer().Module(module);
}

std::shared_ptr<LocalSaveData> FromBinary(std::string_view bytes) {
    return Reader(bytes).Module();
}

}  // namespace Zavrolen::Data::Local
