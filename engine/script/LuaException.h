#pragma once

#include <string>
#include <utility>

#include "engine/base/Log.h"

namespace Engine::Script {

/// A failure at the border with the scripts. One that began in a script has the script's traceback as its `Stack`.
class LuaException : public TracedError {
public:
    explicit LuaException(const std::string& what, std::string traceback = {})
        : TracedError(what, std::move(traceback)) {}
};

}  // namespace Engine::Script
