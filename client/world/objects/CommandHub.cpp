/*
 * Runs queued commands in the order they were added. A request to draw wraps the object in a
 * pooled command, which charges what `InstanceGObj` returns and gives itself back to the pool at
 * the end of `Execute`. `DrawObject` and `ExecuteCommand` run at once and don't count against the
 * frame's budget.
 */
#include "client/world/objects/CommandHub.h"

#include <chrono>

#include "client/framework/events/LuaCall.h"
#include "client/world/objects/WorldObjectBase.h"
#include "engine/base/Log.h"

namespace GameFramework {

float DrawObjectCmd::Execute() {
    const bool wanted = m_toalObject && m_toalObject->objType != Unknow && !m_toalObject->ObjTrans();
    const float cost = wanted ? m_toalObject->InstanceGObj() : 0;
    CommandHub::Instance().m_drawCommands.RecoverItem(shared_from_this());
    return cost;
}

CommandHub::CommandHub() {
    DeviceQuality::Instance().RegisterAction({this, &CommandHub::OnQualityChange});
}

void CommandHub::OnWorldUpdate() {
    if (m_enable) ExecuteNextCommand();
}

void CommandHub::AddCommand(std::shared_ptr<ICommand> command) {
    if (command) m_commands.push_back(std::move(command));
}

void CommandHub::AddDrawObjectCommand(std::shared_ptr<WorldObjectBase> object) {
    AddCommand(m_drawCommands.GetItem(std::move(object)));
}

void CommandHub::DrawObject(WorldObjectBase* object) {
    if (object) object->InstanceGObj();
}

void CommandHub::ExecuteCommand(ICommand* command) {
    if (command) command->Execute();
}

void CommandHub::ExecuteNextCommand() {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(10);
    m_preFrameCostTime = 0;
    // Both limits are checked before a command, not during it, so the last one may overrun them.
    // With a budget of 4, two loads at a cost of 2 end the frame's share; commands that cost 0 are
    // held back only by the clock.
    while (!m_commands.empty() && m_preFrameCostTime < MAX_PER_FRAME_COST_TIME && Clock::now() < deadline) {
        // Taken off the queue before it runs, so that it may itself add commands or clear the
        // queue; this pointer keeps it alive meanwhile.
        const std::shared_ptr<ICommand> command = std::move(m_commands.front());
        m_commands.pop_front();
        m_preFrameCostTime += command->Execute();
    }
}

void CommandHub::ClearCommand() {
    m_commands.clear();
    m_drawCommands.ClearPool();
}

void CommandHub::OnQualityChange(QualityEnum quality) {
    switch (quality) {
        case QualityEnum::Low:
            MAX_PER_FRAME_COST_TIME = 4;
            break;
        case QualityEnum::Middle:
            MAX_PER_FRAME_COST_TIME = 8;
            break;
        case QualityEnum::High:
            MAX_PER_FRAME_COST_TIME = 12;
            break;
        default:
            break;
    }
    // Told while every listener of the quality is, so a script's error goes no further than the log.
    Util::TellScripts(LuaEventConst::COMMAND_QUALITY_CHANGE, quality);
}

}  // namespace GameFramework
