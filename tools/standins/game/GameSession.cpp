/*
 * Keeps the process's one table of message handlers, which GameHandler objects fill as they are
 * constructed and Find reads.
 */
#include "tools/standins/game/GameSession.h"

#include <stdexcept>
#include <utility>

namespace StandIns {
namespace {

std::map<std::uint16_t, GameHandler::Function>& Handlers() {
    // Built on first use, as handlers in other files may register before this file's own statics
    // are initialised.
    static std::map<std::uint16_t, GameHandler::Function> handlers;
    return handlers;
}

}  // namespace

const GameHandler::Function* GameHandler::Find(std::uint16_t id) {
    const auto entry = Handlers().find(id);
    return entry == Handlers().end() ? nullptr : &entry->second;
}

void GameHandler::Add(std::uint16_t id, Function function) {
    if (!Handlers().emplace(id, std::move(function)).second) {
        throw std::logic_error("two handlers answer message " + std::to_string(id));
    }
}

}  // namespace StandIns
