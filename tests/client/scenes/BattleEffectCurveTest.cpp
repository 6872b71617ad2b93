#include <gtest/gtest.h>

#include "client/scenes/battle/BattleEffectCurve.h"
#include "engine/scene/Fields.h"

namespace GameFramework {
namespace {

using Engine::Value;

struct NoReferences : Engine::ReferenceResolver {
    std::shared_ptr<Engine::Object> ResolveAsset(const Value&, const std::type_info&) override { return nullptr; }
    Engine::Handle<Engine::SceneObject> ResolveObject(const Value&) override { return {}; }
};

// A throw takes a copy of the loaded curve, so the copy must carry the keys and be of the same class.
TEST(BattleEffectCurveTest, ReadsItsCurveByClassNameAndKeepsItInACopy) {
    NoReferences resolver;
    const Value record = Value::Record{{"class", "BattleEffectCurve"},
                                       {"curve", Value::List{Value::List{0, 0, 0, 4}, Value::List{1, 0, -4, 0}}}};
    const std::shared_ptr<Engine::DataAsset> asset = Engine::DataAsset::From(record, resolver);
    const auto copy = std::dynamic_pointer_cast<BattleEffectCurve>(asset->Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->curve, dynamic_cast<BattleEffectCurve&>(*asset).curve);
    EXPECT_FLOAT_EQ(copy->curve.Evaluate(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(copy->curve.Evaluate(1.0f), 0.0f);
}

}  // namespace
}  // namespace GameFramework
