#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "client/maincity/MainCityTimelineMgr.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/base/Text.h"
#include "engine/scene/Value.h"
#include "tests/support/client/TestClient.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/resources/ServedResources.h"
#include "tests/support/resources/TestContent.h"

namespace GameFramework {
namespace {

using Engine::Value;

/// A timeline of its own, which a director plays for half a second.
Value Director(bool enabled) {
    const Value timeline = Value::Record{{"class", "Timeline"}, {"duration", 0.5}};
    return Value::Record{{"Director", Value::Record{{"enabled", enabled}, {"timeline", timeline}}}};
}

// Timeline templates that a studio may author: one whose director stands on a child that the template leaves
// inactive, one whose director is switched off, and one that plays.
class CityTimelineTest : public testing::Test {
protected:
    CityTimelineTest() {
        Add("Asleep",
            Value::Record{{"name", "Asleep"},
                          {"children", Value::List{Value::Record{
                                           {"name", "Player"}, {"active", false}, {"components", Director(true)}}}}});
        Add("Off", Value::Record{{"name", "Off"}, {"components", Director(false)}});
        Add("Awake", Value::Record{{"name", "Awake"}, {"components", Director(true)}});
        content.Publish("1.0");
        client.Boot();
        served.emplace(content.Release());
    }

    void Add(const std::string& name, const Value& stored) {
        const std::string bundle = "prefabs/timeline/" + Engine::Text::ToLower(name);
        const std::string path = "assets/resourcesassets/" + bundle + ".prefab";
        Engine::AssetWriter writer;
        stored.Write(writer);
        content.Bundle(bundle, Engine::BundleWriter().Add(path, Engine::ObjectTemplate::kKind, writer), {path});
    }

    /// Loads a timeline and plays what it holds, stepping the player as the city does; says whether the play ended.
    bool LoadAndPlay(const std::string& path, bool& failed) {
        MainCityTimelineMgr& timelines = MainCityTimelineMgr::Instance();
        bool loaded = false, ended = false;
        failed = false;
        timelines.LoadTimeLine(
            path, [&] { loaded = true; }, [&] { failed = true; });
        client.RunUntilLoaded([&] { return loaded || failed; });
        if (!loaded) return false;
        timelines.PlayTimeLine([&] { ended = true; }, false, true);
        for (int frame = 0; frame < 90 && !ended; ++frame) {
            client.Frames(1);
            timelines.Update();
        }
        return ended;
    }

    Testing::TestContent content;
    Testing::TestClient client;
    std::optional<Testing::ServedResources> served;
};

// Such a director never moves on from its start, and the play's clock waits for it: held, the timeline would never
// end, its completion would never come, and every later load would be ignored. It is refused as a template without a
// director is.
TEST_F(CityTimelineTest, ATimelineWhoseDirectorCouldNeverPlayIsRefusedAndTheNextOnePlays) {
    for (const char* path : {"Prefabs/Timeline/Asleep", "Prefabs/Timeline/Off"}) {
        MainCityTimelineMgr::Instance().Reset();
        const Testing::LogCapture log;
        bool failed = false;
        EXPECT_FALSE(LoadAndPlay(path, failed)) << path;
        EXPECT_TRUE(failed) << path;
        EXPECT_FALSE(MainCityTimelineMgr::Instance().IsLoaded()) << path;
        EXPECT_EQ(log.Count("cannot play"), 1) << path;

        EXPECT_TRUE(LoadAndPlay("Prefabs/Timeline/Awake", failed)) << "after " << path;
        EXPECT_FALSE(failed) << "after " << path;
        EXPECT_FALSE(MainCityTimelineMgr::Instance().IsLoaded()) << "after " << path;
    }
}

}  // namespace
}  // namespace GameFramework
