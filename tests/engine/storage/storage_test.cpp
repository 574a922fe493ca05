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
    Restart();

    EXPECT_EQ(StoredSettings::GetInt("quality"), 2);
    EXPECT_EQ(StoredSettings::GetFloat("music"), 1.0f);
    EXPECT_EQ(StoredSettings::GetString("hints"), "{\"ñ\": 1}");
    EXPECT_EQ(StoredSettings::GetInt("music", 7), 7);
    EXPECT_FALSE(StoredSettings::HasKey("gone"));
}

TEST_F(Storage, AChangedSettingReachesTheDiskWithoutBeingSaved) {
    StoredSettings::SetInt("quality", 1);
    RunFor(1);
    EXPECT_THAT(Files::Read(dataDir() / "settings.json").value_or(""), testing::HasSubstr("quality"));
}

TEST_F(Storage, EveryDamagedSettingsFileIsKept) {
    const std::pair<const char*, const char*> cases[] = {{"{\"quality\": 1", "settings.json.damaged"},
                                                         {"[1]", "settings.json.damaged2"}};
    for (const auto& [text, keptAs] : cases) {
        Restart();
        Files::Replace(dataDir() / "settings.json", text);
        EXPECT_EQ(StoredSettings::GetInt("quality", 2), 2);
        StoredSettings::SetInt("quality", 0);
        EXPECT_TRUE(StoredSettings::Save());
        EXPECT_EQ(Files::Read(dataDir() / keptAs), text);
    }
}

TEST_F(Storage, SecretsAreForTheOwnerAlone) {
    Files::Replace(dataDir() / "protected.json.tmp", "left by a crash");
    ASSERT_TRUE(ProtectedStorage::Set("key", "secret"));
    Restart();

    EXPECT_EQ(ProtectedStorage::Get("key"), "secret");
    EXPECT_EQ(fs::status(dataDir() / "protected.json").permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(Storage, AFolderThatCannotBeWrittenGetsOneMessageAndPlayGoesOn) {
    // Below a plain file, because permissions would not stop a test that runs as root.
    Files::Replace(scratchDir() / "file", "");
    Restart([&](RuntimeOptions& options) { options.dataDir = scratchDir() / "file" / "data"; });

    StoredSettings::SetInt("quality", 1);
    EXPECT_FALSE(StoredSettings::Save());
    EXPECT_FALSE(ProtectedStorage::Set("key", "secret"));
    EXPECT_FALSE(Device::UniqueIdentifier().empty());
    RunFor(2);

    EXPECT_EQ(StoredSettings::GetInt("quality"), 1);
    EXPECT_EQ(CountLogged("Cannot write"), 1);
}

TEST_F(Storage, ALogStaysWithinItsBound) {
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
        Links::Open(url);
    }
    EXPECT_THAT(Links::Opened(), testing::ElementsAre("HTTPS://a.example", "https://a.example/p;q?r=%C3%A9#s"));
}

}  // namespace
}  // namespace Engine
