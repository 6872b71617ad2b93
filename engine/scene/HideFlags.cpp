#include "engine/scene/HideFlags.h"

#include <unordered_map>

namespace Engine {
namespace {

struct Mark {
    EntityId entity;
    HideFlags flags = HideFlags::None;
};

/// Beside the entities rather than in them, since few are ever marked. By slot, so a mark gives way to its successor's.
std::unordered_map<uint32_t, Mark> marks;

}  // namespace

HideFlags GetHideFlags(const Entity& entity) {
    const auto found = marks.find(entity.Id().slot);
    return found != marks.end() && found->second.entity == entity.Id() ? found->second.flags : HideFlags::None;
}

void SetHideFlags(const Entity& entity, HideFlags flags) {
    if (!entity.IsDestroyed()) marks[entity.Id().slot] = {entity.Id(), flags};
}

}  // namespace Engine
