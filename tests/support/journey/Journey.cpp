#include "tests/support/journey/Journey.h"

#include "client/ui/shell/MessageBoxWin.h"
#include "client/ui/shell/UIManager.h"
#include "engine/gui/widgets/Window.h"
#include "tests/support/common/Folders.h"

namespace Testing {

using namespace GameFramework;

Driver::GameOptions SampleGame(int width, int height) {
    Engine::Log::SetEcho(Engine::Log::Echo::Problems);
    return {.release = BuildFolder() / "sample/release",
            .tour = SourceFolder() / "sample/tour",
            .application = Driver::Pilot::Headless(width, height)};
}

std::shared_ptr<Engine::Gui::Component> OpenBox() {
    const MessageBoxWin* box = UIManager::Instance() ? UIManager::Instance()->GetMessageBox() : nullptr;
    return box && box->IsShowing() ? box->GetWindow()->ContentPane() : nullptr;
}

std::string AwaitBox(Driver::Game& game) {
    game.WaitFor("a message box", [] { return OpenBox() != nullptr; });
    game.GetPilot().Frames(1);
    return OpenBox()->GetChild("content")->Text();
}

void TapInBox(Driver::Game& game, const std::string& button) {
    const auto widget = OpenBox()->GetChild(button);
    game.Tap(*widget);
}

void SavePicture(Driver::Game& game, const std::string& name) {
    game.GetPilot().Screenshot(BuildFolder() / "pictures" / (name + ".png"));
}

}  // namespace Testing
