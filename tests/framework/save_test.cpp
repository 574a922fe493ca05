/*
 * Runs the save system against real files: a test starts the game, changes values, saves, starts
 * again and looks at what was read, or at the bytes on disk. The fixture's Compose builds a fresh
 * game with a chosen set of back-ends, Start adds the step that loads, and SaveX changes one
 * integer and saves it. Between two starts a test may damage, swap or delete files, block a write
 * or take the key away. KillAtStop goes further and ends a forked child in the middle of a save. A
 * file that could not be read is looked for under its name with ".damaged" added.
 */
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "engine/storage/files.h"
#include "engine/storage/stored_settings.h"
#include "framework/framework_test.h"
#include "framework/save/cripto_save_load.h"
#include "framework/save/parameter_components.h"
#include "framework/save/save_formats.h"

namespace Zavrolen::Data::Local {
namespace {

namespace fs = std::filesystem;
using Encrypt::CriptoSaveLoad::keyEntry;
using testing::HasSubstr;

/// What to lay over the shipped composition for another family of back-ends.
std::string Family(std::string_view reader, std::string_view writer) {
    // Doubled braces come out as single ones, while the braces inside the two arguments are copied
    // untouched. With "LocalDataReaderBinary: {}" the reader part becomes
    // {LegacyLocalDataReaderJSON: remove, LocalDataReaderBinary: {}}.
    return fmt::format(
        "GameModuleFileSaveLocalData: {{dataReader: {{LegacyLocalDataReaderJSON: remove, {}}},"
        " dataWriter: {{LocalDataWriterJson: remove, {}}}}}\n",
        reader, writer);
}

const std::string encrypted;
// Unlike the two families below, this one keeps the writer and merely switches its encryption off,
// while the reader is exchanged for another class.
const std::string plain =
    "GameModuleFileSaveLocalData: {dataReader: {LegacyLocalDataReaderJSON: remove, LocalDataReaderJSON: {encrypt: "
    "false}},"
    " dataWriter: {LocalDataWriterJson: {encrypt: false}}}\n";
const std::string binary = Family("LocalDataReaderBinary: {}", "LocalDataWriterBinary: {}");
const std::string prefs = Family("LocalDataReaderPrefs: {}", "LocalDataWriterPrefs: {}");

// Gives a bare list entry without outer braces, so callers can place it at the top level or inside
// a module. The full label is prefix and label joined: "Progress_" and "day" give "Progress_day".
std::string IntList(std::string_view prefix, std::string_view label, int value) {
    return fmt::format(R"("serializedStoredIntData": [{{"label": "{1}", "prefix": "{0}", "m_fullLabel": "{0}{1}",)"
                       R"( "m_storedValue": {2}}}])",
                       prefix, label, value);
}

// A whole module holding the integer "x" without a prefix, which is the value that X() looks up.
std::string ModuleText(std::string_view name, int x) {
    return fmt::format(R"({{"saveDataModuleName": "{}", "serializedData": {{{}}}}})", name, IntList("", "x", x));
}

class SaveData : public Testing::EngineTest {
protected:
    // Stops short of a step, so nothing has been loaded by the initializer yet. The listener test
    // needs that gap to save before it.
    void Compose(const std::string& over = {}) {
        Restart();
        RegisterFrameworkTypes(types());
        Testing::ComposeFromContext({"GameModuleUtils", "GameModuleFileSaveLocalData"}, over);
    }

    /// A start of the game, up to the end of the load.
    void Start(const std::string& over = {}) {
        Compose(over);
        Step();
    }

    // Restarts before deleting, because a running saver may write on its way out; in the other
    // order its file could reappear in the emptied folder.
    void Wipe() {
        Restart();
        fs::remove_all(dataDir());
    }

