#include "client/resources/manager/ResourcePools.h"

#include <deque>
#include <vector>

#include "client/framework/boot/Singleton.h"

namespace Hzn::Framework::Managers {
namespace {

constexpr std::size_t DEF_SIZE = 5;

struct Pools : GameFramework::Singleton<Pools> {
    std::deque<std::shared_ptr<ResLoadQueue>> queues;
    std::vector<ResourceItemList> lists;
};

}  // namespace

void ResourceLoadQueuePool::Fill() {
    auto& queues = Pools::Instance().queues;
    if (queues.size() >= DEF_SIZE) return;
    for (std::size_t i = 0; i < DEF_SIZE; ++i) queues.push_back(std::make_shared<ResLoadQueue>());
}

std::shared_ptr<ResLoadQueue> ResourceLoadQueuePool::Get() {
    auto& queues = Pools::Instance().queues;
    if (queues.empty()) Fill();
    auto queue = std::move(queues.front());
    queues.pop_front();
    return queue;
}

void ResourceLoadQueuePool::Recover(std::shared_ptr<ResLoadQueue> queue) {
    if (!queue) return;
    queue->Clear();
    Pools::Instance().queues.push_back(std::move(queue));
}

void ResourceLoadQueuePool::Release() {
    auto& queues = Pools::Instance().queues;
    if (queues.size() > DEF_SIZE) queues.resize(DEF_SIZE);
}

void ResourceItemListPool::Fill() {
    auto& lists = Pools::Instance().lists;
    if (lists.size() < DEF_SIZE) lists.resize(lists.size() + DEF_SIZE);
}

ResourceItemList ResourceItemListPool::Get() {
    auto& lists = Pools::Instance().lists;
    if (lists.empty()) Fill();
    ResourceItemList list = std::move(lists.back());
    lists.pop_back();
    return list;
}

void ResourceItemListPool::Recover(ResourceItemList list) {
    // Reads that are cut short by the shutdown come here after the pools have gone.
    if (list.capacity() == 0 || !Pools::HasInstance()) return;
    list.clear();
    Pools::Instance().lists.push_back(std::move(list));
}

void ResourceItemListPool::Release() {
    auto& lists = Pools::Instance().lists;
    if (lists.size() > DEF_SIZE) lists.resize(DEF_SIZE);
}

}  // namespace Hzn::Framework::Managers
