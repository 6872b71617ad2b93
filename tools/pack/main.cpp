/*
 * Turns the command line into one packing run and, if asked, a release built from its result. The
 * packer reads the content folders, writes to the output folder and returns a manifest, which the
 * release step takes together with the release options. A signing key is loaded before packing,
 * because its public half goes to the packer and its private half to the release. An exception on
 * the way is printed to stderr and gives a failing exit status.
 */
#include <cstdlib>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "engine/scene/Scene.h"
#include "tools/pack/Packer.h"
#include "tools/pack/release/Releaser.h"
#include "tools/pack/release/SigningKey.h"

int main(int argc, char** argv) {
    std::vector<std::filesystem::path> roots;
    std::filesystem::path output;
    CLI::App options("Packs content sources into bundles.", "marchland-pack");
    options.add_option("content", roots, "Folders that hold Assets/; a later one's files replace an earlier one's")
        ->required();
    options.add_option("-o,--output", output, "Where the bundles, the manifest and the cache go")->required();

    // The version set here is also the default that the help text shows.
    Pack::ReleaseOptions release{.folder = {}, .version = "1.0.0.0"};
    std::filesystem::path packagedContent;
    CLI::Option* releasing =
        options.add_option("--release", release.folder, "Where the packages and the patch server's files go");
    // An option that needs another is refused without it, so the code below need not check the
    // combinations itself.
    options.add_option("--version", release.version, "The resource version of the release")
        ->needs(releasing)
        ->capture_default_str();
    CLI::Option* older =
        options.add_option("--packaged-version", release.packagedVersion, "Put this older version in the packages")
            ->needs(releasing);
    options.add_option("--packaged-content", packagedContent, "The sources of the bundles that differ in that version")
        ->needs(older);
    std::filesystem::path signingKey;
    options
        .add_option("--signing-key", signingKey,
                    "The private key that signs the version lists, made there when missing; keep it safe and out of "
                    "any repository")
        ->needs(releasing);
    // Prints the error alone, without the hint about the help option that CLI11 adds by default.
    options.failure_message([](const CLI::App*, const CLI::Error& error) { return error.what() + std::string("\n"); });
    // Returns from main at once on a wrong option, and also after printing the help.
    CLI11_PARSE(options, argc, argv);

    int status = EXIT_SUCCESS;
    try {
        Pack::Packer packer(roots, output);
        if (!signingKey.empty()) {
            const Pack::SigningKey key = Pack::SigningKey::LoadOrCreate(signingKey);
            if (key.isNew)
                fmt::print("made the signing key {}, whose public key is {}\n", signingKey.string(), key.publicKey);
            // Has to come before Run, which does the packing.
            packer.SetVersionListKey(key.publicKey);
            release.signingKey = key.privateKeyPem;
        }
        const Pack::Manifest manifest = packer.Run();
        fmt::print("{} bundles: {} sources imported, {} files written\n", manifest.bundles.size(),
                   packer.ImportedCount(), packer.WrittenCount());
        // The older sources are packed by a packer of their own, in a folder below the release, so
        // their bundles do not mix with those of the main output. The options' needs ensure that a
        // release folder was named.
        if (!packagedContent.empty()) {
            release.packagedChanges = Pack::Packer({packagedContent}, release.folder / "work").Run();
        }
        if (!release.folder.empty()) Pack::MakeRelease(manifest, release);
    } catch (const std::exception& error) {
        // The exception ends here, so the cleanup below runs after a failure too.
        fmt::print(stderr, "{}\n", error.what());
        status = EXIT_FAILURE;
    }
    Engine::Scene::Reset();  // Templates were checked by building them.
    return status;
}
