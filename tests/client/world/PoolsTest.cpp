/*
 * Checks how the game's pools lend, take back, refill and trim what they hold, and how the command
 * hub spends its budget per frame and passes on quality changes. The fixture builds a fresh object
 * pool in the scene for each test and resets the scene afterwards. Frames pass only through
 * Scene::Step or a direct call to OnWorldUpdate. The memory pools, the hub and the device quality
 * are reached through Instance(), so their state can carry over from one test to the next.
 */
#include <gtest/gtest.h>

#include "client/world/objects/CommandHub.h"
#include "client/world/objects/WorldNatureObject.h"
#include "client/world/pools/MemoryPoolMgr.h"
#include "engine/graphics/Shader.h"
#include "engine/scene/Scene.h"
#include "tests/support/client/TestClient.h"
#include "tests/support/common/LogCapture.h"

namespace GameFramework {
namespace {

using namespace Engine;

class Pools : public testing::Test {
protected:
    void TearDown() override { Scene::Reset(); }

    // Ownership of the item passes to the buffer; the returned handle owns nothing, so a test can
    // later ask it whether the object still exists.
    Handle<Transform> Park(WorldGObjPool::PoolBuffer& buffer, std::string_view tag) {
        std::unique_ptr<BufferItem> item = MemoryPoolMgr::Instance().GetPoolBufferItem(tag);
        const Handle<Transform> object = item->refTrans = SceneObject::Create("", buffer.rootTrans)->GetTransform();
        buffer.RecoverItem(std::move(item));
        return object;
    }

