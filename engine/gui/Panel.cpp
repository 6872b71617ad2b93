/*
 * Builds a widget from a URL and shows it through a container that is made on first demand under
 * the scene object's transform. Enabling shows the container and loads the content if there is
 * none yet, while disabling only hides it. Destroying disposes of the content before the
 * container.
 */
#include "engine/gui/Panel.h"

#include <utility>

#include "engine/gui/display/Container.h"
#include "engine/gui/packages/Package.h"
#include "engine/gui/widgets/Widget.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Engine::Gui {

const ComponentClass<Panel> kRegistered;

void Panel::SetUrl(const std::string& url) {
    m_url = url;
    // The member is emptied first, so Content() no longer gives the old widget, even if the new
    // URL is empty or yields nothing.
    if (const auto old = std::exchange(m_content, nullptr)) old->Dispose();
    if (!url.empty()) m_content = Package::CreateObjectFromUrl(url);
    if (m_content) GetContainer()->AddChild(m_content->Display());
}

const std::shared_ptr<Container>& Panel::GetContainer() {
    if (!m_container) {
        m_container = std::make_shared<Container>("Panel");
        m_container->GetTransform()->SetParent(&Owner().GetTransform(), false);
        m_container->SetLayer(Owner().Layer());
        m_container->SetScale(Vector2(kUnitSize));
        m_container->SetRenderMode(RenderMode::WorldSpace);
    }
    return m_container;
}

void Panel::Reflect(Fields& fields) {
    fields("url", m_url);
}

void Panel::OnEnable() {
    GetContainer()->SetVisible(true);
    // Reflect hands out m_url without going through SetUrl, so a URL that came from the fields
    // gets its content here.
    if (!m_content) SetUrl(std::string(m_url));
}

void Panel::OnDisable() {
    if (m_container) m_container->SetVisible(false);
}

void Panel::OnDestroy() {
    if (m_content) m_content->Dispose();
    if (m_container) m_container->Dispose();
}

}  // namespace Engine::Gui
