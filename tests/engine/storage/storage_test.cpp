/*
 * Checks what the engine keeps in its data folder, who may write there, and which links it opens.
 * Restart stands for the end of one run and the start of the next; without options it comes back
 * to dataDir(). Tests about two runs at once fork a real second process, since the claim on the
 * folder is between processes. Files are read back from disk where the stored text itself matters.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "engine/device/device.h"
#include "engine/device/links.h"
#include "engine/storage/files.h"
#include "engine/storage/stored_settings.h"
#include "support/engine_test.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

using Storage = Testing::EngineTest;

TEST_F(Storage, SettingsOutlastTheRunAndKeepTheirKinds) {
    StoredSettings::SetInt("quality", 2);
    StoredSettings::SetFloat("music", 1);
    StoredSettings::SetString("hints", "{\"ñ\": 1}");
    StoredSettings::SetInt("gone", 1);
    StoredSettings::DeleteKey("gone");
    // No Save was called, so ending the run has to write the settings.
    Restart();

    EXPECT_EQ(StoredSettings::GetInt("quality"), 2);
    EXPECT_EQ(StoredSettings::GetFloat("music"), 1.0f);
    EXPECT_EQ(StoredSettings::GetString("hints"), "{\"ñ\": 1}");
    // "music" holds 1 as a float. Asked for as an int it counts as missing and gives the fallback,
    // so the kind is stored along with the value.
    EXPECT_EQ(StoredSettings::GetInt("music", 7), 7);
    EXPECT_FALSE(StoredSettings::HasKey("gone"));
}

TEST_F(Storage, AChangedSettingReachesTheDiskWithoutBeingSaved) {
    StoredSettings::SetInt("quality", 1);
    // The run goes on without Save or Restart; a second is enough for the change to be written.
    RunFor(1);
    EXPECT_THAT(Files::Read(dataDir() / "settings.json").value_or(""), testing::HasSubstr("quality"));
}

TEST_F(Storage, EveryDamagedSettingsFileIsKept) {
    // The first text is cut off, the second is valid JSON but not an object. Both count as
    // damaged.
    const std::pair<const char*, const char*> cases[] = {{"{\"quality\": 1", "settings.json.damaged"},
                                                         {"[1]", "settings.json.damaged2"}};
    for (const auto& [text, keptAs] : cases) {
        Restart();
        // This comes after Restart and before the first read, so the new run meets the damaged
        // text. In the second round the 0 saved by the first must not come back either: the
        // fallback 2 shows that.
        Files::Replace(dataDir() / "settings.json", text);
        EXPECT_EQ(StoredSettings::GetInt("quality", 2), 2);
        StoredSettings::SetInt("quality", 0);
        EXPECT_TRUE(StoredSettings::Save());
        // The damaged text is kept unchanged under a new name even after a good file has been
        // saved, and the second one gets a number so as not to replace the first.
        EXPECT_EQ(Files::Read(dataDir() / keptAs), text);
    }
}

TEST_F(Storage, SecretsAreForTheOwnerAlone) {
    for (const bool copiedIn : {false, true}) {
        fs::remove(dataDir() / "protected.json");
        if (copiedIn) {
            Files::Replace(dataDir() / "protected.json", R"({"key": "secret"})");
            // Makes sure that the copied file starts out readable by others; otherwise the check
            // below would prove nothing.
            ASSERT_NE(fs::status(dataDir() / "protected.json").permissions() & fs::perms::others_read, fs::perms::none);
        } else {
            ASSERT_TRUE(ProtectedStorage::Set("key", "secret"));
        }
        Restart();

        EXPECT_EQ(ProtectedStorage::Get("key"), "secret");
        // Whether the engine wrote the file or found it with wider permissions, it must be 0600
        // once the value has been read.
        EXPECT_EQ(fs::status(dataDir() / "protected.json").permissions(),
                  fs::perms::owner_read | fs::perms::owner_write)
            << copiedIn;
    }
}

/// Runs the work in a process of its own, and gives its exit code.
int InAnotherProcess(const std::function<bool()>& work) {
    const pid_t child = fork();
    // _exit ends the child at once, without the parent's exit handlers or buffered output, so it
    // never returns into the test runner.
    if (child == 0) _exit(work() ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal has no exit code. It gives -1, which cannot pass for the 0 of
    // success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(Storage, ASecondRunOnTheFolderWritesNothingThere) {
    StoredSettings::SetInt("quality", 1);
    ASSERT_TRUE(StoredSettings::Save());
    Files::Replace(dataDir() / "damaged", "?");
    const std::string settings = *Files::Read(dataDir() / "settings.json");

    const int second = InAnotherProcess([&] {
        Restart();
        // The calls are joined with ||, so each is tried only if those before it were refused. The
        // child succeeds only when all four refuse.
        const bool wroteAny = Files::Replace(dataDir() / "settings.json", "{}") ||
                              Files::SetAside(dataDir() / "damaged", "it is damaged") ||
                              Files::Remove(dataDir() / "damaged") || Files::AppendLine(dataDir() / "log", "line", 100);
        return DataFolderInUse() && !wroteAny;
    });

    EXPECT_EQ(second, 0);
    // The first run still holds the folder after the second has come and gone.
    EXPECT_FALSE(DataFolderInUse());
    EXPECT_EQ(Files::Read(dataDir() / "settings.json"), settings);
    EXPECT_TRUE(Files::Exists(dataDir() / "damaged"));
    EXPECT_FALSE(Files::Exists(dataDir() / "log"));
}

TEST_F(Storage, ALockFileThatCannotBeOpenedStillKeepsASecondRunOut) {
    constexpr uid_t nobody = 65534;
    const fs::path lockFile = dataDir() / "hollowpine.lock";
    struct Case {
        const char* lockFileIs;
        std::function<void()> make;
        bool secondAsNobody;
    };
    const Case cases[] = {
        {"a folder", [&] { fs::create_directory(lockFile); }, false},
        // As one start with sudo leaves it, for runs that are not root's.
        {"another user's",
         [&] {
             // Root owns the file and nobody else may open it. The folders let others pass and
             // look, so the second run gets as far as the lock file.
             Files::Replace(lockFile, "", Files::Access::OwnerOnly);
             fs::permissions(scratchDir(), fs::perms::owner_all | fs::perms::others_exec);
             fs::permissions(dataDir(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
         },
         true},
    };
    for (const auto& [lockFileIs, make, secondAsNobody] : cases) {
        // The folder case comes first and has already run when this skips the rest.
        if (secondAsNobody && geteuid() != 0) GTEST_SKIP() << "only root can leave a file that another cannot open";
        // Moves this run to another folder, so that the lock file is let go before it is removed
        // and replaced.
        Restart([&](RuntimeOptions& options) { options.dataDir = scratchDir() / "elsewhere"; });
        fs::remove_all(lockFile);
        make();
        Restart();
        EXPECT_FALSE(DataFolderInUse()) << lockFileIs;

        const int second = InAnotherProcess([&] {
            // The group has to change first: once the process has given up root it may no longer
            // change its group.
            if (secondAsNobody && (setgid(nobody) != 0 || setuid(nobody) != 0)) return false;
            Restart();
            return DataFolderInUse() && !Files::Replace(dataDir() / "settings.json", "{}");
        });
        EXPECT_EQ(second, 0) << lockFileIs;
        EXPECT_FALSE(Files::Exists(dataDir() / "settings.json")) << lockFileIs;
    }
}

TEST_F(Storage, AKilledRunLeavesTheFolderFreeAndNoTemporaryFileBehind) {
    const auto temporaries = [&] {
        return std::ranges::count_if(fs::directory_iterator(dataDir()), [](const fs::directory_entry& entry) {
            return entry.path().extension() == ".tmp";
        });
    };
    // This run steps aside, so that the child can be the first on the folder.
    Restart([&](RuntimeOptions& options) { options.dataDir = scratchDir() / "elsewhere"; });
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t first = fork();
    if (first == 0) {
        Restart();
        DataFolder();
        // As a kill in the middle of a write leaves it.
        std::ofstream(Files::Temporary(dataDir() / "Data.json")) << "half of it";
        // The byte goes out only after the folder is taken and the half-written file is there, so
        // the parent, waiting in read, cannot look too early.
        write(ready[1], "!", 1);
        pause();
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    Restart();
    EXPECT_TRUE(DataFolderInUse());
    // A run that does not hold the folder must leave the temporary file alone, since the other may
    // still be writing it.
    EXPECT_EQ(temporaries(), 1);

    kill(first, SIGKILL);
    // Waiting ensures that the killed process is gone before the next run tries to take the
    // folder.
    waitpid(first, nullptr, 0);
    Restart();
    EXPECT_FALSE(DataFolderInUse());
    // Now the folder is free, and the run that takes it clears away what the killed one left.
    EXPECT_EQ(temporaries(), 0);
    EXPECT_TRUE(Files::Replace(dataDir() / "Data.json", "whole"));
}

TEST_F(Storage, AFolderThatCannotBeWrittenGetsOneMessageAndPlayGoesOn) {
    // Below a plain file, because permissions would not stop a test that runs as root.
    Files::Replace(scratchDir() / "file", "");
    Restart([&](RuntimeOptions& options) { options.dataDir = scratchDir() / "file" / "data"; });

    StoredSettings::SetInt("quality", 1);
    EXPECT_FALSE(StoredSettings::Save());
    EXPECT_FALSE(ProtectedStorage::Set("key", "secret"));
    EXPECT_FALSE(Device::UniqueIdentifier().empty());
    // Time enough for the changed setting to be written by itself again; the message must still
    // come only once.
    RunFor(2);

    // The value stays usable in memory although it never reached the disk.
    EXPECT_EQ(StoredSettings::GetInt("quality"), 1);
    EXPECT_EQ(CountLogged("Cannot write"), 1);
}

TEST_F(Storage, ALogStaysWithinItsBound) {
    // With their line ends, "one" and "two" take 8 of the 10 bytes. "three" would make 14, so the
    // full log moves to log.old and a new one begins.
    for (const char* line : {"one", "two", "three"}) Files::AppendLine(DataFolder() / "log", line, 10);
    EXPECT_EQ(Files::Read(dataDir() / "log.old"), "one\ntwo\n");
    EXPECT_EQ(Files::Read(dataDir() / "log"), "three\n");
}

TEST_F(Storage, TheDeviceKeepsItsIdentifier) {
    const std::string first = Device::UniqueIdentifier();
    Restart();
    EXPECT_EQ(Device::UniqueIdentifier(), first);
}

using OpeningLinks = Testing::EngineTest;

TEST_F(OpeningLinks, TakesOnlyWellFormedAddressesOfListedSchemes) {
    for (const char* url : {"", "file:///etc/passwd", "--help", "javascript:1", "https://a.example/\n",
                            "HTTPS://a.example", "https://a.example/x ;touch y", "https://a.example/\xC3\xA9",
                            "https://a.example/%zz", "https:///path", "https://a.example/p;q?r=%C3%A9#s"}) {
        // Two of these are accepted: the scheme may be in capitals, and a semicolon or a valid
        // percent escape may stand in the address. Refused are, among others, a space, a line
        // break, raw non-ASCII bytes, an escape that is not hexadecimal and an empty host.
        Links::Open(url);
    }
    EXPECT_THAT(Links::Opened(), testing::ElementsAre("HTTPS://a.example", "https://a.example/p;q?r=%C3%A9#s"));
}

}  // namespace
}  // namespace Engine
