#pragma once

#include "client/framework/events/EventDispatch.h"
#include "client/ui/shell/ModalBox.h"

namespace GameFramework {

/// Tells the player that the account must log out. Its button doesn't close it; the logout's success does.
class RiskLogoutWin : public ModalBox {
public:
    RiskLogoutWin() {
        EventDispatch::Instance().AddEvent(EventConst::CLOSE_RISK_LOGOUT_BOX, this, &RiskLogoutWin::CloseRiskLogoutWin);
    }

    void PopMessageWin(const std::string& title, const std::string& content, const std::string& confirmText,
                       Action onConfirm) {
        Pop({title, content, confirmText, std::move(onConfirm)});
    }
    void CloseRiskLogoutWin() { Close(); }
};

}  // namespace GameFramework
