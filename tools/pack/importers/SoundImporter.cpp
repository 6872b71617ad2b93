// A sound project: one folder, described by its sound.json, that becomes banks and packages. See docs/sound.md.

#include <map>
#include <set>

#include "engine/base/ByteReader.h"
#include "engine/sound/SoundBank.h"
#include "engine/sound/SoundDecoder.h"
#include "engine/sound/SoundPackage.h"
#include "tools/pack/Importer.h"

namespace Pack {
namespace {

using Engine::Bytes;
using Engine::SoundBank;

/// What any bank of the project declares. Names are only looked up when the game runs, so they are checked here.
class Declarations {
public:
    // Goes through all banks before the first is built, so a bank can name a bus or parameter of
    // another, whatever their order.
    explicit Declarations(const JsonField& banks) {
        for (const JsonField& bank : banks.Members()) {
            for (const char* kind : {"buses", "parameters", "sounds", "states", "switches"}) {
                for (const JsonField& entry : bank[kind].Members()) m_names[kind].insert(entry.Key());
            }
            for (const char* kind : {"states", "switches"}) {
                for (const JsonField& group : bank[kind].Members()) {
                    // "None" counts as a value of every group without being listed. States and
                    // switches share one table, so two groups with the same name pool their
                    // values.
                    m_values[group.Key()].insert("None");
                    for (const JsonField& value : group.Elements()) m_values[group.Key()].insert(value.Text());
                }
            }
        }
    }

    /// The field's text, which must be among the project's `kind`. Empty for an absent field.
    std::string Name(const JsonField& field, const std::string& kind) {
        // Looking up an unknown kind creates an empty set, in which no name is found.
        if (field && !m_names[kind].contains(field.Text())) field.Fail("is not among the project's " + kind);
        return field.Text("");
    }

    // Unlike Name, this has no answer for an absent field. An undeclared group has an empty set,
    // so every value of it fails.
    std::string Value(const std::string& group, const JsonField& field) {
        if (!m_values[group].contains(field.Text())) field.Fail("is not a value of a state or switch group " + group);
        return field.Text();
    }

private:
    std::map<std::string, std::set<std::string>> m_names;
    std::map<std::string, std::set<std::string>> m_values;
};

/// A list's elements, or a lone value as the only one.
std::vector<JsonField> OneOrMany(const JsonField& field) {
    // A lone object counts as one value too, so an event can be a single action and "controls" a
    // single control.
    return field && !field.IsList() ? std::vector{field} : field.Elements();
}

// Builds one bank from its entry. Clips are numbered within the bank, so each bank needs a builder
// of its own, and a clip used by two banks is stored in both.
class BankBuilder {
public:
    BankBuilder(Import& import, Declarations& declared, JsonField markers)
        : m_import(import), m_declared(declared), m_markers(std::move(markers)) {}

    Bytes Build(const JsonField& json) {
        json.Allow({"buses", "auxBuses", "states", "switches", "parameters", "sounds", "events"});
        for (const JsonField& bus : json["buses"].Members()) AddBus(bus);
        for (const JsonField& bus : json["auxBuses"].Members()) AddAuxBus(bus);
        for (const JsonField& group : json["states"].Members()) AddGroup(group, false);
        for (const JsonField& group : json["switches"].Members()) AddGroup(group, true);
        for (const JsonField& entry : json["parameters"].Members())
            m_bank.parameters.push_back({entry.Key(), entry.Float()});
        // Sounds come before events, because AddEvent searches the bank for the sounds that it
        // plays.
        for (const JsonField& sound : json["sounds"].Members()) AddSound(sound);
        for (const JsonField& event : json["events"].Members()) AddEvent(event);

        Bytes file = m_bank.Write();
        try {
            // The finished file is read back for its checks alone. What the reader refuses is thus
            // reported against the bank's entry while packing.
            SoundBank::Read(file);
        } catch (const Engine::FormatError& error) {
            json.Fail(error.what());
        }
        return file;
    }

private:
    void AddBus(const JsonField& json) {
        json.Allow({"parent", "volume", "backgroundMusic", "controls"});
        m_bank.buses.push_back({json.Key(), m_declared.Name(json["parent"], "buses"), json["volume"].Float(1),
                                json["backgroundMusic"].Bool(false), ReadControls(json["controls"])});
    }

