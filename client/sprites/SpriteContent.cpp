#include "client/sprites/SpriteContent.h"

#include "client/data/world/WorldDataMgr.h"
#include "client/framework/boot/Framework.h"
#include "client/framework/data/DataManager.h"
#include "client/resources/manager/ResourceMgr.h"
#include "engine/graphics/Sprite.h"

namespace GameFramework::SpriteContent {

void ReadAtlas(const LifeRef& owner, const std::string& atlas, Engine::Delegate<void(Sprites)> arrive) {
    const std::string bundle = CONTENT_ROOT_STR + atlas;
    const auto answered = std::make_shared<bool>(false);
    const auto deliver = [arrive, answered](const Sprites& sprites) {
        if (!std::exchange(*answered, true)) arrive(sprites);
    };
    ResourceLoader::ReadSprites(owner, bundle, deliver, true);
    // Refused without a word, as when the index doesn't know it: that atlas can't be read, and is answered so at once
    // rather than waited for.
    const auto resources = ResourceLoader::resourceMgr();
    if (!resources || !resources->ContainsResName(ResourceLoader::GetBundleNameLowerCache(bundle))) deliver({});
}

Data::WorldConfigKVMgr& Settings() {
    return Framework::Instance().GetManager<DataManager>(ManagerType::Data)->worldDataMgr->CfgData()->KVCfgMgr();
}

}  // namespace GameFramework::SpriteContent
