/*
 * Asks whether the game is under maintenance and holds the notice until it is shown and dismissed.
 * GetSuspensionNotice sends the request, and its reply fills the title and content and raises the
 * flag behind IsNeedShow. Show only copies the held texts into the window, so it has to come after
 * the reply. Closing clears the texts and the flag, after which a new request can be made.
 */
#include "client/ui/notice/SuspensionNoticeWin.h"

#include <nlohmann/json.hpp>

#include "client/framework/boot/Debug.h"
#include "client/platform/sdk/SDKPlatform.h"
#include "client/ui/notice/NoticeService.h"
#include "engine/gui/widgets/List.h"
#include "engine/system/Application.h"
#include "engine/system/WebRequest.h"

namespace GameFramework {

using namespace Engine;
using namespace OrbitkitV4;

void SuspensionNoticeWin::GetSuspensionNotice() {
    // A held notice is kept until OnClose; asking again would wipe its texts while the flag still
    // says to show them.
    if (m_showSuspensionContent) return;
    // What an earlier reply left, or half left, must not be shown as this one's.
    m_suspensionTitle.clear();
    m_suspensionContent.clear();
    // What leaves this address empty would leave it so in any other language too.
    const std::string url = NoticeService::MaintenanceUrl(NoticeService::CurrentLanguage());
    if (url.empty()) return Debug::Log("Suspension Notice url is null");

    const Delegate<void(const std::string&)> read(this, &SuspensionNoticeWin::AnalysisSuspensionNoticeContext);
    NoticeService::Ask(url)->Send([url, read](WebRequest& done) {
        if (!done.Failed()) return read(done.Text());
        // A failure is reported but leaves the flag down, so it counts as no maintenance.
        Agent::SDKPlatform::Instance().OrbitkitReportNetworkError(url, "找不到停服公告文件", done.Error());
    });
}

void SuspensionNoticeWin::AnalysisSuspensionNoticeContext(const std::string& reply) {
    try {
        const Json answer = ParseJson(reply);
        // With no maintenance, "msg" is the text "ok".
        if (AsInt(answer.at("status")) != 0 || !answer.at("msg").contains("notice")) return;
        const Json& notice = answer.at("msg").at("notice");
        m_suspensionTitle = AsText(notice.at("title"));
        m_suspensionContent = AsText(notice.at("content"));
        // Raised last, once both texts are read. If "content" is missing, the exception comes
        // first and the half-read notice is never announced.
        m_showSuspensionContent = true;
    } catch (const std::exception& error) {
        Debug::LogWarningFormat("The maintenance notice is unreadable: {0}", error.what());
    }
}

void SuspensionNoticeWin::Init() {
    GetWindow()->Center();
    Child("stop_btnClose")->OnClick().Add(this, &SuspensionNoticeWin::ClickQuitButton);
}

void SuspensionNoticeWin::Show() {
    UIWindow::Show();
    if (!GetWindow()) return;
    Child("stop_title")->SetText(m_suspensionTitle);
    const auto list = Child<Gui::List>("stop_scrollList");
    list->RemoveChildrenToPool();
    const auto item = std::dynamic_pointer_cast<Gui::Component>(list->AddItemFromPool());
    // A missing item or "context" child leaves the content unshown, while the title and the quit
    // button still work.
    if (const auto text = item ? item->GetChild("context") : nullptr) text->SetText(m_suspensionContent);
}

void SuspensionNoticeWin::ClickQuitButton() {
    OnClose();
    Application::Quit();
}

void SuspensionNoticeWin::OnClose() {
    // Lowering the flag lets GetSuspensionNotice ask anew.
    m_showSuspensionContent = false;
    m_suspensionTitle.clear();
    m_suspensionContent.clear();
    Hide();
    Destroy();
}

}  // namespace GameFramework
