#include <tuple>

#include <gtest/gtest.h>

#include "client/data/language/LanguageManager.h"
#include "client/ui/login/LoginView.h"
#include "client/ui/notice/LoginNoticeWin.h"
#include "client/ui/notice/SuspensionNoticeWin.h"
#include "engine/base/TemporaryFolder.h"
#include "engine/gui/widgets/Root.h"
#include "engine/gui/widgets/TextField.h"
#include "engine/gui/widgets/Window.h"
#include "engine/system/Image.h"
#include "engine/system/Screen.h"
#include "tests/support/journey/Journey.h"

namespace GameFramework {
namespace {

using namespace Testing;

std::string EnterButton() {
    return LoginView::Instance().GetWindow()->ContentPane()->GetChild("button_enter")->Text();
}

/// The font that the game's name on the login screen is drawn in.
std::string TitleFont() {
    const auto title = LoginView::Instance().GetWindow()->ContentPane()->GetChild<Engine::Gui::TextField>("gameName");
    return title ? title->Format().font : "";
}

/// The version line, or nothing while it is hidden.
std::string VersionLine() {
    const auto line = LoginView::Instance().GetWindow()->ContentPane()->GetChild("appVersion");
    return line->IsShown() ? line->Text() : "";
}

/// The colour on screen of a button of the top window, beside its title, near the left end of its face.
Engine::Image::Pixel FaceOf(const char* button) {
    const auto window = Engine::Gui::Root::Instance().TopWindow();
    const auto widget = window ? window->ContentPane()->GetChild(button) : nullptr;
    if (!widget) return {};
    const Engine::Vector2 at = widget->LocalToGlobal({widget->Size().x * 0.12f, widget->Size().y * 0.5f});
    return Engine::Screen::ReadPixels().At(static_cast<int>(at.x),
                                           Engine::Screen::Height() - 1 - static_cast<int>(at.y));
}

TEST(Language, AChangeShowsOnTheLoginScreenAndSurvivesARestart) {
    const Engine::TemporaryFolder data;
    Driver::GameOptions options = SampleGame(960, 540);
    options.application.dataFolder = data.Path();
    {
        Driver::Game game(options);
        game.ReachLogin();
        EXPECT_NE(EnterButton(), "เริ่มเกม");
        const std::string version = VersionLine();
        EXPECT_NE(version, "");
        const std::string serif = TitleFont();
        EXPECT_NE(serif, "");
        game.LogIn();
        Data::LanguageManager::ResourcesInstance()->LoadNextLanguage("th");
        game.WaitFor("the return to login", [&] { return !game.IsInGame(); });
        game.ReachLogin();
        SavePicture(game, "language-changed");
        EXPECT_EQ(EnterButton(), "เริ่มเกม");
        EXPECT_EQ(VersionLine(), version);
        // The game's name is the same in every language: its serif draws its letters, and any Thai of the other
        // serif texts falls back to a face that has them.
        EXPECT_EQ(TitleFont(), serif);
        EXPECT_EQ(game.TakeProblems(), "");
    }
    Driver::Game game(options);
    game.ReachLogin();
    SavePicture(game, "language-restarted");
    EXPECT_EQ(EnterButton(), "เริ่มเกม");
    game.LogIn();
    game.RunScript(
        "local card = Gui.Root.Instance:GetChild('Hud') "
        "assert(card:GetChild('season').text == 'ฤดูเก็บเกี่ยว') "
        "assert(card:GetChild('player').text == 'ada', card:GetChild('player').text) "
        "assert(L('语言') == 'ภาษา') "
        "assert(GameFramework.Data.LanguageFontManager.Instance:GetReplaceFontName() == 'Cloud')");
    EXPECT_EQ(game.TakeProblems(), "");
}

// The bar lights the place where the player is. Logging out, as a new language does, takes the player back to the login
// screen, so the settings ask first, and Cancel leaves the player where they were.
TEST(Language, TheBarShowsWhereThePlayerIsAndTheSettingsAskBeforeLoggingOut) {
    Driver::Game game(SampleGame(960, 540));
    game.LogIn();
    game.Visit("world");
    game.RunScript(R"(
        local bar = Gui.Root.Instance:GetChild("Hud"):GetChild("places")
        local lit = {}
        for i = 0, bar.childCount - 1 do
            if bar:GetChildAt(i).selected then lit[#lit + 1] = bar:GetChildAt(i).title end
        end
        assert(table.concat(lit, ",") == L("世界"), table.concat(lit, ","))

        -- Where the window's buttons stand, from the bottom of the screen: the interface is laid out for 1334 by 750.
        local Settings = require "Hud.Settings"
        local scale = 960 / 1334
        local function Press(x, y)
            Driver.Tap(x * scale, 540 - y * scale)
            Driver.Frames(5)
        end
        local logOut, cancel = { 667, 622 }, { 552, 459 }
        Settings.Open()
        Driver.Frames(2)
        -- The quality row speaks the player's language, not the code's names of its levels.
        local root, titles = Gui.Root.Instance, {}
        for i = 0, root.childCount - 1 do
            local pane = root:GetChildAt(i).contentPane
            local rows = pane and pane:GetChild("rows")
            if rows then
                local choices = rows:GetChildAt(1):GetChild("choices")
                for n = 0, choices.childCount - 1 do titles[#titles + 1] = choices:GetChildAt(n).title end
            end
        end
        assert(table.concat(titles, ",") == "Low,Medium,High,Best", table.concat(titles, ","))
        Press(unpack(logOut))
        assert(Settings.asking and not Settings.asking.isDisposed, "logging out asked nothing")
        Press(unpack(cancel))
        assert(Settings.asking.isDisposed and Driver.IsInGame(), "Cancel logged out")
        Press(unpack(logOut)))");
    // The question's OK is gold, as the update's is, and its Cancel blue.
    const Engine::Image::Pixel ok = FaceOf("ok"), cancel = FaceOf("cancel");
    EXPECT_GT(ok[0], ok[2] + 60) << "OK is not gold";
    EXPECT_GT(cancel[2], cancel[0] + 30) << "Cancel is not blue";
    // The answer ends the script's Lua state, so it comes from outside.
    constexpr float kScale = 960.f / 1334;
    game.GetPilot().Tap({782 * kScale, 540 - 459 * kScale});
    game.WaitFor("the return to login", [&] { return !game.IsInGame(); });
    EXPECT_EQ(game.TakeProblems(), "");
}

// The language row lights a new language only once the player has agreed to the return to login that it brings:
// while the question is up, and after Cancel, the language of the moment stays lit.
TEST(Language, TheRowLightsANewLanguageOnlyOnceThePlayerAgrees) {
    Driver::Game game(SampleGame(960, 540));
    game.LogIn();
    game.RunScript(R"(
        local Settings = require "Hud.Settings"
        Settings.Open()
        Driver.Frames(2)
        local choices
        local root = Gui.Root.Instance
        for i = 0, root.childCount - 1 do
            local pane = root:GetChildAt(i).contentPane
            local rows = pane and pane:GetChild("rows")
            if rows then choices = rows:GetChildAt(0):GetChild("choices") end
        end
        local function Tap(widget)
            local at = widget:LocalToGlobal(Vector2.New(widget.width / 2, widget.height / 2))
            Driver.Tap(at.x, Gui.Stage.Instance.size.y - at.y)
            Driver.Frames(5)
        end
        local lit = choices.selectedIndex
        assert(lit >= 0, "no language lit")
        Tap(choices:GetChildAt((lit + 1) % choices.childCount))
        assert(Settings.asking and not Settings.asking.isDisposed, "a new language asked nothing")
        assert(choices.selectedIndex == lit, "the new language lit before the answer")
        Tap(Settings.asking.contentPane:GetChild("cancel"))
        assert(Settings.asking.isDisposed and Driver.IsInGame(), "Cancel changed the language")
        assert(choices.selectedIndex == lit, "Cancel left the new language lit"))");
    EXPECT_EQ(game.TakeProblems(), "");
}

// The notices that can stand over the login screen speak the player's language in their own words too: the title that
// stands until news comes (here none does), the box that keeps the news to once a day, and the way out of the game
// while the servers are down.
TEST(Language, TheNoticesOwnWordsAreThePlayersLanguage) {
    Driver::Game game(SampleGame(960, 540));
    game.LogIn();
    for (const auto& [language, noNews, onceADay, quit] :
         {std::tuple("th", "วันนี้ไม่มีข่าว", "แสดงวันละครั้ง", "ออกจากเกม"),
          std::tuple("zh_cn", "今日暂无公告", "每天只显示一次", "退出游戏")}) {
        SCOPED_TRACE(language);
        Data::LanguageManager::ResourcesInstance()->LoadNextLanguage(language);
        game.WaitFor("the return to login", [&] { return !game.IsInGame(); });
        game.ReachLogin();
        LoginNoticeWin::Instance().Show();
        game.WaitFor("the notices", [] { return LoginNoticeWin::Instance().IsShowing(); });
        const auto notices = LoginNoticeWin::Instance().GetWindow()->ContentPane();
        EXPECT_EQ(notices->GetChild("title")->Text(), noNews);
        EXPECT_EQ(notices->GetChild("check_open")->Text(), onceADay);
        LoginNoticeWin::Instance().OnClose();
        SuspensionNoticeWin::Instance().Show();
        game.WaitFor("the maintenance notice", [] { return SuspensionNoticeWin::Instance().IsShowing(); });
        EXPECT_EQ(SuspensionNoticeWin::Instance().GetWindow()->ContentPane()->GetChild("stop_btnClose")->Text(), quit);
        SuspensionNoticeWin::Instance().OnClose();
        game.GetPilot().Frames(2);
        game.LogIn();
    }
    EXPECT_EQ(game.TakeProblems(), "");
}

}  // namespace
}  // namespace GameFramework
