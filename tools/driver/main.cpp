/*
 * Reads the command line into one `Request` and plays the game that it asks for. `main` makes the
 * request, `Describe` ties each option to a field of it, and `Play` gets the filled request
 * through the callback given to `CommandLine::Run`. With a display the game runs in a window;
 * otherwise, or with --headless, it runs off-screen at a fixed step, as a relogin run, a tour or a
 * script. A `Game` is built from the options as they then stand, so `Play` settles them all first.
 */
#include <cstdlib>
#include <map>
#include <memory>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "client/CommandLine.h"
#include "engine/base/File.h"
#include "engine/system/Memory.h"
#include "tools/driver/Game.h"
#include "tools/driver/LogFile.h"
#include "tools/driver/Relogins.h"
#include "tools/driver/Tour.h"

namespace {

using namespace Driver;

// The values here are what a run gets for an option that isn't given. `relogins` of 0 means no
// relogin run, which can't clash with a given count, as the option takes 2 or more.
struct Request {
    GameOptions game{.application = {}};
    bool headless = false;
    std::filesystem::path script;
    std::filesystem::path pictures = "tour";
    std::filesystem::path log;
    bool verbose = false;
    int rounds = 1;
    int relogins = 0;
};

// The options keep references into `request`, which must therefore outlive the parsing. The
// callbacks run after this function has returned; they reach `game` through a reference to the
// caller's request, not to a local object.
void Describe(CLI::App& commandLine, Request& request) {
    // Static because the --mode callback still reads it once this function is done.
    static const std::map<std::string, LoginMode> kModes{
        {"dev", LoginMode::Dev}, {"sdk", LoginMode::Sdk}, {"launcher", LoginMode::Launcher}};
    GameOptions& game = request.game;

    CLI::Option* headless = commandLine.add_flag("--headless", request.headless, "Play the tour off-screen");
    // Only the off-screen branch of `Play` reads the script, hence the need for --headless.
    commandLine.add_option("--lua", request.script, "Log in and run this script instead of the tour")
        ->check(CLI::ExistingFile.description(""))
        ->needs(headless)
        ->type_name("FILE");
    commandLine.add_flag("--paced", request.game.application.paced, "Let no frame be shorter than its step")
        ->needs(headless);
    commandLine.add_option("--rounds", request.rounds, "Play the tour so many times, and fail if anything held grows")
        ->check(CLI::Range(1, 10000))
        ->needs(headless)
        ->excludes("--lua")
        ->type_name("N");
    // `Play` looks at the relogins before the script and the rounds, so either of those would be
    // ignored beside them. There is no need for --headless, because both branches handle relogins.
    commandLine
        .add_option("--relogins", request.relogins,
                    "Log in, then return to login and log in again N times, the last through a new language; fail if "
                    "residence grows")
        ->check(CLI::Range(2, 10000))
        ->excludes("--lua")
        ->excludes("--rounds")
        ->type_name("N");
    // The check lets through only the keys of `kModes`, so `at` finds the name.
    commandLine
        .add_option_function<std::string>(
            "--mode", [&](const std::string& name) { game.mode = kModes.at(name); },
            "How the player logs in; default dev")
        ->check(CLI::IsMember(kModes))
        ->type_name("");
    CommandLine::AddProfile(commandLine, "android, or windows under the launcher",
                            [&](Engine::DeviceProfile profile) { game.profile = profile; });
    CommandLine::AddDeviceOptions(commandLine, game.application);
    commandLine.add_option("--seed", game.application.seed, "Seeds the random numbers")->type_name("N");
    commandLine.add_flag("--verbose", request.verbose, "Print the client's whole log here, not only its problems");
    commandLine.add_option("--version-url", game.versionUrl, "Another version service")->type_name("URL");
    commandLine.add_option("--game-server", game.gameServer, "Another game server")->type_name("HOST:PORT");

    CLI::Option_group* folders = commandLine.add_option_group("Folders", "./run gives these");
    folders->add_option("--release", game.release, "The packed game")->required()->type_name("DIR");
    folders->add_option("--tour", game.tour, "The Lua files of the tour's stops")->type_name("DIR");
    folders->add_option("--pictures", request.pictures, "Where the tour's pictures go")->type_name("DIR");
    folders->add_option("--log", request.log, "Where the client's log goes instead of here")->type_name("FILE");
}

// A variable that is set but empty counts as unset: DISPLAY="" gives false unless WAYLAND_DISPLAY
// has a value.
bool HasDisplay() {
    const auto isSet = [](const char* name) { return std::getenv(name) && *std::getenv(name); };
    return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
}

void Play(Request& request) {
    if (!request.headless && !HasDisplay()) {
        fmt::print(stderr, "There is no display, so the tour is played off-screen.\n");
        request.headless = true;
    }
    // Made after the fallback above, since it depends on the final `headless`, and before the
    // game, so that it is destroyed after the game.
    const auto log = KeepLog(request.log, request.headless, request.verbose);
    if (!request.headless) {
        Game game(request.game);
        // A player in a window meets the game's opening film on their first login, as on a phone, unless the login
        // screen's box skips it; the game's scripts remember that it was seen. Off-screen play goes straight in.
        game.GetServices().game.SetConduct({.inGuide = false});
        if (request.relogins > 0) return PlayRelogins(game, request.relogins);
        return game.GetPilot().App().Run();
    }

    // A reference into `request.game`, so these changes reach the `Game` built from it below.
    Engine::ApplicationOptions& application = request.game.application;
    application.window.offscreen = true;
    application.fixedStep = Pilot::kStep;
    // Without --seed the off-screen run takes 1, so that its random numbers start alike each time;
    // --seed 7 stays 7. A windowed run leaves the seed as given.
    application.seed = application.seed.value_or(1);
    Game game(request.game);
    if (request.relogins > 0) return PlayRelogins(game, request.relogins);
    if (request.script.empty()) {
        PlayTour(game, request.pictures, request.rounds);
        return fmt::print(stderr, "The tour passed; the pictures of its stops are in {}.\n", request.pictures.string());
    }
    // The script starts with the player already logged in. `value()` throws if the file gave no
    // text.
    game.LogIn();
    game.RunScript(Engine::File::ReadText(request.script).value(), request.script.string());
}

}  // namespace

int main(int argc, char** argv) {
    // Comes before the request and the command line, which allocate memory of their own.
    Engine::Memory::SetUpHeap();
    Request request;
    CLI::App commandLine("Plays a game against stand-in servers.", "run");
    Describe(commandLine, request);
    return CommandLine::Run(commandLine, argc, argv, [&] { Play(request); });
}
