#pragma once

#include "client/ui/shell/ModalBox.h"

namespace GameFramework {

/// The host's message box. It is gone before a button's callback runs, so that may pop it again.
class MessageBoxWin : public ModalBox {
public:
    void PopMessageBox(const std::string& title, const std::string& content, const std::string& confirmText,
                       Action onConfirm = {});
    /// Without `onOk` that button does nothing. The cross cancels.
    void PopMessageBox(const std::string& title, const std::string& content, const std::string& okText,
                       const std::string& cancelText, Action onOk, Action onCancel);
    /// The two-button box, asked over an open one that comes back when this is cancelled.
    void AskOverMessageBox(const std::string& title, const std::string& content, const std::string& okText,
                           const std::string& cancelText, Action onOk, Action onCancel);
    void ClosePopMessageBox() { Close(); }

    // Ready-made callbacks.
    Action OnClose() { return {this, &MessageBoxWin::ClosePopMessageBox}; }
    Action OnQuit();

private:
    Action CloseThen(Action callback);
};

}  // namespace GameFramework
