/*
 * Tests how the container binds, injects and creates services, using a small farm in which Hen and
 * Egg need each other and Farmer collects what is bound. Build starts a fresh runtime, registers
 * the component types and builds the container from YAML, whose installer says which templates
 * supply the services. Log lines written on creation show order and number.
 */
#include "support/engine_test.h"

namespace {

using namespace Engine;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

struct IHen {
    virtual ~IHen() = default;
};
struct IEgg {
    virtual ~IEgg() = default;
};
struct IFarmed {
    virtual ~IFarmed() = default;
};

struct Straw : Object {
    // Logs its construction, so a test can count the instances made.
    Straw() { Log::Info("straw"); }
};

struct Hen : Component, IHen, IFarmed {
    void Describe(Fields& fields) override { fields.Inject(egg); }
    void OnCreate() override { Log::Info("hen has egg: {}", bool(egg)); }
    Ref<IEgg> egg;
};

struct Egg : Component, IEgg, IFarmed {
    void Describe(Fields& fields) override { fields.Inject(hen); }
    void OnCreate() override { Log::Info("egg has hen: {}", bool(hen)); }
    Ref<IHen> hen;
};

struct Farmer : Component {
    void Describe(Fields& fields) override {
        fields.Inject(stock);
        fields.Inject(straw);
    }
    // Receives all services bound as IFarmed, in the order of their binding.
    std::vector<Ref<IFarmed>> stock;
    Ref<Straw> straw;
};

struct FarmInstaller : Installer {
    void Describe(Fields& fields) override {
        fields("hen", hen);
        fields("egg", egg);
    }
    void InstallBindings(Container& container) override {
        // The first type is the component the template must have, and the others are the
        // interfaces it is resolved by.
        container.BindFromTemplate<Hen, IHen, IFarmed>(hen, "hen");
        container.BindFromTemplate<Egg, IEgg, IFarmed>(egg, "egg");
        container.BindLazy<Straw, Straw>();
    }
    ObjectTemplate hen, egg;
};

class ContainerTest : public Testing::EngineTest {
protected:
    void Build(std::string_view context) {
        Restart();
        types().Add<Hen, Egg, Farmer, FarmInstaller>();
        container().Build(ObjectTemplate(Data::Parse(context)));
    }
};

TEST_F(ContainerTest, ServicesInACycleAreInjectedBeforeCreationAndOutliveScenes) {
    Build("FarmInstaller: {hen: {Hen: {}}, egg: {Egg: {}}}");
    // hen was bound first but needs an egg, so the egg is created before it. Both lines say true
    // because the references are set before either OnCreate runs. There is no straw line, as a
    // lazy binding waits for its first use.
    EXPECT_THAT(LogLines(), ElementsAre("egg has hen: true", "hen has egg: true"));

    WriteContent("scenes/farm.yaml", "[{name: A, Farmer: {}}, {name: B, Farmer: {}}]");
    LoadScene("farm");
    const Farmer& farmer = Named("A").Require<Farmer>();
    ASSERT_EQ(farmer.stock.size(), 2u);
    EXPECT_EQ(farmer.stock[0].As<IHen>(), &container().Resolve<IHen>());
    EXPECT_EQ(farmer.straw, Named("B").Require<Farmer>().straw);
    // Two farmers were injected, yet they share one Straw.
    EXPECT_EQ(CountLogged("straw"), 1);
}

TEST_F(ContainerTest, WhatIsMissingIsNamed) {
    const std::pair<const char*, const char*> cases[] = {
        {"FarmInstaller: {hen: {Hen: {}}}", "expected 'egg' to name a template"},
        {"FarmInstaller: {hen: {Hen: {}}, egg: {Hen: {}}}", "to have a Egg"},
        {"Farmer: {}", "needs one Straw, but no installer"},
    };
    for (const auto& [context, message] : cases) {
        EXPECT_THAT([&] { Build(context); }, ThrowsMessage<ContentError>(HasSubstr(message)));
    }
}

}  // namespace
