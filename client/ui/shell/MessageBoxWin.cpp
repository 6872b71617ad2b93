/*
 * Wraps a caller's callbacks so that the box closes before they run, and hands the resulting face
 * to ModalBox, which shows it in place of the open box or, for AskOverMessageBox, over it.
 */
#include "client/ui/shell/MessageBoxWin.h"

#include "engine/system/Application.h"

namespace GameFramework {

void MessageBoxWin::PopMessageBox(const std::string& title, const std::string& content, const std::string& confirmText,
                                  Action onConfirm) {
    Pop({title, content, confirmText, CloseThen(std::move(onConfirm))});
}

void MessageBoxWin::PopMessageBox(const std::string& title, const std::string& content, const std::string& okText,
                                  const std::string& cancelText, Action onOk, Action onCancel) {
    // An empty onOk stays empty, so that button gets no handler, while onCancel is wrapped even
    // when empty, because its presence is what gives the box its second button and its cross.
    Pop({title, content, okText, onOk ? CloseThen(onOk) : Action(), CloseThen(std::move(onCancel)), cancelText});
}

void MessageBoxWin::AskOverMessageBox(const std::string& title, const std::string& content, const std::string& okText,
                                      const std::string& cancelText, Action onOk, Action onCancel) {
    PopOver({title, content, okText, onOk ? CloseThen(onOk) : Action(), CloseThen(std::move(onCancel)), cancelText});
}

Action MessageBoxWin::OnQuit() {
    return {this, [this] {
                Close(/*withSound=*/false);
                Engine::Application::Quit();
            }};
}

Action MessageBoxWin::CloseThen(Action callback) {
    return {this, [this, callback] {
                Close();
                callback();
            }};
}

}  // namespace GameFramework
