#pragma once

#include <memory>
#include <string>

#include "engine/scene/ScriptComponent.h"

namespace Engine::Gui {

class Container;
class Widget;

/// Shows a package's item in the world, with its top-left corner at a scene object, whose layer it takes.
/// It owns the widget, and disposes of it when it is destroyed.
class Panel : public ScriptComponent {
public:
    /// World units to the design unit, until the container is scaled otherwise.
    static constexpr float kUnitSize = 0.01f;

    /// Setting it replaces the content.
    const std::string& Url() const { return m_url; }
    void SetUrl(const std::string& url);
    /// None for an empty or bad URL.
    const std::shared_ptr<Widget>& Content() const { return m_content; }
    /// In world space at first.
    const std::shared_ptr<Container>& GetContainer();

    void Reflect(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::string m_url;
    std::shared_ptr<Container> m_container;
    std::shared_ptr<Widget> m_content;
};

}  // namespace Engine::Gui
