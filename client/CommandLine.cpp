/*
 * Adds shared options to a CLI11 app and runs a program behind one place that turns exceptions
 * into exit statuses. The Add functions register options; the values reach the caller's objects or
 * callback later, while Run parses, so those objects must still exist then. A value refused during
 * parsing throws a CLI::ValidationError, which Run catches as a parse error and reports as the
 * user's mistake.
 */
#include "client/CommandLine.h"

#include <cstdlib>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "engine/base/Text.h"

namespace CommandLine {
namespace {

constexpr int kLargestSide = 8192;
constexpr int kUsageError = 2;

void SetSize(Engine::WindowOptions& window, const std::string& size) {
    const std::vector<std::string> sides = Engine::Text::Split(size, 'x');
    // A text without exactly two parts, or a part that is no number, becomes 0 and fails the same
    // range check as a side that is too small or too large: "1280", "0x720" and "9000x720" all
    // throw.
    const auto side = [&](size_t index) {
        const int pixels = sides.size() == 2 ? Engine::Text::Parse<int>(sides[index]).value_or(0) : 0;
        if (pixels < 1 || pixels > kLargestSide) throw CLI::ValidationError("--size", "must be like 1280x720");
        return pixels;
    };
    window.width = side(0);
    window.height = side(1);
}

}  // namespace

void AddProfile(CLI::App& commandLine, const std::string& byDefault,
                std::function<void(Engine::DeviceProfile)> choose) {
    // Captures a copy of choose, because the parameter is gone by the time the parser calls this.
    const auto parse = [choose](const std::string& name) {
        const auto profile = Engine::Device::ParseProfile(name);
        if (!profile) throw CLI::ValidationError("--profile", "must be android, ios, windows, osx or editor");
        choose(*profile);
    };
    const std::string help = "The platform to act as: android, ios, windows, osx or editor; default " + byDefault;
    commandLine.add_option_function<std::string>("--profile", parse, help)->type_name("NAME");
}

void AddDeviceOptions(CLI::App& commandLine, Engine::ApplicationOptions& options) {
    commandLine.add_option("--data-dir", options.dataFolder, "Where patches, caches and preferences are kept")
        ->type_name("DIR");
    commandLine.add_option("--settings", options.settings, "A JSON file of keys, addresses and device facts")
        ->type_name("FILE");
    commandLine
        .add_option_function<std::string>(
            "--size", [&](const std::string& size) { SetSize(options.window, size); }, "The screen's size in pixels")
        ->type_name("WxH");
}

int Run(CLI::App& commandLine, int argc, char** argv, const std::function<void()>& program) {
    const auto fail = [&](const std::exception& failure, int status) {
        fmt::print(stderr, "{}: {}\n", commandLine.get_name(), failure.what());
        return status;
    };
    try {
        commandLine.parse(argc, argv);
        program();
        return EXIT_SUCCESS;
    } catch (const CLI::CallForHelp& request) {
        // CallForHelp is itself a ParseError, so it has to be caught first; otherwise --help would
        // be printed as a failure with status 2.
        return commandLine.exit(request);
    } catch (const CLI::ParseError& failure) {
        return fail(failure, kUsageError);
    } catch (const std::exception& failure) {
        return fail(failure, EXIT_FAILURE);
    }
}

}  // namespace CommandLine