    void AddAuxBus(const JsonField& json) {
        json.Allow({"id", "decay", "gain", "brightness"});
        // Supplies the defaults for what the source leaves out.
        const Engine::Reverb usual;
        m_bank.auxBuses.push_back({json["id"].Int(),
                                   {json["decay"].Float(usual.decaySeconds), json["gain"].Float(usual.gain),
                                    json["brightness"].Float(usual.brightness)}});
    }

    void AddGroup(const JsonField& json, bool isSwitch) {
        m_bank.groups.push_back({json.Key(), isSwitch, {}});
        // Only listed values are written. The "None" that Declarations accepts is not added here.
        for (const JsonField& value : json.Elements()) m_bank.groups.back().values.push_back(value.Text());
    }

    void AddSound(const JsonField& json) {
        json.Allow({"bus", "volume", "pitch", "range", "crossfade", "variants", "clips", "controls", "stingers"});
        // The reference stays valid throughout, as nothing below adds another sound to the bank.
        // The new sound's own values serve as defaults for the fields read next.
        SoundBank::Sound& sound = m_bank.sounds.emplace_back();
        sound.name = json.Key();
        sound.bus = m_declared.Name(json["bus"], "buses");
        sound.volume = json["volume"].Float(sound.volume);
        sound.pitch = json["pitch"].Float(sound.pitch);
        sound.nearDistance = json["range"].Vector2().x;
        sound.farDistance = json["range"].Vector2().y;
        sound.crossfade = json["crossfade"].Float(sound.crossfade);
        sound.controls = ReadControls(json["controls"]);
        for (const JsonField& variant : json["variants"].Elements()) AddVariants(variant, sound);
        // The sound's plain clips become a variant without conditions, placed after those from
        // "variants".
        if (json["clips"]) sound.variants.push_back({{}, Clips(json["clips"])});
        for (const JsonField& stinger : json["stingers"].Members())
            sound.stingers.push_back({stinger.Key(), Clip(stinger)});
    }

    /// One for each combination of the values that "when" lists.
    void AddVariants(const JsonField& json, SoundBank::Sound& sound) {
        json.Allow({"when", "clips"});
        // Starts with one variant that has no conditions, and each group multiplies the number by
        // its count of values. Two times of day and three kinds of weather make 1, then 2, then 6
        // variants, all with the same clips. Without "when" the first one stays as it is, and a
        // group with an empty list leaves none.
        std::vector<SoundBank::Variant> variants{{{}, Clips(json["clips"])}};
        for (const JsonField& group : json["when"].Members()) {
            std::vector<SoundBank::Variant> narrowed;
            for (const JsonField& value : OneOrMany(group)) {
                for (const auto& variant : variants) {
                    // Copies the variant with the conditions gathered so far, then adds this
                    // group's value to the copy.
                    narrowed.emplace_back(variant).conditions.push_back(
                        {group.Key(), m_declared.Value(group.Key(), value)});
                }
            }
            variants = std::move(narrowed);
        }
        sound.variants.insert(sound.variants.end(), variants.begin(), variants.end());
    }

    void AddEvent(const JsonField& json) {
        using enum SoundBank::Action::Kind;
        static const std::map<std::string, SoundBank::Action::Kind> kVerbs{
            {"play", Play}, {"loop", Loop}, {"stop", Stop}, {"stopBus", StopBus}, {"mute", Mute}, {"unmute", Unmute}};

        m_bank.events.push_back({json.Key(), {}});
        for (const JsonField& action : OneOrMany(json)) {
            // Finds the first verb, in the order of the map, that the action has. Allow then
            // accepts only that verb and "fade", so an action cannot have two verbs.
            const auto verb =
                std::ranges::find_if(kVerbs, [&](const auto& entry) { return bool(action[entry.first]); });
            if (verb == kVerbs.end()) action.Fail("needs one of play, loop, stop, stopBus, mute and unmute");
            action.Allow({verb->first, "fade"});
            const bool onSound = verb->second == Play || verb->second == Loop || verb->second == Stop;
            // The name may come from any bank of the project. That is enough for a stop, while
            // play and loop must also find the sound in this bank.
            const std::string target = m_declared.Name(action[verb->first], onSound ? "sounds" : "buses");
            // The game would play nothing for it.
            if (verb->second != Stop && onSound && !m_bank.FindSound(target))
                action[verb->first].Fail("plays a sound that is not in its bank");
            m_bank.events.back().actions.push_back({verb->second, target, action["fade"].Float(0)});
        }
    }

