#pragma once

#include <deque>

#include "client/framework/boot/Singleton.h"
#include "client/platform/quality/DeviceQuality.h"
#include "client/world/pools/MemoryPool.h"

namespace GameFramework {

class WorldObjectBase;

class ICommand {
public:
    virtual ~ICommand() = default;
    /// Returns what it cost.
    virtual float Execute() = 0;
};

/// Gives a world object its scene object, unless it has come by one or been recovered in the meantime.
class DrawObjectCmd final : public ICommand,
                            public PoolItem<std::shared_ptr<WorldObjectBase>>,
                            public std::enable_shared_from_this<DrawObjectCmd> {
public:
    float Execute() override;
    void AfterIntoObjectPool() override { m_toalObject = nullptr; }
    void SetData(std::shared_ptr<WorldObjectBase> object) override { m_toalObject = std::move(object); }

private:
    std::shared_ptr<WorldObjectBase> m_toalObject;
};

/// Spreads the making of scene objects over frames. Each frame it runs commands until they have cost its budget, which
/// follows the device's quality, or taken 10 ms.
class CommandHub : public Singleton<CommandHub> {
public:
    CommandHub();

    void OnWorldUpdate();
    void SetEnable(bool isEnable) { m_enable = isEnable; }

    void AddCommand(std::shared_ptr<ICommand> command);
    void AddDrawObjectCommand(std::shared_ptr<WorldObjectBase> object);
    /// These two go round the queue.
    void DrawObject(WorldObjectBase* object);
    void ExecuteCommand(ICommand* command);
    /// One frame's share.
    void ExecuteNextCommand();
    void ClearCommand();
    void OnQualityChange(QualityEnum quality);

    float PreFrameCostTime() const { return m_preFrameCostTime; }

private:
    friend class DrawObjectCmd;

    std::deque<std::shared_ptr<ICommand>> m_commands;
    WorldDataObjPool<DrawObjectCmd, std::shared_ptr<WorldObjectBase>> m_drawCommands{"DrawObjectCmd", 200};
    float MAX_PER_FRAME_COST_TIME = 10;
    float m_preFrameCostTime = 0;
    bool m_enable = true;
};

}  // namespace GameFramework
