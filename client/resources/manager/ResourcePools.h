#pragma once

#include <memory>

#include "client/resources/manager/ResLoadQueue.h"

/// Every read needs a queue or a list for a moment, so both are reused. The pools grow five at a time, and shrink back
/// to five only on `Release`. Main thread only.
namespace Hzn::Framework::Managers {

namespace ResourceLoadQueuePool {
void Fill();
/// The queue that has rested longest.
std::shared_ptr<ResLoadQueue> Get();
void Recover(std::shared_ptr<ResLoadQueue> queue);
void Release();
}  // namespace ResourceLoadQueuePool

namespace ResourceItemListPool {
void Fill();
/// The list that came back last.
ResourceItemList Get();
/// A list that never held anything isn't worth keeping, and is dropped.
void Recover(ResourceItemList list);
void Release();
}  // namespace ResourceItemListPool

}  // namespace Hzn::Framework::Managers
