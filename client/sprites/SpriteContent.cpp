#include "client/sprites/SpriteContent.h"

#include "client/data/world/WorldDataMgr.h"
#include "client/framework/boot/Framework.h"
#include "client/framework/data/DataManager.h"
#include "engine/graphics/Sprite.h"

namespace GameFramework::SpriteContent {

std::vector<std::shared_ptr<Engine::Sprite>> ReadAtlas(const LifeRef& owner, const std::string& atlas) {
    const std::string bundle = CONTENT_ROOT_STR + atlas;
    return AtOnce<std::vector<std::shared_ptr<Engine::Sprite>>>(
        bundle, [&](auto done) { ResourceLoader::ReadSprites(owner, bundle, done, true); });
}

Data::WorldConfigKVMgr& Settings() {
    return Framework::Instance().GetManager<DataManager>(ManagerType::Data)->worldDataMgr->CfgData()->KVCfgMgr();
}

}  // namespace GameFramework::SpriteContent
