// String tables: any number of JSON files, each with every language -> one table a language. See docs/tables.md.

#include <algorithm>
#include <charconv>
#include <map>
#include <string>
#include <vector>

#include "client/data/language/LanguageContent.h"
#include "client/data/language/LanguageDataParser.h"
#include "client/data/language/LanguageId.h"
#include "client/data/records/Formatter.h"
#include "engine/assets/BuiltInResources.h"
#include "engine/base/Text.h"
#include "tools/pack/Importer.h"

namespace Pack {
namespace {

using namespace GameFramework::Data;

/// The language whose wording gives a text its id.
constexpr std::string_view kSourceLanguage = "zh_cn";

/// "id" is the name of a language, so a text's id goes by another.
constexpr std::string_view kTextId = "textId";
// An entry with this member fills the table keyed by element name instead of the one keyed by text
// id.
constexpr std::string_view kElement = "element";

// Entries without a textId get the hash of their source wording, so two that share the same zh_cn
// text share one id.
std::uint32_t IdOf(const JsonField& entry) {
    using namespace LanguageDataParser;
    const JsonField given = entry[kTextId];
    if (!given) return GetLanguageStringCRC32(SerializeStringFromShow(entry[kSourceLanguage].Text()));

    // A JSON number is turned back into text so that both ways of writing an id go through the
    // same parsing and checks.
    const std::string text = given.IsText() ? given.Text() : Engine::Text::From(given.Double());
    const bool hex = text.starts_with("0x");
    std::uint32_t id = 0;
    // from_chars does not accept a "0x" prefix, so it is stepped over: "0x1F" and "31" both give
    // 31.
    const auto [end, error] =
        std::from_chars(text.data() + (hex ? 2 : 0), text.data() + text.size(), id, hex ? 16 : 10);
    // The error covers an empty text, a sign and a value above 4294967295; the end check refuses
    // leftovers, as in "12a".
    if (error != std::errc() || end != text.data() + text.size()) given.Fail("must be an unsigned 32-bit number");
    return id;
}

class StringTables {
public:
    explicit StringTables(const JsonField& settings) : m_fallback(settings["fallback"].Text(kSourceLanguage)) {
        for (const JsonField& language : settings["languages"].Elements()) {
            // An unknown name is turned into LanguageId::min, so the check relies on IsLanguage
            // refusing that value.
            if (!IsLanguage(FindLanguage(&LanguageCodes::name, language.Text()).value_or(LanguageId::min))) {
                language.Fail("is not a language");
            }
            // Creates the empty table. Add accepts and fills only languages listed here, and Write
            // puts out each of them, even one without texts.
            m_tables[language.Text()];
        }
    }

    void Add(const JsonField& entry) {
        for (const JsonField& member : entry.Members()) {
            const std::string& key = member.Key();
            // The source language may appear even when it is not packed, because IdOf needs its
            // wording.
            if (key != kTextId && key != kElement && key != kSourceLanguage && !m_tables.contains(key)) {
                member.Fail("is not one of the game's languages");
            }
        }
        const bool element = static_cast<bool>(entry[kElement]);
        for (auto& [language, table] : m_tables) {
            if (element && !entry[language]) continue;  // The element keeps the text it was authored with.
            // The fallback is read from the same entry, not from another table.
            const JsonField wording = entry[language] ? entry[language] : entry[m_fallback];
            const std::string text = wording.Text();
            // try_emplace leaves an earlier wording in place and returns it, so a repeated entry
            // passes when the texts agree and the comparison below catches one that differs.
            const std::string& stored = element
                                            ? table.uiLanguage.try_emplace(entry[kElement].Text(), text).first->second
                                            : table.language.try_emplace(IdOf(entry), text).first->second;
            if (stored != text) wording.Fail("the same text is elsewhere worded \"" + stored + "\"");
        }
    }

    // Without a bundle name each table goes into a bundle of its own, named like the file without
    // root and extension: "Config/Language/lang_zh_cn".
    void Write(Import& import, std::string_view root, std::string_view bundle = {}) const {
        for (const auto& [language, table] : m_tables) {
            const std::string name = "Config/Language/lang_" + language;
            import.AddText(std::string(root) + name + ".bytes", Serialize(table), bundle.empty() ? name : bundle);
        }
    }

private:
    std::string m_fallback;
    std::map<std::string, LanguageContent> m_tables;
};

void ImportStringTables(Import& import) {
    const JsonField settings = import.ReadJson();
    settings.Allow({"languages", "fallback"});
    StringTables bundled(settings);
    StringTables builtIn(settings);

    // The folder keeps its slash: "a/b/languages.json" gives "a/b/".
    for (const std::string& path : import.Below(import.Path().substr(0, import.Path().rfind('/') + 1))) {
        // The settings lie in the same folder and hold no texts.
        if (path == import.Path()) continue;
        const JsonField file = import.ReadJson(path);
        file.Allow({"builtIn", "texts"});
        for (const JsonField& entry : file["texts"].Elements()) {
            bundled.Add(entry);
            // The built-in tables are a subset: their texts are in the bundled ones as well.
            if (file["builtIn"].Bool(false)) builtIn.Add(entry);
        }
    }
    bundled.Write(import, "Assets/ResourcesAssets/");
    builtIn.Write(import, Engine::BuiltInResources::kFolder, Engine::BuiltInResources::kBundleName);
}

const Importer kStringTables({"/languages.json"}, ImportStringTables);

}  // namespace
}  // namespace Pack
