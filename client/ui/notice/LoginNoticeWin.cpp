/*
 * Fetches the login announcements as JSON and shows them as a list of titles beside the paragraphs
 * of the selected one. Show opens the window and sends the request; the reply is parsed into
 * m_noticeData, which fills the title list and then the paragraphs, and a click on a title refills
 * the paragraphs. A failed request is followed by one in the fallback language. The login waits
 * for START_AUTO_LOGIN_CONNECT, raised when the window doesn't open or when its button closes it,
 * so a failed fetch leaves an empty window that the player still has to close.
 */
#include "client/ui/notice/LoginNoticeWin.h"

#include <nlohmann/json.hpp>

#include "client/framework/boot/Debug.h"
#include "client/framework/boot/GameStart.h"
#include "client/framework/events/EventDispatch.h"
#include "client/framework/scriptapi/LuaHelperTracking.h"
#include "client/platform/sdk/SDKLuaHelper.h"
#include "client/platform/sdk/SDKPlatform.h"
#include "client/resources/update/TipStrings.h"
#include "client/ui/notice/NoticeService.h"
#include "client/ui/shell/GComponentExtensions.h"
#include "engine/gui/widgets/Button.h"
#include "engine/gui/widgets/Controller.h"
#include "engine/gui/widgets/List.h"
#include "engine/system/Preferences.h"
#include "engine/system/WebRequest.h"

