#include <gtest/gtest.h>

#include "client/ui/keyboard/Plugins.h"
#include "client/ui/login/LoginView.h"
#include "engine/base/Text.h"
#include "engine/gui/display/Stage.h"
#include "engine/gui/widgets/TextInput.h"
#include "engine/system/Screen.h"
#include "tests/support/journey/Journey.h"

namespace GameFramework {
namespace {

using namespace Engine;

TEST(NativeKeyboardTest, ServesOnlyInputsThatAskAndAnEarlyCloseCancelsTheOpening) {
    Driver::Game game(Testing::SampleGame());
    Driver::Pilot& pilot = game.GetPilot();
    StandIns::KeyboardPlugin& plugin = game.GetServices().keyboard;
    game.ReachLogin();
    const auto input = LoginView::Instance().GetWindow()->ContentPane()->GetChild<Gui::TextInput>("inputUseID");
    const auto leave = [&] {
        Gui::Stage::Instance().SetFocus(nullptr);
        pilot.Frames(6);
    };

    game.Tap(*input);
    leave();
    EXPECT_TRUE(plugin.Journal().empty());

    input->useTolvarKeyBoard = true;
    game.Tap(*input);
    leave();
    EXPECT_EQ(plugin.Journal().back(), "destroy");
    // The focus left right after the tap, so the opening must end without SET_FOCUS ever being
    // sent.
    EXPECT_TRUE(
        std::ranges::none_of(plugin.Journal(), [](const auto& call) { return Text::Contains(call, "SET_FOCUS"); }));

    int height = 0;
    ZEB::KeyBoard::Plugins::Instance().OnShowKeyboard.Add([&](bool, int pixels) { height = pixels; });
    std::vector<float> visible;
    Gui::Stage::Instance().m_passInputAreaHeightValueEvent.Add([&](float pixels) { visible.push_back(pixels); });
    Gui::Stage::Instance().monitorInputAreaHeight = true;
    game.Tap(*input);
    pilot.Frames(6);
    EXPECT_EQ(plugin.Journal().back(), R"({"msg":"SET_FOCUS","is_focus":true,"id":0})");
    EXPECT_EQ(height, 144);
    ASSERT_FALSE(visible.empty());
    EXPECT_EQ(visible.back(), Screen::Height() - 144);
    plugin.Type("gra");
    // Text from the plugin and keys from the pilot meet in one field: "gra" and "ce" make "grace".
    pilot.Frames(2);
    pilot.Type("ce");
    EXPECT_EQ(input->Text(), "grace");
    plugin.Dismiss();
    pilot.Frames(2);
    EXPECT_EQ(visible.back(), Screen::Height());
    EXPECT_EQ(plugin.Journal().back(), "destroy");
    EXPECT_EQ(game.TakeProblems(), "");
}

}  // namespace
}  // namespace GameFramework
