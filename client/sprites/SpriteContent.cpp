#include "client/sprites/SpriteContent.h"

#include "client/data/world/WorldDataMgr.h"
#include "client/framework/boot/Framework.h"
#include "client/framework/data/DataManager.h"
#include "client/resources/manager/ResourceMgr.h"
#include "engine/graphics/Sprite.h"

namespace GameFramework::SpriteContent {

void ReadAtlas(const LifeRef& owner, const std::string& atlas, Engine::Delegate<void(Sprites)> arrive) {
    const std::string bundle = CONTENT_ROOT_STR + atlas;
    // Without the manager nothing would answer: no atlas can be read then.
    if (!ResourceLoader::resourceMgr()) return arrive({});
    // Wrapped, so that a read whose listener has ended still loads rather than being refused as one without a callback.
    ResourceLoader::ReadSprites(
        owner, bundle, [arrive](Sprites sprites) { arrive(std::move(sprites)); }, true);
}

Data::WorldConfigKVMgr& Settings() {
    return Framework::Instance().GetManager<DataManager>(ManagerType::Data)->worldDataMgr->CfgData()->KVCfgMgr();
}

}  // namespace GameFramework::SpriteContent