    const Handle<WorldGObjPool> m_pool = SceneObject::Create()->AddComponent<WorldGObjPool>();
};

TEST_F(Pools, MemoryGrowsByWholeFillsAndComesBackReset) {
    MemoryPoolMgr& memory = MemoryPoolMgr::Instance();
    std::vector<std::unique_ptr<WorldNature>> taken(129);
    for (auto& nature : taken) (nature = memory.GetWorldNature())->tileID = 7;
    const MemoryPool& pool = memory.Pool(MEMORY_POOL_TYPE::WorldNature);
    // The first fill of 128 serves all but the last request, which is the single miss and brings
    // in another 128.
    EXPECT_FLOAT_EQ(pool.HitRate(), 128.0f / 129);
    for (auto& nature : taken) memory.RecoverItem(std::move(nature));
    EXPECT_EQ(pool.BufferSize(), 256);
    // The borrowed object dies with this statement instead of going back, so 255 remain for Shrink
    // to cut to one fill.
    EXPECT_EQ(memory.GetWorldNature()->tileID, 0);
    memory.Shrink();
    EXPECT_EQ(pool.BufferSize(), 128);
}

TEST_F(Pools, LendsWhatHasBeenParkedLongest) {
    auto& buffer = m_pool->GetBuffer("WorldNatureObject");
    const auto rock = Park(buffer, "rock"), firstOak = Park(buffer, "oak"), secondOak = Park(buffer, "oak");
    // The third object parked stands two units along x from 1000.
    EXPECT_EQ(secondOak->Position(), Vector3(1002, 1000, 1000));
    EXPECT_EQ(buffer.GetItem("oak")->refTrans, firstOak);
    EXPECT_FALSE(buffer.GetItem("pine"));
    // No pine is parked, so the longest parked item of any tag, the rock, is taken and retagged.
    // Its old object is gone after the next frame.
    EXPECT_EQ(buffer.ResetGetEndItem("pine")->tag, "pine");
    Scene::Step(0.1);
    EXPECT_FALSE(rock);
    EXPECT_TRUE(secondOak);
    EXPECT_EQ(m_pool->JudgePoolType(buffer.rootTrans), 2);
}

TEST_F(Pools, DisposesOfIdleObjectsInSlicesDownToAFloor) {
    auto &natures = m_pool->GetBuffer("WorldNatureObject"), &tiles = m_pool->GetBuffer("MapTiles");
    for (int n = 0; n < 100; ++n) Park(natures, "oak");
    Park(tiles, "tile");
    std::vector<int> sizes;
    for (int frame = 0; frame < 80; ++frame) {
        Scene::Step(0.1);
        // Only changes of size are recorded: 31 objects go first, then the 5 left above the floor
        // of 64. The single tile is already below that floor and stays.
        if (sizes.empty() || sizes.back() != natures.BufferSize()) sizes.push_back(natures.BufferSize());
    }
    EXPECT_EQ(sizes, (std::vector{100, 69, 64}));
    EXPECT_EQ(tiles.BufferSize(), 1);
}

TEST_F(Pools, FillsEachPoolByItsOwnCountAndDropsWhatComesBackAfterAClear) {
    using Type = MEMORY_POOL_TYPE;
    MemoryPoolMgr& memory = MemoryPoolMgr::Instance();
    memory.Clear();
    for (const auto& [type, size] : {std::pair(Type::WorldNature, 128),
                                     {Type::WorldGObjPoolBuffer, 1},
                                     {Type::WorldGObjPoolBufferItem, 256},
                                     {Type::SpriteVisitor, 1024},
                                     {Type::CrossData, 8}}) {
        EXPECT_EQ(memory.Pool(type).BufferSize(), size) << static_cast<int>(type);
    }
    std::unique_ptr<WorldNature> nature = memory.GetWorldNature();
    // This Clear refills the pool to 128 while one object is still out. Were that object accepted
    // on its return, the size would be 129.
    memory.Clear();
    memory.RecoverItem(std::move(nature));
    EXPECT_EQ(memory.Pool(Type::WorldNature).BufferSize(), 128);
}

TEST_F(Pools, ARequestForTheOldestOfAnEmptyBufferCountsAsAMiss) {
    auto& buffer = m_pool->GetBuffer("WorldMarchObject");
    Park(buffer, "march");
    // This hit takes the only item, so the next request finds nothing and makes the rate one in
    // two.
    EXPECT_TRUE(buffer.GetItem("march"));
    EXPECT_FALSE(buffer.ResetGetEndItem("march"));
    EXPECT_FLOAT_EQ(buffer.HitRate(), 0.5f);
}

TEST(DataObjectPool, RebindsWhatItLendsAndHearsOfEachReturn) {
    struct Item : PoolItem<int> {
        void AfterIntoObjectPool() override { ++returns; }
        void SetData(int data) override { value = data; }
        int value = 0, returns = 0;
    };
    WorldDataObjPool<Item, int> pool("Items", 4);
    const std::shared_ptr<Item> first = pool.GetItem(3);
    EXPECT_EQ(first->value, 3);
    pool.RecoverItem(first);
    EXPECT_EQ(first->returns, 1);
    // The first request was a miss that made the item; this one is a hit that gets the same item
    // back, bound to 5 instead of 3.
    EXPECT_EQ(pool.GetItem(5), first);
    EXPECT_EQ(first->value, 5);
    EXPECT_FLOAT_EQ(pool.HitRate(), 0.5f);
}

TEST_F(Pools, CommandsRunWithinTheBudgetOfTheQuality) {
    struct Load : ICommand {
        float Execute() override { return ++runs, WorldObjectBase::kLoadCost; }
        int runs = 0;
    };
    const auto load = std::make_shared<Load>();
    CommandHub& hub = CommandHub::Instance();
    // One command is queued 20 times, so its counter adds up all runs. The four rounds use 2 + 2 +
    // 6 + 4 = 14, which leaves 6 waiting when the hub is disabled: the final zero is not due to an
    // empty queue.
    for (int n = 0; n < 20; ++n) hub.AddCommand(load);
    for (const auto& [quality, runs] : {std::pair(QualityEnum::Low, 2),
                                        {QualityEnum::Perfect, 2},
                                        {QualityEnum::High, 6},
                                        {QualityEnum::Middle, 4}}) {
        hub.OnQualityChange(quality);
        hub.OnWorldUpdate();
        EXPECT_EQ(std::exchange(load->runs, 0), runs);
    }
    hub.SetEnable(false);
    hub.OnWorldUpdate();
    EXPECT_EQ(load->runs, 0);
}

// The scripts hear of each quality change from the hub, in the middle of telling every listener. A script that then
// asks for another level, or fails, leaves every listener and the shaders' level of detail at the level in force: none
// is told the overtaken level after the new one, nor left untold.
TEST(CommandHubQuality, AScriptThatAsksForAnotherLevelOnHearingOneOrFailsLeavesEveryListenerAtTheLevelInForce) {
    Testing::TestClient client;
    client.EnterGame();
    DeviceQuality& quality = DeviceQuality::Instance();
    quality.ChangeQuality(QualityEnum::Middle);
    CommandHub::Instance();
    std::string heard;
    // Declared after the string that the callback writes to, so it is destroyed before it.
    Lifetime listening;
    quality.RegisterAction({&listening, [&heard](QualityEnum level) { heard += ToString(level) + " "; }});
    // Visiting Low records its level of detail for the later comparison; going back to Middle
    // makes the step to High a real change.
    quality.ChangeQuality(QualityEnum::Low);
    const int lowLod = Shader::GlobalMaximumLod();
    quality.ChangeQuality(QualityEnum::Middle);
    heard.clear();
    // The wrapper runs the original handler first, then answers High (2) by asking for Low (0),
    // and Perfect (3) by failing.
    client.Lua().DoString(R"(
        local before = GameEvent.OnEvent
        GameEvent.OnEvent = function(id, level, ...)
            before(id, level, ...)
            if id == 55 and level == 2 then GameFramework.Tool.LuaHelper.ChangeQuality(0) end
            if id == 55 and level == 3 then error('the handler fails') end
        end)");
    quality.ChangeQuality(QualityEnum::High);
    // The request for Low arrives while High is still being announced, so this listener hears Low
    // alone.
    EXPECT_EQ(heard, "Low ");
    EXPECT_EQ(quality.GetCurrentQuality(), QualityEnum::Low);
    EXPECT_EQ(Shader::GlobalMaximumLod(), lowLod);

    const Testing::LogCapture log;
    heard.clear();
    quality.ChangeQuality(QualityEnum::Perfect);
    EXPECT_TRUE(log.Contains("the handler fails"));
    // The script's error is logged and does not stop the round of listeners.
    EXPECT_EQ(heard, "Perfect ");
}

}  // namespace
}  // namespace GameFramework
