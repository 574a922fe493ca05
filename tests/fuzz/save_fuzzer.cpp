#include <cstdlib>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "framework/save/cripto_save_load.h"
#include "framework/save/save_formats.h"
#include "framework/save/storage_back_ends.h"

namespace {

using namespace Zavrolen::Data::Local;
namespace CriptoSaveLoad = Zavrolen::Data::Encrypt::CriptoSaveLoad;

/// A reader may only refuse its input or give a module, and a module must survive being written and read again.
template <class Read>
void Try(Read read) {
    std::shared_ptr<LocalSaveData> module;
    try {
        module = read();
    } catch (const SaveFormatError&) {
        return;
    }
    module->serializedData.LoadStoredSerializedData();
    FromJson(ToJson(*module));
    const std::string bytes = ToBinary(*module);
    if (ToBinary(*FromBinary(bytes)) != bytes) std::abort();
}

/// One valid file of each kind, for the fuzzer to start from.
void WriteSeeds(const std::filesystem::path& folder) {
    LocalSaveData module;
    const auto group = std::make_shared<LocalDataParent>("G");
    module.storedData.Add("G", group);
    const auto add = [&]<class T>(const char* label, T value) {
        const auto data = std::make_shared<LocalData<T>>(label, value, group.get());
        group->Register(data);
        module.serializedData.AddSerializedData(data);
    };
    add("i", 1);
    add("b", true);
    add("l", std::int64_t{2});
    add("s", std::string("text"));
    add("f", 0.5f);

    const std::string json = ToJson(module, false);
    const std::size_t lists = json.find('{', 1);
    std::ofstream(folder / "current") << json;
    std::ofstream(folder / "previous") << json.substr(lists, json.size() - lists - 1);
    std::ofstream(folder / "encrypted") << CriptoSaveLoad::Encrypt(json);
    std::ofstream(folder / "binary") << ToBinary(module);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    if (*argc < 2 || (*argv)[1][0] == '-') {
        fmt::print(stderr, "usage: save_fuzzer CORPUS_FOLDER [options]\n");
        std::exit(2);
    }
    const std::filesystem::path corpus = (*argv)[1];
    std::filesystem::create_directories(corpus);
    [[maybe_unused]] static const auto* runtime = new Engine::Runtime({.dataDir = corpus});
    // Nearly every input is refused with a line of its own, which would drown the fuzzer's report.
    [[maybe_unused]] static const Engine::Log::Listener quiet([](const Engine::Log::Entry&) {});
    WriteSeeds(corpus);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    Try([&] { return FromBinary(input); });
    Try([&] { return FromJson(input); });
    Try([&] { return IO::LocalDataReaderJSON().Decode(input); });
    Try([&] { return IO::LegacyLocalDataReaderJSON().Decode(input); });
    return 0;
}
