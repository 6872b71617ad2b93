/*
 * Publishes a click sound table that cannot be decoded, serves it to a client and loads it.
 * Loading must not throw, must log the table's name and must still install the click handler; a
 * click then only logs a complaint, and looking up a key gives an empty event.
 */
#include <gtest/gtest.h>

#include "client/audio/UISound.h"
#include "client/resources/manager/PathConverterManager.h"
#include "client/resources/manager/ResourceMgr.h"
#include "engine/gui/UIConfig.h"
#include "engine/gui/widgets/Button.h"
#include "tests/support/client/TestClient.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/resources/ServedResources.h"
#include "tests/support/resources/TestContent.h"

namespace GameFramework::Audio {
namespace {

/// A game whose downloaded table of click sounds does not decode.
TEST(UISound, ADamagedTableLeavesClicksWithoutEventsAndTheGameGoesOn) {
    Testing::TestContent content;
    content.Text("Config/MSP/sound_event.txt", "\xc0").Publish("1.0.0.1");
    Testing::TestClient client;
    client.EnterGame();
    const Testing::ServedResources served(content.Release());
    Hzn::Framework::Managers::ResourceMgr::IS_AB_MODE = true;
    PathConverterManager::Instance()->InitResourceManager();
    // Capturing starts after the setup, so the messages looked for below come from the load and
    // the click.
    Testing::LogCapture log;
    // Cleared first, so that finding it set afterwards proves that this LoadConfig installed it.
    Engine::Gui::UIConfig::playSound = nullptr;

    EXPECT_NO_THROW(UISound::Instance().LoadConfig());
    EXPECT_TRUE(log.Contains("sound_event"));
    ASSERT_TRUE(Engine::Gui::UIConfig::playSound);
    std::make_shared<Engine::Gui::Button>()->FireClick();
    EXPECT_TRUE(log.Contains("无效的音效事件->"));
    EXPECT_EQ(UISound::Instance().GetSoundEvent("button_click"), "");
}

}  // namespace
}  // namespace GameFramework::Audio
