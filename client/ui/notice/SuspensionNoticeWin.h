#pragma once

#include "client/ui/shell/UIBase.h"

namespace GameFramework {

/// Says that the game is under maintenance. Its one button quits.
class SuspensionNoticeWin : public UIBase<SuspensionNoticeWin> {
public:
    /// Asks the notice service, unless a notice is held already.
    void GetSuspensionNotice();
    /// A notice has come and has not been dismissed.
    bool IsNeedShow() const { return m_showSuspensionContent; }
    void Show() override;
    void ClickQuitButton();
    void OnClose();

private:
    std::string PkgName() const override { return "Notice"; }
    std::string ResName() const override { return "login_Suspension"; }
    void Init() override;
    void AnalysisSuspensionNoticeContext(const std::string& reply);

    std::string m_suspensionTitle;
    std::string m_suspensionContent;
    bool m_showSuspensionContent = false;
};

}  // namespace GameFramework
