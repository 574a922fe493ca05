/*
 * Checks how texts are chosen, filled in and validated, using one small text file. The fixture
 * writes the settings and the texts and then restarts the engine, so that the tests begin with the
 * device's language already picked up.
 */
#include "engine/localization/localization.h"

#include "support/engine_test.h"

namespace Engine {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::HasSubstr;

class Texts : public Testing::EngineTest {
protected:
    Texts() {
        // The locale pt_BR selects the pt text, although its region is not part of the text's key.
        WriteContent("settings/services.yaml", "device: {locale: pt_BR}");
        // Holds two deliberate mistakes for the content check: there is no fr text, and the de
        // text lacks {0}.
        WriteContent("text/sample.yaml",
                     "sample_take: {en: 'Take {0}, {0}', es: '{0}', ru: '{0}', pt: 'Pega {0}', de: Nimm, zh: '{0}'}");
        Restart();
    }
};

TEST_F(Texts, FollowTheDeviceThenTheChoiceAndFallBackToTheKey) {
    int changes = 0;
    Localization::LanguageChanged().Subscribe(this, [&] { ++changes; });
    EXPECT_EQ(Localization::Translate("sample_take", "a"), "Pega a");

    Localization::SetLanguage(Language::English);
    // Choosing the current language again is not a change, so the count stays at 1.
    Localization::SetLanguage(Language::English);
    EXPECT_EQ(changes, 1);
    // The argument itself contains {0} and must come out as it went in, without being filled in a
    // second time.
    EXPECT_EQ(Localization::Translate("sample_take", "{0}!"), "Take {0}!, {0}!");
    EXPECT_EQ(Localization::Translate("no_such_key"), "no_such_key");

    // An unknown key is refused and raises no event. The override after it does raise one, which
    // makes 1 + 1 = 2 changes.
    EXPECT_FALSE(Localization::Override("no_such_key", Language::English, "x"));
    Localization::Override("sample_take", Language::English, "");
    EXPECT_EQ(Localization::Translate("sample_take"), "sample_take");
    EXPECT_EQ(changes, 2);
}

TEST_F(Texts, MistakesAreFoundInTheContent) {
    EXPECT_THAT([] { Read<TextKey>(Data::Parse("sample_tale")); },
                testing::ThrowsMessage<ContentError>(HasSubstr("sample_take")));
    // Both mistakes are returned together as a list; the first does not end the check.
    EXPECT_THAT(types().CheckContent(), AllOf(Contains(AllOf(HasSubstr("sample.yaml:1"), HasSubstr("a text in fr"))),
                                              Contains(HasSubstr("{0} in the de text"))));
}

}  // namespace
}  // namespace Engine
