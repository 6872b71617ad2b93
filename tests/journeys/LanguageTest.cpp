#include <gtest/gtest.h>

#include "client/data/language/LanguageManager.h"
#include "client/ui/login/LoginView.h"
#include "engine/base/TemporaryFolder.h"
#include "engine/gui/widgets/Window.h"
#include "tests/support/journey/Journey.h"

namespace GameFramework {
namespace {

using namespace Testing;

std::string EnterButton() {
    return LoginView::Instance().GetWindow()->ContentPane()->GetChild("button_enter")->Text();
}

TEST(Language, AChangeShowsOnTheLoginScreenAndSurvivesARestart) {
    const Engine::TemporaryFolder data;
    Driver::GameOptions options = SampleGame(960, 540);
    options.application.dataFolder = data.Path();
    {
        Driver::Game game(options);
        game.ReachLogin();
        EXPECT_NE(EnterButton(), "เริ่มเกม");
        game.LogIn();
        Data::LanguageManager::ResourcesInstance()->LoadNextLanguage("th");
        game.WaitFor("the return to login", [&] { return !game.IsInGame(); });
        game.ReachLogin();
        SavePicture(game, "language-changed");
        EXPECT_EQ(EnterButton(), "เริ่มเกม");
        EXPECT_EQ(game.TakeProblems(), "");
    }
    Driver::Game game(options);
    game.ReachLogin();
    SavePicture(game, "language-restarted");
    EXPECT_EQ(EnterButton(), "เริ่มเกม");
    game.LogIn();
    game.RunScript(
        "assert(L('语言') == 'ภาษา') "
        "assert(GameFramework.Data.LanguageFontManager.Instance:GetReplaceFontName() == 'Cloud')");
    EXPECT_EQ(game.TakeProblems(), "");
}

}  // namespace
}  // namespace GameFramework
