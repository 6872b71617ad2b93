#pragma once

#include <vector>

#include "client/ui/shell/UIBase.h"

namespace GameFramework {

/// The publisher's announcements, shown between the platform's login and the game's. Closing it lets the login go on.
/// A reply that comes after the window has been closed is dropped.
class LoginNoticeWin : public UIBase<LoginNoticeWin> {
public:
    /// The preference that holds when the player chose to see the notices only once a day.
    static constexpr const char* NOTICE_ONLY_SHOW_ONCE = "NOTICE_ONLY_SHOW_ONCE";

    /// Opens at once, and fills when the notices have come.
    void Show() override;
    /// False when it isn't to open; the login then goes straight on.
    bool AutoShowLoginNotice();
    static bool CheckNoticeCanShow();
    void SavePlayerDataAndClose();
    /// Closes without letting the login go on.
    void OnClose();

private:
    struct NoticeContent {
        std::string url;
        std::string text;
    };
    struct NoticeContext {
        std::string noticeID;
        int pageState = 0;
        std::string noticeListTitle;
        std::string noticeTitle;
        std::vector<NoticeContent> noticeContent;
    };

    std::string PkgName() const override { return "Notice"; }
    std::string ResName() const override { return "login_Notice"; }
    void Init() override;

    void AskForNotices();
    void AskInFallbackLanguage();
    void AnalysisLoginNoticeContext(const std::string& reply);
    void InitListContex();
    void InitNoticeContex(int index);

    /// The check box as it was when the window was built.
    bool m_onlySelected = false;
    /// Always those that the list shows.
    std::vector<NoticeContext> m_noticeData;
};

}  // namespace GameFramework
