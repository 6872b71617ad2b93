/*
 * Starts the client from its command line. Describe binds the parser to the options object by
 * reference, so that object must outlive the parsing. The function given to CommandLine::Run then
 * moves the options into the application, boots the game and runs it.
 */
#include <string>

#include <CLI/CLI.hpp>

#include "client/CommandLine.h"
#include "client/framework/boot/Boot.h"
#include "engine/base/Text.h"
#include "engine/system/Memory.h"

namespace {

/// The word itself stays out of the message, as it may be an account.
std::string CheckLauncherWord(const std::string& word) {
    // Only the presence of an equals sign counts: "a=b=c" passes and "abc" does not.
    return Engine::Text::Contains(word, "=") ? "" : "each must be like key=value";
}

void Describe(CLI::App& commandLine, Engine::ApplicationOptions& options) {
    commandLine
        .add_option("--package", options.package, "The game: a folder or a ZIP archive, with its files in assets/")
        ->required()
        ->type_name("PATH");
    CommandLine::AddProfile(commandLine, "windows", [&](Engine::DeviceProfile profile) { options.profile = profile; });
    CommandLine::AddDeviceOptions(commandLine, options);
    commandLine.add_option("words", options.arguments, "What a launcher passes")
        ->check(CheckLauncherWord)
        ->type_name("KEY=VALUE");
}

}  // namespace

int main(int argc, char** argv) {
    // Comes before the options and the parser, which may already allocate.
    Engine::Memory::SetUpHeap();
    Engine::ApplicationOptions options;
    CLI::App commandLine("The Marchland game client.", "marchland");
    Describe(commandLine, options);
    return CommandLine::Run(commandLine, argc, argv, [&] {
        // The application is built before the boot and lives until Run returns.
        Engine::Application application(std::move(options));
        GameFramework::Boot();
        application.Run();
    });
}