namespace GameFramework {

using namespace Engine;
using namespace OrbitkitV4;
using Tool::LuaHelper::EventTracking;

namespace {

constexpr int kLastTagPage = 2;

// A missing "online" or "opIds" throws, and the caller then gives up the whole reply, not just
// this notice.
bool FilteringNoticeContext(const Json& notice, const std::string& opId) {
    return notice.at("online").get<bool>() &&
           std::ranges::any_of(notice.at("opIds"), [&](const Json& id) { return AsText(id) == opId; });
}

// Throws for a null item as well as for one that is no component. The reference owns nothing, so
// the list must keep the item while it is in use.
Gui::Component& AsItem(const std::shared_ptr<Gui::Widget>& item) {
    if (auto* component = dynamic_cast<Gui::Component*>(item.get())) return *component;
    throw std::runtime_error("a list of the notice window has no default item");
}

void SetPage(Gui::Component& item, const char* controller, int page) {
    if (const auto found = item.GetController(controller)) found->SetSelectedIndex(page);
}

void SetText(Gui::Component& item, const char* child, const std::string& text) {
    if (const auto found = item.GetChild(child)) found->SetText(text);
}

void ContinueLogin() {
    EventDispatch::Instance().TriggerEvent(EventConst::START_AUTO_LOGIN_CONNECT);
}

}  // namespace

void LoginNoticeWin::Init() {
    GetWindow()->Center();
    GComponentExtensions::SetFullScreen(Child<Gui::Component>("bgCom").get());
    Child("btnClose")->SetText(Hzn::Framework::TipStrings::Instance().strOk());
    Child("btnClose")->OnClick().Add(this, &LoginNoticeWin::SavePlayerDataAndClose);
    Child<Gui::List>("list")->OnClickItem().Add(
        this, [this] { InitNoticeContex(Child<Gui::List>("list")->SelectedIndex()); });
    // A mark that still holds the window back means the box starts ticked; with no mark, or one
    // that has run out, it starts clear.
    m_onlySelected = !CheckNoticeCanShow();
    Child<Gui::Button>("check_open")->SetSelected(m_onlySelected);
}

void LoginNoticeWin::Show() {
    UIWindow::Show();
    AskForNotices();
}

bool LoginNoticeWin::AutoShowLoginNotice() {
    if (CheckNoticeCanShow() && !IsShowing()) {
        Show();
        // Show can return without a window on screen. The login must then go on from here, as
        // there is no button to resume it.
        if (IsShowing()) return true;
    }
    ContinueLogin();
    return false;
}

bool LoginNoticeWin::CheckNoticeCanShow() {
    if (!Preferences::HasKey(NOTICE_ONLY_SHOW_ONCE)) return true;
    try {
        return Agent::SDKLuaHelper::IsCrossTheDay(Preferences::GetString(NOTICE_ONLY_SHOW_ONCE));
    } catch (const std::invalid_argument&) {
        // A damaged mark must not keep the player from logging in.
        return true;
    }
}

void LoginNoticeWin::SavePlayerDataAndClose() {
    // The mark is touched only if the box differs from its state at opening. A box left ticked
    // therefore keeps its old time, and one left clear writes nothing.
    if (GetWindow() && Child<Gui::Button>("check_open")->Selected() != m_onlySelected) {
        if (m_onlySelected) {
            Preferences::DeleteKey(NOTICE_ONLY_SHOW_ONCE);
        } else {
            Preferences::SetString(NOTICE_ONLY_SHOW_ONCE, Agent::SDKLuaHelper::GetIPhoneTime());
        }
    }
    // The window is taken down before the event, so whatever the event starts doesn't find it
    // still open.
    OnClose();
    ContinueLogin();
}

void LoginNoticeWin::OnClose() {
    if (!IsShowing()) return;
    Hide();
    Destroy();
}

void LoginNoticeWin::AskForNotices() {
    const std::string url = NoticeService::NoticesUrl(NoticeService::CurrentLanguage());
    // An empty address doesn't depend on the language, so the fallback ends without a request too.
    if (url.empty()) return AskInFallbackLanguage();
    const Delegate<void(const std::string&)> read(this, &LoginNoticeWin::AnalysisLoginNoticeContext);
    const Action fallBack(this, &LoginNoticeWin::AskInFallbackLanguage);
    NoticeService::Ask(url)->Send([url, read, fallBack](WebRequest& done) {
        // Only a failed request leads to the fallback. A reply that arrives but can't be parsed,
        // or holds no notice for this operator, is not asked for again.
        if (!done.Failed()) {
            EventTracking(EventTrackingEnum::GetAnnouncementSuccessful, "Get announcement successful", "0", url);
            return read(done.Text());
        }
        Agent::SDKPlatform::Instance().OrbitkitReportNetworkError(url, "找不到登录公告文件", done.Error());
        EventTracking(EventTrackingEnum::FailedToGetAnnouncement, "Failed to get announcement", "0", url);
        fallBack();
    });
}

void LoginNoticeWin::AskInFallbackLanguage() {
    const std::string url = NoticeService::NoticesUrl(NoticeService::kFallbackLanguage);
    if (url.empty()) return;
    Debug::Log("登录公告 url " + url);
    const Delegate<void(const std::string&)> read(this, &LoginNoticeWin::AnalysisLoginNoticeContext);
    NoticeService::Ask(url)->Send([read](WebRequest& done) {
        // There is no third try: after a failure here the window stays as it is.
        if (!done.IsNetworkError() && !done.Text().empty()) read(done.Text());
    });
}

// Collects into a local vector, so a reply that breaks off halfway with an exception leaves
// m_noticeData and the list as they were. With groups [A, B, C] and [D], where B fails the filter,
// A and D are taken and C is never looked at.
void LoginNoticeWin::AnalysisLoginNoticeContext(const std::string& reply) {
    const std::string opId = GameStart::OpId();
    std::vector<NoticeContext> notices;
    try {
        const Json answer = ParseJson(reply);
        if (AsInt(answer.at("status")) != 0) return;
        for (const Json& group : answer.at("msg")) {
            for (const Json& notice : group) {
                // The service relies on this to retire the rest of a group.
                if (!FilteringNoticeContext(notice, opId)) break;
                // The arguments follow the field order of NoticeContext, and noticeContent starts
                // empty. The reference holds only until the next emplace_back, which may move the
                // elements.
                NoticeContext& taken =
                    notices.emplace_back(AsText(notice.at("noticeID")), AsInt(notice.at("pageState")),
                                         AsText(notice.at("listTitle")), AsText(notice.at("title")));
                for (const Json& paragraph : notice.at("contents")) {
                    taken.noticeContent.push_back({AsText(paragraph.at("url")), AsText(paragraph.at("text"))});
                }
            }
        }
    } catch (const std::exception& error) {
        return Debug::LogWarningFormat("The login notices are unreadable: {0}", error.what());
    }
    if (notices.empty() || !GetWindow()) return;
    m_noticeData = std::move(notices);
    InitListContex();
}

void LoginNoticeWin::InitListContex() {
    const auto list = Child<Gui::List>("list");
    list->RemoveChildrenToPool();
    for (const NoticeContext& notice : m_noticeData) {
        Gui::Component& item = AsItem(list->AddItemFromPool());
        // A page state outside 0 to 2 falls back to page 0, so both 3 and -1 show as 0. The page
        // is set on every row because a pooled one may still carry its last.
        SetPage(item, "pageTag", notice.pageState >= 0 && notice.pageState <= kLastTagPage ? notice.pageState : 0);
        SetText(item, "text", notice.noticeListTitle);
    }
    list->SetSelectedIndex(0);
    InitNoticeContex(0);
    EventTracking(EventTrackingEnum::AnnouncementPromptConfirmation, "Announcement prompt confirmation", "0");
}

// Relies on the list having one row for each entry of m_noticeData, in the same order. An index
// outside the data, such as -1 for no selection, changes nothing.
void LoginNoticeWin::InitNoticeContex(int index) {
    if (index < 0 || index >= std::ssize(m_noticeData)) return;
    const auto titles = Child<Gui::List>("list");
    // The comparison becomes the page number: with three notices and index 1 the rows get pages 0,
    // 1, 0.
    for (int row = 0; row < std::ssize(m_noticeData); ++row)
        SetPage(AsItem(titles->GetChildAt(row)), "button", row == index);
    Child("title")->SetText(m_noticeData[index].noticeTitle);

    const auto paragraphs = Child<Gui::List>("scrollList");
    paragraphs->RemoveChildrenToPool();
    for (const auto& [url, text] : m_noticeData[index].noticeContent) {
        Gui::Component& item = AsItem(paragraphs->AddItemFromPool());
        // Page 1 is for a paragraph without a picture address, page 0 for one with it.
        SetPage(item, "c1", url.empty());
        SetText(item, "context", text);
        // Set even when the address is empty, so that a reused item loses the picture of its
        // former paragraph.
        if (const auto picture = item.GetChild("url")) picture->SetIcon(url);
    }
    // Goes back to the top, since the former notice may have been scrolled down. Without
    // paragraphs there is no item 0 to scroll to.
    if (!m_noticeData[index].noticeContent.empty()) paragraphs->ScrollToView(0);
}

}  // namespace GameFramework
