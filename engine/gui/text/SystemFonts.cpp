/*
 * Looks up installed fonts through fontconfig and hands out shared faces, by family name or by a
 * character they must cover. Both kinds of search build a pattern, let fontconfig pick the closest
 * font and open its file through one map keyed by path and face index, so different requests that
 * end at the same file share one face. Results are remembered, failures included, in a single
 * catalogue created at the first call. LetUnusedGo drops the faces held by nobody else, and a
 * later request searches again.
 */
#include "engine/gui/text/SystemFonts.h"

#include <array>
#include <map>
#include <set>
#include <unordered_map>

#include <fontconfig/fontconfig.h>

namespace Engine::Gui::SystemFonts {
namespace {

/// Tried in this order before any other font, so that mixed text keeps one look.
constexpr std::array kPreferredFamilies{"Noto Sans", "Noto Sans CJK SC", "Noto Sans Thai"};

using Pattern = std::unique_ptr<FcPattern, void (*)(FcPattern*)>;

const FcChar8* Chars(const char* text) {
    return reinterpret_cast<const FcChar8*>(text);
}

class Catalogue {
public:
    ~Catalogue() {
        FcConfigDestroy(m_config);
        FcFini();
    }

    std::shared_ptr<FontFace> Find(const std::string& family, bool bold) {
        const auto [entry, isNew] = m_families.try_emplace({family, bold});
        if (isNew) {
            const Pattern wanted = Request(bold);
            FcPatternAddString(wanted.get(), FC_FAMILY, Chars(family.c_str()));
            const Pattern match = Match(*wanted);
            // Fontconfig answers with its closest font even when the family is absent, so the
            // match counts only if it bears the requested name. Otherwise the entry stays null and
            // later calls skip the search.
            if (match && IsOfFamily(*match, family)) entry->second = Open(*match);
        }
        return entry->second;
    }

    std::shared_ptr<FontFace> Covering(char32_t character, bool bold) {
        for (const char* family : kPreferredFamilies) {
            if (auto face = Find(family, bold); face && face->Covers(character)) return face;
        }
        // The key leaves out the weight: past the preferred families, a regular face serves bold
        // requests too.
        const auto [entry, isNew] = m_rareCharacters.try_emplace(character);
        if (isNew) {
            const Pattern wanted = Request(false);
            FcCharSet* characters = FcCharSetCreate();
            FcCharSetAddChar(characters, character);
            FcPatternAddCharSet(wanted.get(), FC_CHARSET, characters);
            FcCharSetDestroy(characters);
            const Pattern match = Match(*wanted);
            // The match is only the closest font and may still lack the character, so the face
            // itself is asked.
            if (auto face = match ? Open(*match) : nullptr; face && face->Covers(character)) entry->second = face;
        }
        return entry->second;
    }

    void LetUnusedGo() {
        // The references that the catalogue's own maps hold; what is known to be missing stays known.
        std::map<const FontFace*, long> ownReferences;
        const auto count = [&](const auto& faces) {
            for (const auto& [key, face] : faces)
                if (face) ++ownReferences[face.get()];
        };
        count(m_files);
        count(m_families);
        count(m_rareCharacters);
        const auto isUnused = [&](const auto& entry) {
            // A face held by m_files and two family entries has 3 references here; a use_count of
            // 4 means someone outside still holds it, and it stays.
            return entry.second && entry.second.use_count() == ownReferences[entry.second.get()];
        };
        // Gathered in full before anything is erased, since each erasure lowers use_count and
        // would upset the comparison with the counts taken above.
        std::set<const FontFace*> unused;
        for (const auto& entry : m_files)
            if (isUnused(entry)) unused.insert(entry.second.get());
        const auto goes = [&](const auto& entry) { return entry.second && unused.contains(entry.second.get()); };
        std::erase_if(m_families, goes);
        std::erase_if(m_rareCharacters, goes);
        std::erase_if(m_files, goes);
    }

private:
    static Pattern Request(bool bold) {
        Pattern pattern(FcPatternCreate(), FcPatternDestroy);
        FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
        return pattern;
    }

    Pattern Match(FcPattern& wanted) const {
        FcDefaultSubstitute(&wanted);
        FcResult result{};
        return {FcFontMatch(m_config, &wanted, &result), FcPatternDestroy};
    }

    static bool IsOfFamily(const FcPattern& font, const std::string& family) {
        FcChar8* name = nullptr;
        // A font can list several family names, for instance in different languages, and any of
        // them may match.
        for (int i = 0; FcPatternGetString(&font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
            if (FcStrCmpIgnoreCase(name, Chars(family.c_str())) == 0) return true;
        }
        return false;
    }

    std::shared_ptr<FontFace> Open(const FcPattern& font) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(&font, FC_FILE, 0, &file) != FcResultMatch) return nullptr;
        FcPatternGetInteger(&font, FC_INDEX, 0, &index);
        // Copied because the string belongs to the pattern, which the caller destroys soon after.
        const std::string path = reinterpret_cast<const char*>(file);
        auto& face = m_files[{path, index}];
        if (!face) face = FontFace::FromFile(path, index);
        return face;
    }

    // Fontconfig does not make this configuration the current one, so each match is given it
    // explicitly.
    FcConfig* m_config = FcInitLoadConfigAndFonts();
    std::map<std::pair<std::string, int>, std::shared_ptr<FontFace>> m_files;
    std::map<std::pair<std::string, bool>, std::shared_ptr<FontFace>> m_families;
    std::unordered_map<char32_t, std::shared_ptr<FontFace>> m_rareCharacters;
};

Catalogue& TheCatalogue() {
    static Catalogue catalogue;
    return catalogue;
}

}  // namespace

std::shared_ptr<FontFace> Find(const std::string& family, bool bold) {
    return TheCatalogue().Find(family, bold);
}

std::shared_ptr<FontFace> Covering(char32_t character, bool bold) {
    return TheCatalogue().Covering(character, bold);
}

void LetUnusedGo() {
    TheCatalogue().LetUnusedGo();
}

}  // namespace Engine::Gui::SystemFonts
