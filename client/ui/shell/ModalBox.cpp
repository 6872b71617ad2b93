/*
 * Keeps one modal window that is built at a pop and disposed of at its close, so a null window
 * means closed. Pop and PopOver both end in Show, which builds the window if needed, fills it from
 * a face and records what the back key answers. PopOver also sets the covered face aside, and
 * declining the question can bring it back. Building takes one use of the core package and closing
 * returns it, so the two must stay paired.
 */
#include "client/ui/shell/ModalBox.h"

#include "client/audio/AudioManager.h"
#include "client/framework/events/EventDispatch.h"
#include "client/ui/shell/UIManager.h"
#include "engine/gui/packages/Package.h"
#include "engine/gui/widgets/Controller.h"
#include "engine/gui/widgets/Root.h"
#include "engine/gui/widgets/Window.h"
#include "engine/scene/Layers.h"

namespace GameFramework {

using namespace Engine;
using namespace Engine::Gui;

namespace {

constexpr const char* kPackage = "CoreUI";
constexpr const char* kParts[] = {"title", "content", "button_ok", "button_cancle", "PanelBg.btnClose"};

bool IsComplete(const Gui::Component& content) {
    return content.GetController("c1") &&
           std::ranges::all_of(kParts, [&](const char* name) { return content.GetChild(name) != nullptr; });
}

}  // namespace

ModalBox::ModalBox() {
    EventDispatch::Instance().AddEvent(EventConst::EVENT_SCREEN_FLIP, this, &ModalBox::Fit);
}

bool ModalBox::IsShowing() const {
    return m_window && m_window->IsShowing();
}

bool ModalBox::Build() {
    UIManager::Instance()->LoadCorePack(kPackage);
    const auto content = Package::CreateObject<Gui::Component>(kPackage, "BombView");
    // Checking the parts here lets Show use them without null checks. On failure the package use
    // is returned at once, as Close does nothing without a window.
    if (!content || !IsComplete(*content)) {
        UIManager::Instance()->UnLoadCorePack(kPackage);
        return false;
    }
    m_window = std::make_shared<Gui::Window>();
    m_window->SetContentPane(content);
    m_window->SetModal(true);
    m_window->SetSortingOrder(UIManager::kTopmost);
    return true;
}

void ModalBox::Fit() {
    // The screen flip event can also arrive while the box is closed.
    if (!m_window) return;
    const Vector2 whole = Root::Instance().Size();
    m_window->SetSize(whole);
    m_window->ContentPane()->SetPosition(whole / 2.0f);
}

bool ModalBox::Dismiss() {
    if (!IsShowing()) return false;
    // A copy, as the answer closes the box.
    const Action answer = m_onBack;
    answer ? answer() : Close();
    return true;
}

bool ModalBox::Accept() {
    if (!IsShowing()) return false;
    // A copy, as the answer closes the box.
    const Action answer = m_face.onOk;
    answer ? answer() : Close();
    return true;
}

void ModalBox::Pop(const Face& face) {
    m_under.reset();
    Show(face);
}

void ModalBox::PopOver(Face question) {
    if (!IsShowing()) return Pop(question);
    // Only the first question saves the face beneath: with A open, asking B and then C keeps A, so
    // declining C brings back A and not B.
    if (!m_under) m_under = m_face;
    question.onCancel = {this, [this, decline = question.onCancel] {
                             // Taken first, as declining closes the box.
                             std::optional<Face> under = std::exchange(m_under, std::nullopt);
                             decline();
                             // A window still here means that declining left the box open or put
                             // up another, and neither may be overwritten.
                             if (under && !m_window) Show(*under);
                         }};
    Show(question);
}

void ModalBox::Show(const Face& face) {
    Melvane::AudioManager::PlaySound("UI_Menu_S_Open");
    if (!m_window && !Build()) return;
    m_face = face;
    // A one-button box has no onCancel, so the back key gives its only answer; if that is empty
    // too, Dismiss just closes.
    m_onBack = face.onCancel ? face.onCancel : face.onOk;

    const Gui::Component& content = *m_window->ContentPane();
    const auto setButton = [&](const char* name, const std::string& text, const Action& onClick) {
        content.GetChild(name)->SetText(text);
        content.GetChild(name)->OnClick().Set(onClick);
    };
    content.GetChild("title")->SetText(face.title);
    content.GetChild("content")->SetText(face.content);
    content.GetController("c1")->SetSelectedIndex(face.onCancel ? 1 : 0);
    setButton("button_ok", face.okText, face.onOk);
    setButton("button_cancle", face.cancelText, face.onCancel);
    content.GetChild("PanelBg.btnClose")->SetVisible(static_cast<bool>(face.onCancel));
    content.GetChild("PanelBg.btnClose")->OnClick().Set(face.onCancel);
    Fit();
    m_window->Show();
    // A notice must be seen even while a video has the stage camera draw nothing else.
    if (!face.onCancel) m_window->Display()->SetLayer(Layers::FromName("Video"));
}

void ModalBox::Close(bool withSound) {
    // Emptying the member first makes a second or nested Close return at once, so the package use
    // is returned only once.
    const std::shared_ptr<Gui::Window> window = std::exchange(m_window, nullptr);
    if (!window) return;
    m_onBack = {};
    m_under.reset();
    if (withSound) Melvane::AudioManager::PlaySound("UI_Menu_S_Close");
    window->Hide();
    window->Dispose();
    UIManager::Instance()->UnLoadCorePack(kPackage);
}

}  // namespace GameFramework
