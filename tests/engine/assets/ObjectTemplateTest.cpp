#include <gtest/gtest.h>

#include "engine/assets/Bundle.h"
#include "engine/assets/BundleWriter.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/Stream.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Scene.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/common/Near.h"

namespace Engine {
namespace {

using Record = Value::Record;
using List = Value::List;

struct Fuel : DataAsset {
    void Reflect(Fields& fields) override { fields("hours", hours); }

    int hours = 0;
};
const DataClass<Fuel> kFuel;

struct Lantern : ScriptComponent {
    void Reflect(Fields& fields) override {
        fields("wick", wick);
        fields("label", label);
        fields("fuel", fuel);
    }
    void OnCreate() override { nameAtCreation = Name(); }

    Handle<Transform> wick;
    std::shared_ptr<TextAsset> label;
    std::shared_ptr<Fuel> fuel;
    std::string nameAtCreation;
};
const ComponentClass<Lantern> kLantern;

struct Templates : testing::Test {
    ~Templates() override { Scene::Reset(); }

    static std::shared_ptr<Bundle> Load(const Value& root) {
        AssetWriter stored;
        root.Write(stored);
        return Bundle::Load(std::make_shared<MemoryStream>(BundleWriter()
                                                               .Add("Assets/Lamp.prefab", ObjectTemplate::kKind, stored)
                                                               .AddText("Assets/ResourcesAssets/Label.txt", "lamp")
                                                               .Finish()));
    }

    static Value Lit(Record fields) { return Record{{"Lantern", std::move(fields)}}; }
};

TEST_F(Templates, InstancesPointIntoThemselvesAndOutliveTheirBundle) {
    const Value wick = Record{{"name", "Wick"}, {"position", List{0, 2, 0}}};
    const auto bundle =
        Load(Record{{"components", Lit({{"wick", "Wick"}, {"label", "Label.txt"}, {"fuel", Record{{"hours", 8}}}})},
                    {"children", List{Record{{"name", "Spare"},
                                             {"nested", true},
                                             {"components", Lit({{"wick", "Wick"}, {"enabled", false}})},
                                             {"children", List{wick}}},
                                      wick}}});
    const auto lamp = bundle->Fetch<ObjectTemplate>("lamp");
    ASSERT_TRUE(lamp);
    EXPECT_TRUE(Scene::Roots().empty());

    const Handle<SceneObject> instance = lamp->Instantiate();
    const auto lanterns = instance->GetComponentsInChildren<Lantern>();
    EXPECT_EQ(lanterns.at(0)->nameAtCreation, "Lamp");
    EXPECT_EQ(lanterns[0]->wick, instance->GetTransform().Find("Wick"));
    EXPECT_TRUE(Testing::Near(lanterns[0]->wick->Position(), {0, 2, 0}));
    EXPECT_EQ(lanterns[0]->label->Text(), "lamp");
    EXPECT_EQ(std::dynamic_pointer_cast<Fuel>(lanterns[0]->fuel->Clone())->hours, 8);
    EXPECT_EQ(lanterns.at(1)->wick, instance->GetTransform().Find("Spare/Wick"));
    EXPECT_FALSE(lanterns[1]->Enabled());

    bundle->Unload(true);
    EXPECT_FALSE(lamp->Instantiate());
    EXPECT_TRUE(lanterns[0]->label->IsDestroyed());
}

TEST_F(Templates, ABadOneLoadsAsNoneAndTheLogSaysWhere) {
    const std::pair<Record, const char*> cases[] = {
        {{{"components", Record{{"Lanturn", Record{}}}}}, "Top: Lanturn: no component class"},
        {{{"components", Lit({{"wick", "Nowhere"}})}}, "Top: Lantern: wick: the template has no object"},
        {{{"components", Lit({{"fuel", Record{{"class", "Oil"}}}})}}, "Top: Lantern: fuel: class:"},
        {{{"layer", 32}}, "Top: layer:"}};
    for (auto [child, message] : cases) {
        const Testing::LogCapture log;
        child.emplace_back("name", "Top");
        EXPECT_FALSE(Load(Record{{"children", List{child}}})->Fetch("lamp"));
        EXPECT_TRUE(log.Contains(message)) << message;
    }
}

}  // namespace
}  // namespace Engine