    std::vector<SoundBank::Control> ReadControls(const JsonField& list) {
        std::vector<SoundBank::Control> controls;
        for (const JsonField& json : OneOrMany(list)) {
            json.Allow({"parameter", "target", "points"});
            SoundBank::Control& control = controls.emplace_back();
            control.parameter = m_declared.Name(json["parameter"], "parameters");
            // The index is cast to the enum, so the list must keep the order of the enum's values.
            control.target = static_cast<SoundBank::Control::Target>(json["target"].Choice({"volume", "pitch"}));
            for (const JsonField& point : json["points"].Elements())
                control.points.push_back({point.Vector2().x, point.Vector2().y});
        }
        return controls;
    }

    std::vector<uint32_t> Clips(const JsonField& list) {
        std::vector<uint32_t> clips;
        for (const JsonField& file : OneOrMany(list)) clips.push_back(Clip(file));
        return clips;
    }

    // Returns the clip's index in the bank, and reads and compresses the file only on its first
    // use. The files a, b, a give 0, 1, 0. Files are told apart by their text as written, so two
    // spellings of one path make two clips.
    uint32_t Clip(const JsonField& file) {
        // The size before the clip is added is the index it will get, so nothing may be added to
        // the clips between this line and the emplace_back.
        const auto [entry, isNew] = m_clips.try_emplace(file.Text(), static_cast<uint32_t>(m_bank.clips.size()));
        if (!isNew) return entry->second;

        SoundBank::Clip& clip = m_bank.clips.emplace_back();
        try {
            clip.file =
                Engine::SoundDecoder::Compress(m_import.Read(Import::Resolve("./" + file.Text(), m_import.Path())));
        } catch (const Engine::FormatError& error) {
            file.Fail(error.what());
        }
        // Markers belong to the whole project and are found by the same text that names the clip,
        // so each bank that uses the clip gets them.
        for (const JsonField& marker : m_markers[file.Text()].Elements()) {
            marker.Allow({"at", "label"});
            clip.markers.push_back({marker["at"].Float(), marker["label"].Text()});
        }
        return entry->second;
    }

    // Both references must outlive the builder. ImportSoundProject keeps their objects for its
    // whole run and the builder for one bank.
    Import& m_import;
    Declarations& m_declared;
    const JsonField m_markers;
    SoundBank m_bank;
    std::map<std::string, uint32_t> m_clips;
};

// Works in a fixed order: collect the declared names, build all banks, move some of them into
// packages, then publish the rest. Banks A, B and C with a package P of A and B give P.pck and
// C.bnk.
void ImportSoundProject(Import& import) {
    const JsonField project = import.ReadJson();
    project.Allow({"banks", "packages", "markers"});
    const auto publish = [&](const std::string& name, Bytes file) {
        import.AddRaw(Import::Resolve("./" + name, import.Path()), std::move(file));
    };

    Declarations declared(project["banks"]);
    // Holds the banks that are not in a package yet. All are built before the first package, which
    // can then name them in any order.
    std::map<std::string, Bytes> banks;
    for (const JsonField& bank : project["banks"].Members()) {
        banks[bank.Key() + ".bnk"] = BankBuilder(import, declared, project["markers"]).Build(bank);
    }
    for (const JsonField& package : project["packages"].Members()) {
        std::map<std::string, Bytes> packed;
        for (const JsonField& bank : package.Elements()) {
            // Extracting takes the bank out of the map, so it can go into one package only. For an
            // unknown or already taken name the extracted node is empty, and inserting an empty
            // node reports that nothing was inserted.
            if (!packed.insert(banks.extract(bank.Text() + ".bnk")).inserted)
                bank.Fail("is no bank, or is in a package already");
        }
        publish(package.Key() + ".pck", Engine::SoundPackage::Write(packed));
    }
    // What no package has taken is published as a file of its own.
    for (auto& [name, file] : banks) publish(name, std::move(file));
}

const Importer kImporter({"/sound.json"}, ImportSoundProject);

}  // namespace
}  // namespace Pack
