/*
 * Keeps the newest log lines and draws them in a panel on request. Log entries enter `m_lines`
 * through `Hear`, and each update copies them into the text field, both under `m_mutex`. `m_panel`
 * and `m_text` are set and cleared together, and a set `m_panel` means that the overlay is shown.
 */
#include "client/platform/console/LogOverlay.h"

#include "client/ui/shell/UIManager.h"
#include "engine/base/Text.h"
#include "engine/gui/widgets/Graph.h"
#include "engine/gui/widgets/Root.h"
#include "engine/gui/widgets/TextField.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/system/Input.h"

namespace GameFramework {

using namespace Engine;

namespace {

constexpr size_t kLineCount = 14;
constexpr size_t kLongestLine = 140;
constexpr float kHeight = 400;
constexpr float kMargin = 12;

bool IsAskedFor() {
    // The newest touch must have just begun, or three fingers held down would flip the panel on
    // every update.
    const auto& touches = Input::Touches();
    return Input::WasPressed(Key::F12) || (touches.size() == 3 && touches.back().phase == TouchPhase::Began);
}

}  // namespace

Handle<LogOverlay> LogOverlay::Find() {
    return Scene::FindComponent<LogOverlay>();
}

Handle<LogOverlay> LogOverlay::FindOrCreate() {
    if (const auto existing = Find()) return existing;
    const auto object = SceneObject::Create("LogOverlay");
    object->SetSurvivesSceneLoad(true);
    return object->AddComponent<LogOverlay>();
}

std::string LogOverlay::ShownText() const {
    return m_text ? m_text->Text() : "";
}

void LogOverlay::OnEnable() {
    // Listens while the panel is hidden too, so that it opens with the lines that came before.
    m_listener.emplace([this](const LogEntry& entry) { Hear(entry); });
}

void LogOverlay::OnDisable() {
    m_listener.reset();
    Hide();
}

void LogOverlay::OnUpdate() {
    if (IsAskedFor()) m_panel ? Hide() : Show();
    // Comes after the toggle, so a panel just opened gets its lines in the same update.
    if (m_text) m_text->SetText(Lines());
}

void LogOverlay::Hear(const LogEntry& entry) {
    const char* mark = entry.kind == LogKind::Info ? "" : entry.kind == LogKind::Warning ? "warning: " : "error: ";
    const std::scoped_lock lock(m_mutex);
    // Newlines become blanks so that one entry takes one line. The mark is added after the cut and
    // does not count towards `kLongestLine`.
    m_lines.push_back(mark + Text::Replace(Text::Utf16Substring(entry.text, 0, kLongestLine), "\n", " "));
    if (m_lines.size() > kLineCount) m_lines.pop_front();
}

std::string LogOverlay::Lines() {
    const std::scoped_lock lock(m_mutex);
    std::string text;
    for (const std::string& line : m_lines) text += line + '\n';
    return text;
}

void LogOverlay::Show() {
    const auto backdrop = std::make_shared<Gui::Graph>();
    backdrop->SetSize({Gui::Root::Instance().Width(), kHeight});
    backdrop->DrawRect({0, 0, 0, 0.75f});

    m_text = std::make_shared<Gui::TextField>();
    Gui::TextFormat format = m_text->Format();
    format.size = 16;
    m_text->SetFormat(format);
    m_text->SetColor(Color::White());
    m_text->SetPosition(Vector2(kMargin));

    m_panel = std::make_shared<Gui::Component>();
    m_panel->SetTouchable(false);
    m_panel->SetSortingOrder(UIManager::kTopmost);
    m_panel->AddChild(backdrop);
    m_panel->AddChild(m_text);
    Gui::Root::Instance().AddChild(m_panel);
}

void LogOverlay::Hide() {
    m_text.reset();
    // Emptying `m_panel` first lets `Hide` run again harmlessly, as when `OnDisable` comes while
    // nothing is shown.
    if (const auto panel = std::exchange(m_panel, nullptr)) panel->Dispose();
}

}  // namespace GameFramework
