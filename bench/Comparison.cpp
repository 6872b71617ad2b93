/*
 * Holds the benchmark program: it registers pairs of bodies, runs them and prints how they
 * compare. Comparison objects at namespace scope fill one shared list before main starts; main
 * filters and sorts a copy of it and passes each entry to Compare. A side that fails makes the
 * exit status 1 and a wrong filter makes it 2, while a ratio over its limit is only reported on
 * stderr.
 */
#include "bench/Comparison.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <map>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "engine/base/Log.h"

namespace Bench {
namespace {

/// Each side runs this often, turn and turn about, and its best time counts: noise only ever adds time.
constexpr int kRounds = 3;

struct Entry {
    std::string name;
    double limit;
};

struct Result {
    // Starts at infinity, so that the first measured run always replaces it.
    double seconds = std::numeric_limits<double>::infinity();
    std::string counters;
    std::string error;
};

// The list is a local static because Comparison objects in other source files may be constructed
// before this file's own globals.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

/// Keeps the best run that it is told of.
class Collector : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) {
                // The error is kept through later rounds, so one failed run out of three fails the
                // whole entry.
                best.error = run.error_message;
                continue;
            }
            // The library reports the time of all iterations together: 0.5 s over 100 iterations
            // counts as 5 ms.
            best.seconds = std::min(best.seconds, run.real_accumulated_time / static_cast<double>(run.iterations));
            best.counters.clear();
            for (const auto& [name, counter] : run.counters)
                best.counters += fmt::format(" {}={}", name, counter.value);
        }
    }

    Result best;
};

std::string Duration(double seconds) {
    if (seconds < 1e-6) return fmt::format("{:.1f}ns", seconds * 1e9);
    if (seconds < 1e-3) return fmt::format("{:.1f}us", seconds * 1e6);
    return fmt::format("{:.2f}ms", seconds * 1e3);
}

bool Compare(const Entry& entry) {
    Collector ours, reference;
    for (int round = 0; round < kRounds; ++round) {
        // UseRealTime adds "/real_time" to a registered name, so the pattern "^city.low/ours/"
        // finds "city.low/ours/real_time" and leaves the other side alone.
        benchmark::RunSpecifiedBenchmarks(&ours, "^" + entry.name + "/ours/");
        benchmark::RunSpecifiedBenchmarks(&reference, "^" + entry.name + "/reference/");
    }
    if (const std::string error = ours.best.error + reference.best.error; !error.empty()) {
        fmt::print(stderr, "{} failed: {}\n", entry.name, error);
        return false;
    }
    const double ratio = ours.best.seconds / reference.best.seconds;
    fmt::print("{:<20} {:>10} {:>10} {:>6.2f}\n", entry.name, Duration(ours.best.seconds),
               Duration(reference.best.seconds), ratio);
    // Puts the result out before the notes on stderr, which is not buffered.
    std::fflush(stdout);
    if (!ours.best.counters.empty()) fmt::print(stderr, "  {}:{}\n", entry.name, ours.best.counters);
    if (ratio > entry.limit) fmt::print(stderr, "  {} is over its limit of {}\n", entry.name, entry.limit);
    return true;
}

}  // namespace

Comparison::Comparison(std::string name, double limit, Body ours, Body reference) {
    benchmark::RegisterBenchmark((name + "/ours").c_str(), ours)->UseRealTime();
    benchmark::RegisterBenchmark((name + "/reference").c_str(), reference)->UseRealTime();
    Entries().push_back({std::move(name), limit});
}

}  // namespace Bench

int main(int argc, char** argv) {
    const std::string_view filter = argc > 1 ? argv[1] : "";
    if (filter == "--help") {
        fmt::print(
            "Usage: marchland-bench [FILTER]\n"
            "Prints NAME OURS REFERENCE RATIO for each benchmark whose name contains FILTER.\n");
        return 0;
    }
    std::vector<Bench::Entry> entries = Bench::Entries();
    // An empty filter is found in every name, so without an argument all entries stay.
    std::erase_if(entries, [&](const Bench::Entry& entry) { return entry.name.find(filter) == std::string::npos; });
    if (argc > 2 || entries.empty()) {
        fmt::print(stderr, "marchland-bench: expected one filter that is part of a benchmark's name\n");
        return 2;
    }
    // The final 0 leaves a driver that the caller has already set in place.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Engine::Log::SetEcho(Engine::Log::Echo::Problems);
    // Hides the filter from the library, which would otherwise look at it as one of its own flags.
    argc = 1;
    benchmark::Initialize(&argc, argv);
    std::ranges::sort(entries, {}, &Bench::Entry::name);
    bool ok = true;
    // Unlike &&, this operator still runs the remaining entries after one has failed.
    for (const Bench::Entry& entry : entries) ok &= Bench::Compare(entry);
    return ok ? 0 : 1;
}
