#include "client/ui/loading/LoadingBase.h"

#include "client/framework/events/EventDispatch.h"
#include "engine/base/Random.h"

namespace GameFramework {

void LoadingBase::StartLoading(const std::string& packageName, Action onCovered, bool autoFinish) {
    if (!packageName.empty()) m_uiPackageName = packageName;
    firstCallBack.Add(std::move(onCovered));
    m_autoFinish = autoFinish;
    FirstHalfBegin();
}

void LoadingBase::StopLoading(Action onUncovered) {
    endCallBack.Add(std::move(onUncovered));
    LastHalfBegin();
}

void LoadingBase::SetBackGround(const std::vector<std::string>& urls) {
    if (!urls.empty()) m_bgUrl = AnyOf(urls);
}

void LoadingBase::FirstHalfComplete() {
    std::exchange(firstCallBack, {}).Raise();
    if (m_autoFinish) LastHalfBegin();
}

void LoadingBase::LastHalfComplete() {
    std::exchange(endCallBack, {}).Raise();
    EventDispatch::Instance().TriggerEvent(EventConst::EVENT_LOADING_UI_COMPLETE);
}

const std::string& LoadingBase::AnyOf(const std::vector<std::string>& texts) {
    return texts[Engine::Random::Range(0, static_cast<int>(texts.size()))];
}

}  // namespace GameFramework
