#pragma once

#include <functional>
#include <string>

#include "engine/system/Application.h"

namespace CLI {
class App;
}

/// What the executables that host the client have in common.
namespace CommandLine {

void AddProfile(CLI::App& commandLine, const std::string& byDefault, std::function<void(Engine::DeviceProfile)> choose);
/// --data-dir, --settings and --size.
void AddDeviceOptions(CLI::App& commandLine, Engine::ApplicationOptions& options);

/// Parses, then runs, and gives the exit status: a failure is one line on standard error, and 2 when it is the user's.
int Run(CLI::App& commandLine, int argc, char** argv, const std::function<void()>& program);

}  // namespace CommandLine
