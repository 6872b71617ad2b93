/*
 * Compares the client's table decoding with plain msgpack, and its text lookup by id with an
 * unordered_map. Both sides of a pair build the same data before the timed loop, from fixed ids or
 * from a generator with its default seed, so that only the decoding or the lookups are measured.
 */
#include <random>
#include <unordered_map>

#define MSGPACK_NO_BOOST
#include <msgpack.hpp>

#include "bench/Comparison.h"
#include "client/data/language/LanguageContent.h"
#include "client/data/language/LanguageManager.h"
#include "client/data/records/Formatter.h"
#include "client/data/tables/MSPConfigs.h"

namespace {

using namespace GameFramework::Data;

Engine::Bytes ResourceTable() {
    RResource_config::Map rows;
    // Makes 20,000 rows. The first has id 1000 and type 1000 % 37 + 1 = 2.
    for (std::uint32_t id = 1000; id < 21'000; ++id) {
        rows[static_cast<std::int32_t>(id)] = {id, id % 37 + 1, fmt::format("castle_{}", id),
                                               fmt::format("world/buildings/castle_{}", id)};
    }
    return Serialize(RResource_config{std::make_shared<RResource_config::Map>(std::move(rows))});
}

void Decode(benchmark::State& state) {
    const Engine::Bytes file = ResourceTable();
    for (auto _ : state) benchmark::DoNotOptimize(Deserialize<RResource_config>(file));
}

void UnpackAndConvert(benchmark::State& state) {
    const Engine::Bytes file = ResourceTable();
    for (auto _ : state) {
        const msgpack::object_handle document =
            msgpack::unpack(reinterpret_cast<const char*>(file.data()), file.size());
        // The table is packed as an array whose first element is the map. The reference points
        // into the document, which must outlive the loop.
        const msgpack::object_map& map = document->via.array.ptr[0].via.map;
        RResource_config::Map rows;
        rows.reserve(map.size);
        for (const msgpack::object_kv& entry : map) {
            CResource_config& row = rows[entry.key.as<std::int32_t>()];
            // The fields are unpacked by position, so their order here must be the order in which
            // they were packed.
            msgpack::type::make_define_array(row.id, row.type, row.name, row.bundleName).msgpack_unpack(entry.val);
        }
        benchmark::DoNotOptimize(rows);
    }
}

LanguageContent Texts() {
    std::mt19937 random;
    LanguageContent content;
    // Counts entries, not draws: an id drawn twice writes the same text again and adds nothing.
    while (content.language.size() < 50'000) {
        const auto id = static_cast<std::uint32_t>(random());
        content.language[id] = fmt::format("Your march has reached cell {}.", id);
    }
    return content;
}

template <class Find>
void LookUpEveryText(benchmark::State& state, Find find) {
    std::vector<std::uint32_t> ids;
    for (const auto& [id, text] : Texts().language) ids.push_back(id);
    // The default seed gives both sides the same shuffled order.
    std::ranges::shuffle(ids, std::mt19937());
    for (auto _ : state) {
        for (const std::uint32_t id : ids) benchmark::DoNotOptimize(find(id).size());
    }
}

void Str(benchmark::State& state) {
    const auto manager = LanguageManager::Create(false);
    manager->Install(Texts());
    // The explicit return type hands out a reference; without it each lookup would also time a
    // copy of the string.
    LookUpEveryText(state, [&](std::uint32_t id) -> const std::string& { return manager->Str(id); });
}

void FindInHashMap(benchmark::State& state) {
    const LanguageContent content = Texts();
    const std::unordered_map<std::uint32_t, std::string> texts(content.language.begin(), content.language.end());
    LookUpEveryText(state, [&](std::uint32_t id) -> const std::string& { return texts.find(id)->second; });
}

const Bench::Comparison decode("data.decode", 1.0, Decode, UnpackAndConvert);
const Bench::Comparison str("data.str", 1.5, Str, FindInHashMap);

}  // namespace
