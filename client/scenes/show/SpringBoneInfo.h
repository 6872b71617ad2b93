#pragma once

#include <string>
#include <vector>

#include "engine/scene/ScriptComponent.h"

namespace Engine {
class SpringCollider;
class Transform;
}  // namespace Engine

namespace GameFramework {

/// Puts spring-bone colliders on the bones of the skeleton above it: a part authored apart from the model (a costume,
/// an attachment) names bone paths and gives a collider template for each. The skeleton exists only once the part
/// is combined with the model, so it retries every physics step until every bone is found. Colliders it placed stay.
class SpringBoneInfo : public Engine::ScriptComponent {
public:
    /// Tries once; true once every path has its collider (at once with no paths).
    bool Attach();
    Engine::Handle<Engine::Transform> GetBipTrans();
    /// The nearest ancestor of that name; `trans` itself is not tested.
    static Engine::Handle<Engine::Transform> FindTransUpwardsByName(Engine::Handle<Engine::Transform> trans,
                                                                    std::string_view name);

    bool IsPlaced() const { return m_isInit; }

    void Reflect(Engine::Fields& fields) override;
    void OnEnable() override { m_isInit = Attach(); }
    void OnFixedUpdate() override;

    std::string m_bip001 = "Bip001";
    std::vector<std::string> m_PahtsList;
    std::vector<Engine::Handle<Engine::SpringCollider>> m_ColliderBasesList;

private:
    Engine::Handle<Engine::Transform> m_transBip001;
    bool m_isInit = false;
};

}  // namespace GameFramework