    ILocalDataModuleManager& modules() { return container().Resolve<ILocalDataModuleManager>(); }
    // The default of -1 is what tests read as "nothing was loaded". The reference belongs to the
    // present run, so it is fetched anew after each start.
    LocalData<int>& X() { return *modules().GetData("x", -1, nullptr); }
    void Save() { container().Resolve<ILocalDataSaver>().SaveLocalData(); }
    fs::path file() const { return dataDir() / "Data.json"; }

    // Passes false so that the change sets off no saving reaction of its own, and the write comes
    // from Save() alone.
    void SaveX(int value) {
        X().SetValue(value, false);
        Save();
    }

    /// Nothing lost: the next start reads the save, and has set nothing aside.
    void ExpectOnTheNextStart(int x) {
        Start();
        EXPECT_EQ(X().Content(), x);
        EXPECT_FALSE(fs::exists(dataDir() / "Data.json.damaged"));
    }
};

TEST_F(SaveData, EveryBackEndKeepsEveryTypeEvenWhenNobodyAsksForIt) {
    for (const std::string& family : {encrypted, plain, binary, prefs}) {
        SCOPED_TRACE(family);
        // A lambda and not a value, because each Start builds new modules and the groups of the
        // run before do not belong to them.
        const auto group = [&] { return modules().GetParentData("B", modules().GetParentData("A", nullptr).get()); };
        Wipe();
        Start(family);
        EXPECT_EQ(modules().GetData("c", true, group().get())->FullLabel(), "AB_c");
        // This is -1099511627776, which a 32-bit integer cannot hold, so a back-end that narrows
        // the value is caught.
        modules().GetData("long", std::int64_t{-1} << 40, nullptr);
        // Holds a letter outside ASCII, a closing brace and a line break, each of which a careless
        // text format could spoil.
        modules().GetData("text", std::string("añ}o\n"), nullptr);
        modules().GetData("float", 0.1f, nullptr);
        // A label already taken by another type gives null, and the stored float must stay as it
        // was, as the last check shows.
        EXPECT_EQ(modules().GetData("float", 1, nullptr), nullptr);
        SaveX(3);
        Start(family);
        // This run saves without having asked for a single value. Entries that were merely loaded
        // must be written back too, or the third start would find them gone.
        Save();
        Start(family);

        EXPECT_EQ(X().Content(), 3);
        // The default passed here is the opposite of what was stored, so true can come from the
        // file alone.
        EXPECT_TRUE(modules().GetData("c", false, group().get())->Content());
        EXPECT_EQ(modules().GetData("long", std::int64_t{}, nullptr)->Content(), std::int64_t{-1} << 40);
        EXPECT_EQ(modules().GetData("text", std::string(), nullptr)->Content(), "añ}o\n");
        EXPECT_EQ(modules().GetData("float", 0.0f, nullptr)->Content(), 0.1f);
    }
}

// The first run stores "x" as a string and the second asks for it as an integer. The string list
// in the expected text is empty, so the old entry has gone and not just been hidden.
TEST_F(SaveData, TheTextHasItsFixedLayoutAndARetypedValueReplacesTheOld) {
    Start(plain);
    modules().GetData("x", std::string("old"), nullptr);
    Save();
    Start(plain);
    SaveX(3);
    EXPECT_TRUE(container().Resolve<ILocalDataSaver>().IsDirty);
    Save();
    EXPECT_FALSE(container().Resolve<ILocalDataSaver>().IsDirty);

    std::string text = *Files::Read(file());
    // Takes out spaces and line breaks, so the comparison fixes the order of keys and lists but
    // not the indentation. No value in this save contains either.
    std::erase_if(text, [](char c) { return c == ' ' || c == '\n'; });
    EXPECT_EQ(text,
              R"({"saveDataModuleName":"Data","serializedData":{"serializedStoredIntData":[{"label":"x","prefix":"",)"
              R"("m_fullLabel":"x","m_storedValue":3}],"serializedStoredBoolData":[],"serializedStoredLongData":[],)"
              R"("serializedStoredStringData":[],"serializedStoredFloatData":[]}})");
    EXPECT_EQ(StoredSettings::GetInt("DontCheckLegacyData"), 1);
}

TEST_F(SaveData, FilesPassToAndFromTheOpenSslCommand) {
    Start();
    SaveX(3);
    const std::string key = *ProtectedStorage::Get(keyEntry);
    EXPECT_THAT(key, testing::MatchesRegex("[A-Za-z0-9]{32}"));
    EXPECT_EQ(CountLogged(key), 0);
    const fs::path clear = scratchDir() / "clear.json";
    // The 32 characters of the key become 64 hex digits, the 256 bits that the cipher takes: 'A'
    // is passed as 41 and '0' as 30. The options -a and -A mean base64 on a single line.
    const auto openssl = [&](const char* direction, const fs::path& in, const fs::path& out) {
        return std::system(fmt::format("openssl enc {} -aes-256-ecb -a -A -K {:02x} -in '{}' -out '{}'", direction,
                                       fmt::join(key, ""), in.string(), out.string())
                               .c_str());
    };

    ASSERT_EQ(openssl("-d", file(), clear), 0);
    EXPECT_THAT(*Files::Read(clear), HasSubstr("\"m_storedValue\": 3"));
    Files::Replace(clear, ModuleText("Data", 8));
    // The other direction: a file made entirely by the command must load like one of the game's
    // own.
    ASSERT_EQ(openssl("-e", clear, file()), 0);
    Start();
    EXPECT_EQ(X().Content(), 8);
}

TEST_F(SaveData, AKeyLeftInTheSettingsMovesToProtectedStorageIfItCanServe) {
    // The first text has 16 characters and is taken over as the key. The second has 9, so another
    // key takes its place. Either way the text must vanish from the settings file.
    for (const std::string left : {"0123456789abcdef", "too short"}) {
        Wipe();
        StoredSettings::SetString(keyEntry, left);
        Start();
        SaveX(3);
        Start();
        EXPECT_EQ(X().Content(), 3) << left;
        // Compares two truths: the stored key equals the old text exactly when that text has 16
        // characters.
        EXPECT_EQ(ProtectedStorage::Get(keyEntry) == left, left.size() == 16) << left;
        EXPECT_THAT(*Files::Read(dataDir() / "settings.json"), testing::Not(HasSubstr(left)));
    }

    // Put back beside the key in protected storage, as by a settings file restored from a copy.
    StoredSettings::SetString(keyEntry, "0123456789abcdef");
    StoredSettings::Save();
    Start();
    EXPECT_EQ(X().Content(), 3);
    EXPECT_THAT(*Files::Read(dataDir() / "settings.json"), testing::Not(HasSubstr(keyEntry)));
}

TEST_F(SaveData, NoSaveIsWrittenUnderAKeyThatIsNotStored) {
    const std::string plainSave = ModuleText("Data", 5);
    Files::Replace(file(), plainSave);
    // A folder with something in it stands where the temporary file of protected storage would go,
    // so the key cannot be written until the folder is removed.
    const fs::path blocker = Files::Temporary(dataDir() / "protected.json") / "in the way";
    fs::create_directories(blocker);
    Start();
    // The unencrypted save is reported as an error by the decrypting reader and still yields its
    // 5.
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(HasSubstr("Error Decrypt")));
    EXPECT_EQ(X().Content(), 5);
    SaveX(6);
    SaveX(7);
    // Two saves were asked for and neither touched the file. Had they been written under the
    // unstored key, the next start could not have read them.
    EXPECT_EQ(Files::Read(file()), plainSave);
    EXPECT_EQ(CountLogged("Progress is not being kept"), 1);

