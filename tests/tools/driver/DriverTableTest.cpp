#include <gtest/gtest.h>

#include "engine/base/EmbeddedFile.h"
#include "engine/script/LuaState.h"
#include "tests/support/common/LuaChecks.h"
#include "tools/driver/EmbeddedScripts.h"

namespace Driver {
namespace {

// The waiting half of the table `Driver`, over a host half that does nothing at once.
class DriverTableTest : public ::testing::Test {
protected:
    DriverTableTest() {
        lua.DoString("Driver = { Native = {} }; Runtime = { WaitFrames = function() end }");
        lua.DoString(Engine::EmbeddedText(EmbeddedScripts(), "Driver.lua"), "Driver");
    }

    Engine::Script::LuaState lua;
};

// A stop named again, by a later file of the tour or by a script that walks it its own way, keeps its place in the
// tour and walks the later way; the tour visits it once.
TEST_F(DriverTableTest, AStopNamedAgainIsReplacedInItsPlace) {
    lua.DoString(R"(
        walked = {}
        Driver.Stop("city", function() walked[#walked + 1] = "city" end)
        Driver.Stop("world", function() walked[#walked + 1] = "world" end)
        Driver.Stop("city", function() walked[#walked + 1] = "city again" end)
        Driver.Visit("city")
    )");
    Testing::ExpectValues(lua, {{"#Driver.Stops, Driver.Stops[1], Driver.Stops[2]", "2,city,world"},
                                {"#walked, walked[1]", "1,city again"}});
    Testing::ExpectErrors(lua, {{"Driver.Visit('hero')", "the tour has no stop hero"}});
}

}  // namespace
}  // namespace Driver
