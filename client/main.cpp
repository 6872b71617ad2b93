#include <cstdlib>
#include <exception>
#include <string>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "client/framework/boot/Boot.h"
#include "engine/base/Text.h"
#include "engine/system/Application.h"

namespace {

constexpr int kLargestSide = 8192;
constexpr int kUsageError = 2;

void SetProfile(Engine::ApplicationOptions& options, const std::string& name) {
    const auto profile = Engine::Device::ParseProfile(name);
    if (!profile) throw CLI::ValidationError("--profile", "must be android, ios, windows, osx or editor");
    options.profile = *profile;
}

void SetSize(Engine::WindowOptions& window, const std::string& size) {
    const std::vector<std::string> sides = Engine::Text::Split(size, 'x');
    const auto side = [&](size_t index) {
        const int pixels = sides.size() == 2 ? Engine::Text::Parse<int>(sides[index]).value_or(0) : 0;
        if (pixels < 1 || pixels > kLargestSide) throw CLI::ValidationError("--size", "must be like 1280x720");
        return pixels;
    };
    window.width = side(0);
    window.height = side(1);
}

/// The word itself stays out of the message, as it may be an account.
std::string CheckLauncherWord(const std::string& word) {
    return Engine::Text::Contains(word, "=") ? "" : "each must be like key=value";
}

void Describe(CLI::App& commandLine, Engine::ApplicationOptions& options) {
    commandLine
        .add_option("--package", options.package, "The game: a folder or a ZIP archive, with its files in assets/")
        ->required()
        ->type_name("PATH");
    commandLine.add_option("--data-dir", options.dataFolder, "Where patches, caches and preferences are kept")
        ->type_name("DIR");
    commandLine.add_option("--settings", options.settings, "A JSON file of keys, addresses and device facts")
        ->type_name("FILE");
    commandLine
        .add_option_function<std::string>(
            "--profile", [&](const std::string& name) { SetProfile(options, name); },
            "The platform to act as: android, ios, windows (the default), osx or editor")
        ->type_name("NAME");
    commandLine
        .add_option_function<std::string>(
            "--size", [&](const std::string& size) { SetSize(options.window, size); }, "The window's size in pixels")
        ->type_name("WxH");
    commandLine.add_option("words", options.arguments, "What a launcher passes")
        ->check(CheckLauncherWord)
        ->type_name("KEY=VALUE");
}

int Fail(const std::exception& failure, int status) {
    fmt::print(stderr, "marchland: {}\n", failure.what());
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    Engine::ApplicationOptions options;
    CLI::App commandLine("The Marchland game client.", "marchland");
    Describe(commandLine, options);

    try {
        commandLine.parse(argc, argv);
        Engine::Application application(std::move(options));
        GameFramework::Boot();
        application.Run();
        return EXIT_SUCCESS;
    } catch (const CLI::CallForHelp& request) {
        return commandLine.exit(request);
    } catch (const CLI::ParseError& failure) {
        return Fail(failure, kUsageError);
    } catch (const std::exception& failure) {
        return Fail(failure, EXIT_FAILURE);
    }
}