    fs::remove_all(blocker.parent_path());
    // With the way clear, the next save stores the key first and then goes through, without a
    // restart in between.
    SaveX(8);
    ExpectOnTheNextStart(8);
}

TEST_F(SaveData, AKeyWhoseFileIsDeletedDuringPlayIsStoredAgain) {
    Start();
    SaveX(3);
    fs::remove(dataDir() / "protected.json");
    // The running game still knows its key, so this save has to put it back on disk. Otherwise the
    // file would be encrypted under a key that the next start cannot find.
    SaveX(4);
    ExpectOnTheNextStart(4);
}

TEST_F(SaveData, ASecondCopyOnTheFolderLeavesTheFirstsSaveAlone) {
    Start();
    SaveX(3);
    // The child starts a second game on the same folder while the first one is still alive in the
    // parent.
    const pid_t second = fork();
    if (second == 0) {
        Start();
        SaveX(9);
        // Ends the child without destructors or exit handlers, so it does not tear down its copy
        // of the fixture or go on running tests.
        _exit(0);
    }
    waitpid(second, nullptr, 0);
    ExpectOnTheNextStart(3);
}

/// Runs the work in a child that this process traces, and kills it at the given stop; a system call stops the child
/// as it enters and as it leaves. Gives the number of stops passed, fewer than asked for when the work ended first.
int KillAtStop(int stop, const std::function<void()>& work) {
    const pid_t child = fork();
    if (child == 0) {
        // Exit code 3 reaches the parent as an end and not a stop, which it reports as a child
        // that cannot be traced.
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(3);
        // Halts the child before the work, giving the parent time to set its options. Asking for
        // stop 0 therefore kills it before any of the work has run.
        raise(SIGSTOP);
        work();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFSTOPPED(status)) {
        ADD_FAILURE() << "The child cannot be traced";
        return 0;
    }
    // The first option marks system call stops with the bit 0x80, so they differ from a real
    // SIGTRAP. The second kills the child should this process end first.
    ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    int passed = 0;
    // Starts at 0, which swallows the SIGSTOP that the child raised on itself.
    for (int signal = 0; passed < stop; ++passed) {
        // Any other signal is the child's own, and goes on to it.
        do {
            ptrace(PTRACE_SYSCALL, child, nullptr, signal);
            waitpid(child, &status, 0);
            if (!WIFSTOPPED(status)) return passed;
            // A system call stop shows as 133, that is 5 | 0x80, and turns into 0, which ends the
            // inner loop and counts as one. Other signals are handed on without being counted.
            signal = WSTOPSIG(status) == (SIGTRAP | 0x80) ? 0 : WSTOPSIG(status);
        } while (signal != 0);
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return passed;
}

TEST_F(SaveData, AProcessKilledWhileSavingLeavesTheOldOrTheNew) {
    Start();
    // Makes the file large enough for a half-written one to show, and is compared in each round.
    const auto filler = modules().GetData("filler", std::string(20000, 'x'), nullptr);
    SaveX(0);
    // No kill happens here: the child ends by itself, and the result is the number of stops in one
    // whole save. It works on a copy of the memory, so the parent's game does not notice.
    const int wholeSave = KillAtStop(std::numeric_limits<int>::max(), [&] { SaveX(0); });
    ASSERT_GT(wholeSave, 4);

    // A fixed seed, so that a failing stop comes up again on the next run.
    std::mt19937 random(1);
    std::map<bool, int> keptNew;
    for (int round = 1; round <= 200; ++round) {
        const int stop = std::uniform_int_distribution(0, wholeSave - 1)(random);
        KillAtStop(stop, [&] { SaveX(round); });

        // Reads through the reader alone. A full start would build a new game and could set the
        // file aside.
        const auto read = container().Resolve<IO::ILocalDataIOReader>().Load("Data");
        ASSERT_TRUE(read) << "killed at stop " << stop;
        const int stored = read->serializedData.serializedStoredIntData.at(0)->Content();
        ASSERT_THAT(stored, testing::AnyOf(X().Content(), round)) << "killed at stop " << stop;
        ASSERT_EQ(read->serializedData.serializedStoredStringData.at(0)->Content(), filler->Content());
        ++keptNew[stored == round];
        // Brings the parent into line with the file, since the child's change was lost with it. If
        // round 5 was killed early and 4 is still stored, round 6 must find 4 or 6.
        X().SetValue(stored, false);
    }
    // Both show that the kills fell inside the save, before and after its file was replaced.
    EXPECT_GT(keptNew[false], 0);
    EXPECT_GT(keptNew[true], 0);
}

TEST_F(SaveData, AFailedWriteKeepsTheOldFileAndSaysSo) {
    Start();
    SaveX(1);
    // Occupies the name of the temporary file, so the write fails before the real file is touched.
    fs::create_directories(Files::Temporary(file()) / "in the way");
    int failures = 0;
    auto& writer = container().Resolve<IO::ILocalDataIOWriter>();
    writer.OnSaveDataFailed.Subscribe(this, [&] { ++failures; });
    // Subscribed after the first, good save, so any completion heard here would be a false report.
    writer.OnSaveDataCompleted.Subscribe(this, [] { ADD_FAILURE(); });
    SaveX(2);
    EXPECT_EQ(failures, 1);
    Start();
    EXPECT_EQ(X().Content(), 1);
}

TEST_F(SaveData, DamagedSavesLoadHarmlesslyAndAreKept) {
    // Emptied, cut in half, one bit changed in the first byte, and the top bit flipped in the
    // middle. In plain text the third turns the opening '{' into 'y'.
    const std::function<void(std::string&)> damages[] = {
        [](std::string& bytes) { bytes.clear(); },
        [](std::string& bytes) { bytes.resize(bytes.size() / 2); },
        [](std::string& bytes) { bytes[0] ^= 0x02; },
        [](std::string& bytes) { bytes[bytes.size() / 2] ^= '\x80'; },
    };
    for (const std::string& family : {encrypted, plain, binary, prefs}) {
        const std::string name = family == prefs ? "Data" : family == binary ? "Data.zavrolen" : "Data.json";
        const auto read = [&](const std::string& from) {
            // "none" stands for a missing entry or file, so an absent copy fails the comparison
            // below with a readable message.
            return family == prefs ? StoredSettings::GetString(from, "none")
                                   : Files::Read(dataDir() / from).value_or("none");
        };
        for (const auto& damage : damages) {
            SCOPED_TRACE(fmt::format("damage {} to {}", &damage - damages, family));
            Wipe();
            Start(family);
            SaveX(3);
            std::string bytes = read(name);
            damage(bytes);
            if (family == prefs) {
                // The settings file holds only valid UTF-8.
                std::ranges::replace_if(bytes, [](char c) { return c & 0x80; }, '\x01');
                StoredSettings::SetString(name, bytes);
            } else {
                Files::Replace(dataDir() / name, bytes);
            }

            Start(family);
            EXPECT_EQ(X().Content(), -1);
            SaveX(4);
            // Looked at after another save, since that save replaces the damaged data and must
            // leave the copy alone.
            EXPECT_EQ(read(name + ".damaged"), bytes);
            // Also holds when nothing was logged. It bars other errors but does not demand one.
            EXPECT_THAT(TakeErrors(), testing::Each(HasSubstr("Error Decrypt")));
        }
    }
}

TEST_F(SaveData, ASaveWhoseKeyIsLostIsKept) {
    Start();
    SaveX(3);
    const auto before = Files::Read(file());
    fs::remove(dataDir() / "protected.json");
    Start();
    EXPECT_EQ(X().Content(), -1);
    // The new start cannot read a file made with the lost key, and has to keep it byte for byte.
    EXPECT_EQ(Files::Read(dataDir() / "Data.json.damaged"), before);
}

TEST_F(SaveData, NoChangedByteGetsPastTheBinaryReader) {
    Start(binary);
    modules().GetData("c", std::string("text"), modules().GetParentData("A", nullptr).get());
    SaveX(3);
    const std::string whole = *Files::Read(dataDir() / "Data.zavrolen");
    for (std::size_t at = 0; at < whole.size(); ++at) {
        std::string flipped = whole;
        // Flips one bit per byte, a different one each time: byte 10 gets 1 << 2, because % binds
        // tighter than <<. The next check cuts the file at each length short of the whole.
        flipped[at] ^= static_cast<char>(1 << at % 8);
        EXPECT_THROW(FromBinary(flipped), SaveFormatError) << at;
        EXPECT_THROW(FromBinary(whole.substr(0, at)), SaveFormatError) << at;
    }
}

TEST_F(SaveData, TheShapeOfTheTextDecidesItsLayoutAndNotItsName) {
    // The older shape: the lists stand at the top level, without a module around them.
    const std::string previous = "{" + IntList("Progress_", "day", 4) + "}\n";
    const std::string current =
        R"({"saveDataModuleName": "../Other", "serializedData": {)" + IntList("Progress_", "day", 4) + "}}";
    // Found again by its full label.
    const std::string noPrefix = R"("serializedStoredIntData": [{"label": "day", "prefix": null,)"
                                 R"( "m_fullLabel": "Progress_day", "m_storedValue": 4}])";
    const std::string previousWithoutPrefix = "{" + noPrefix + "}";
    const std::string currentWithoutPrefix = R"({"saveDataModuleName": "Data", "serializedData": {)" + noPrefix + "}}";
    for (const std::string& text : {previous, current, previousWithoutPrefix, currentWithoutPrefix}) {
        for (const bool flag : {false, true}) {
            Wipe();
            // Set after Wipe, which empties the data folder. The result has to be the same with
            // and without the flag.
            if (flag) StoredSettings::SetInt("DontCheckLegacyData", 1);
            Files::Replace(file(), text);
            // The first start has a new key, and so writes the file again before anybody has asked for a value.
            Start();
            EXPECT_THAT(TakeErrors(), testing::ElementsAre(HasSubstr("Error Decrypt")));
            Start();
            EXPECT_EQ(modules().GetData("day", 0, modules().GetParentData("Progress", nullptr).get())->Content(), 4)
                << text;
            // The module name "../Other" in the text must not lead a save out of the data folder.
            EXPECT_FALSE(fs::exists(scratchDir() / "Other.json"));
        }
    }
}

TEST_F(SaveData, TextsThatNoSaveHoldsAreSetAside) {
    const std::string twoRecords =
        R"({"saveDataModuleName": "Data", "serializedData": {)" + IntList("", "x", 1) + R"(}, "serializedData": {}})";
    const std::string twoPreviousLists = "{" + IntList("", "x", 1) + R"(, "serializedStoredIntData": []})";
    // The last '1' in the text is the stored value, so that is the one replaced by null.
    const std::string nullValue = ModuleText("Data", 1).replace(ModuleText("Data", 1).rfind('1'), 1, "null");
    for (const std::string& text : {twoRecords, twoPreviousLists, nullValue}) {
        Wipe();
        Files::Replace(file(), text);
        Start();
        EXPECT_THAT(TakeErrors(), testing::Each(HasSubstr("Error Decrypt")));
        EXPECT_EQ(X().Content(), -1) << text;
        SaveX(4);
        EXPECT_EQ(Files::Read(dataDir() / "Data.json.damaged"), text);
    }
}

TEST_F(SaveData, OfTwoEntriesWithOneLabelTheFirstWins) {
    std::string text = ModuleText("Data", 1);
    // The first ']' closes the integer list, so the second entry lands just before it.
    text.insert(text.find(']'), R"(, {"label": "x", "m_fullLabel": "x", "m_storedValue": 2})");
    Files::Replace(file(), text);
    Start(plain);
    EXPECT_EQ(X().Content(), 1);
    EXPECT_EQ(CountLogged("more than once"), 1);
}

TEST_F(SaveData, ListenersBindTheirAssetsAndReactionsSave) {
    WriteContent("save/test.yaml", R"(
        volume: {type: float, parameterName: volume}
        saves: {type: int, parameterName: saves}
        options: {type: group, parentName: Options}
        levels: {type: group, parentName: Levels})");
    const std::string listeners = R"(
FloatParameterDataSaverListener: {parent: options, parameterAsset: volume, defaultValue: 1, delayMs: 500}
DOSaveLocalDataOnLocalDataFloatParameterChanged: {}
IntParameterDataSaverListener: {parameterAsset: saves, defaultValue: 7}
AddToLocalDataParameterModifierOnSave: {localDataParameter: saves}
children: [{ParameterDataParentSaverListener: {parent: options, parameterAsset: levels}}])";
    const auto volume = [] { return Resources::Load<LocalDataParameterFloatAsset>("volume"); };

    // Before the initializer, and with a new key: one load, whose own save must not start another.
    Compose(listeners);
    Save();
    EXPECT_EQ(CountLogged("Load data"), 1);
    // The delay is 500 ms: after 0.4 s the asset is still unbound, and after 0.6 s it is bound.
    RunFor(0.4f);
    EXPECT_EQ(volume()->parameterData(), nullptr);
    RunFor(0.2f);
    const int saves = Resources::Load<LocalDataParameterIntAsset>("saves")->Content();
    volume()->SetValue(2.5f, true);
    // Changed without notice, so no reaction saves it and the next start finds 2.5.
    volume()->SetValue(9, false);

    Start(listeners);
    RunFor(0.6f);
    EXPECT_EQ(volume()->GetValue(), 2.5f);
    EXPECT_EQ(volume()->Bound().FullLabel(), "Options_volume");
    // A group in a group takes no "_" between their labels.
    EXPECT_EQ(Resources::Load<LocalDataParameterParentAsset>("levels")->Data()->FullLabel(), "OptionsLevels");
    // The modifier adds one per save, so this counts exactly one save after the number was read.
    EXPECT_EQ(Resources::Load<LocalDataParameterIntAsset>("saves")->Content(), saves + 1);
    EXPECT_THROW(Resources::Load<LocalDataParameterBoolAsset>("volume"), ContentError);
}

TEST_F(SaveData, MergesIntoLiveAndStoredValues) {
    Start();
    SaveX(1);
    Start();
    // "y" is asked for here and so is live, while "x" has been loaded but not yet requested in
    // this run. The merge has to reach both.
    const auto y = modules().GetData("y", 2, modules().GetParentData("G", nullptr).get());
    auto& merger = container().Resolve<ILocalDataMerger>();
    // The text "5" and the float 6 both become integers, and the unknown label is passed over
    // without an exception.
    merger.MergeLocalData({{"G", DataDictionary{{"y", "5"}}}, {"x", 6.0f}, {"unknown", 1}});

    EXPECT_EQ(X().Content(), 6);
    EXPECT_TRUE(merger.UpdateLocalDataParametersAndGetDictionary() ==
                (DataDictionary{{"G", DataDictionary{{"y", 5}}}, {"x", 6}}));
    EXPECT_THROW(merger.MergeLocalData({{"G", 1}}), std::invalid_argument);
    // 2 to the power of 40 does not fit the integer, which is refused and not cut down.
    EXPECT_THROW(merger.MergeLocalData({{"x", std::int64_t{1} << 40}}), std::invalid_argument);
}

TEST_F(SaveData, TheSaverSavesOnItsWayOutUnlessTheDataWasErased) {
    for (const bool erase : {false, true}) {
        Start();
        X().SetValue(5, false);
        Scenes::Find<LocalDataSaverBase>()->SetServiceState(true);
        // After erasing, the saver's last save must not bring the 5 back, so the next start sees
        // the default.
        if (erase) container().Resolve<ILocalDataEraser>().EraseLocalData();
        Start();
        EXPECT_EQ(X().Content(), erase ? -1 : 5);
    }
}

}  // namespace
}  // namespace Zavrolen::Data::Local
