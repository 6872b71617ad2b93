#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/framework/events/Action.h"
#include "client/framework/scenes/SceneType.h"
#include "engine/base/Event.h"

namespace GameFramework {

/// Hides a change of view in two halves: the first covers the screen and reports, the second begins when the new view
/// is ready, uncovers it and reports. This base shows nothing, and both its halves end at once.
class LoadingBase : public std::enable_shared_from_this<LoadingBase> {
public:
    /// `type` is the kind asked for, which a plain base shows nothing of.
    explicit LoadingBase(SceneLoadingType type) : type(type) {}
    virtual ~LoadingBase() = default;

    const SceneLoadingType type;

    /// An empty package name keeps the last. With `autoFinish` the second half follows the first by itself.
    void StartLoading(const std::string& packageName, Action onCovered, bool autoFinish);
    void StopLoading(Action onUncovered);
    /// Ends a screen that another takes the place of, at once: a caller still waiting for its first half hears of it,
    /// then its window goes and its second half ends as usual. A screen that has closed is left alone.
    void Abandon();

    virtual void Update() {}
    /// Each picks one at random. They, and `VisibleLoading`, do nothing to a screen that has closed.
    virtual void SetBackGround(const std::vector<std::string>& urls);
    virtual void SetLoadingTitle(const std::vector<std::string>& /*tips*/) {}
    virtual void VisibleLoading(bool /*visible*/) {}

    /// Run once, and then cleared, when their half ends.
    Engine::Event<> firstCallBack;
    Engine::Event<> endCallBack;

protected:
    virtual void FirstHalfBegin() { FirstHalfComplete(); }
    virtual void LastHalfBegin() { LastHalfComplete(); }
    /// Takes the screen off at once, reporting nothing.
    virtual void Close() {}
    void FirstHalfComplete();
    void LastHalfComplete();

    static const std::string& AnyOf(const std::vector<std::string>& texts);

    bool m_autoFinish = false;
    std::string m_bgUrl;
    std::string m_uiPackageName;

private:
    bool m_open = false;     // from `StartLoading` to the end of the second half
    bool m_covered = false;  // the first half has been reported
};

}  // namespace GameFramework
