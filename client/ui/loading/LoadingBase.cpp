#include "client/ui/loading/LoadingBase.h"

#include "client/framework/events/EventDispatch.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

namespace GameFramework {
namespace {

/// Each caller on its own: one whose callback fails is told of, and neither keeps the others from hearing nor the
/// screen from going on with its halves.
void Tell(const Engine::Event<>& callers) {
    for (const auto& caller : callers.Handlers()) Engine::Log::Guard(caller);
}

}  // namespace

void LoadingBase::StartLoading(const std::string& packageName, Action onCovered, bool autoFinish) {
    if (!packageName.empty()) m_uiPackageName = packageName;
    firstCallBack.Add(std::move(onCovered));
    m_autoFinish = autoFinish;
    m_open = true;
    m_covered = false;
    FirstHalfBegin();
}

void LoadingBase::StopLoading(Action onUncovered) {
    endCallBack.Add(std::move(onUncovered));
    LastHalfBegin();
}

void LoadingBase::Abandon() {
    if (!m_open) return;
    // Its own second half must not begin on the way: that of a loading screen waits for frames it won't be given.
    m_autoFinish = false;
    if (!m_covered) FirstHalfComplete();
    Close();
    LastHalfComplete();
}

void LoadingBase::SetBackGround(const std::vector<std::string>& urls) {
    if (!urls.empty()) m_bgUrl = AnyOf(urls);
}

void LoadingBase::FirstHalfComplete() {
    m_covered = true;
    Tell(std::exchange(firstCallBack, {}));
    if (m_autoFinish) LastHalfBegin();
}

void LoadingBase::LastHalfComplete() {
    m_open = false;
    Tell(std::exchange(endCallBack, {}));
    EventDispatch::Instance().TriggerEvent(EventConst::EVENT_LOADING_UI_COMPLETE);
}

const std::string& LoadingBase::AnyOf(const std::vector<std::string>& texts) {
    return texts[Engine::Random::Range(0, static_cast<int>(texts.size()))];
}

}  // namespace GameFramework
