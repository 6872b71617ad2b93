/*
 * Compares what LuaBinder binds into a script state with three stored texts. BoundNames.txt is
 * parsed into expected types, and the state's catalogue, less whatever a bare state already has,
 * is checked against them for order, kinds, bases and member names. BoundTables.txt and
 * docs/script-api.md are instead generated whole from the live state and compared as text; with
 * MARCHLAND_WRITE_REFERENCE set, they are written anew before the comparison. Each test gets its
 * own freshly bound state and its own parse of the names.
 */
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "client/bindings/LuaBinder.h"
#include "engine/scene/Scene.h"
#include "engine/script/Catalogue.h"
#include "engine/script/LuaState.h"
#include "tests/support/common/Folders.h"
#include "tests/support/common/LuaChecks.h"

namespace {

using namespace Engine::Script;

/// One type of BoundNames.txt, or a module that only holds delegate constructors.
struct Expected {
    std::string path;
    std::string kind;
    // Empty when the type's line names none; compared only for types whose own is set.
    std::string base;
    // Set by a plus sign before the path. Such a type must be bound with the right kind, but is
    // left out of the designed counts and may stand anywhere in the order.
    bool added = false;
    // Set once an f, v or c line follows the type, which is what makes its members get compared; a
    // d line or added names alone do not set it.
    bool own = false;
    // The names in addedNames come without word of whether they are functions or variables; the
    // test that compares them decides.
    std::vector<std::string> functions, variables, constants, constructors, addedNames;
};

struct Fixture {
    // In the order of the file, which the order test relies on.
    std::vector<Expected> types;
    // Delegate constructors by the path of the type or module that their line stands under.
    std::map<std::string, std::vector<std::string>> constructors;
};

// A line that starts in the first column opens a type, and an indented one adds names to the type
// opened last. For example, "+ A.B class C" gives an added type A.B of kind class with base C, and
// an indented "f D ^E" after it appends D and ^E to its functions.
Fixture ReadFixture() {
    std::ifstream file(Testing::SourceFolder() / "tests/client/bindings/BoundNames.txt");
    Fixture fixture;
    std::string line;
    while (std::getline(file, line)) {
        // A comment needs its # in the first column: an indented one would be read as a marker and
        // the words after it as added names.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (line[0] != ' ') {
            Expected type;
            // The plus must be a word of its own, since "+A.B" would be taken for a path that
            // begins with a plus.
            type.added = first == "+";
            if (type.added) words >> first;
            type.path = first;
            // Without a third word the base stays empty.
            words >> type.kind >> type.base;
            fixture.types.push_back(type);
            continue;
        }
        // Takes the type read last, so the file must open a type before its first indented line.
        Expected& type = fixture.types.back();
        // Any marker other than f, v, c and d lands in addedNames. For d, the index creates the
        // path's entry when it is not there yet.
        std::vector<std::string>* list = first == "f"   ? &type.functions
                                         : first == "v" ? &type.variables
                                         : first == "c" ? &type.constants
                                         : first == "d" ? &fixture.constructors[type.path]
                                                        : &type.addedNames;
        // Appends, so one type may have several lines with the same marker.
        for (std::string name; words >> name;) list->push_back(name);
        type.own = type.own || first == "f" || first == "v" || first == "c";
    }
    return fixture;
}

bool IsType(const Expected& type) {
    return type.kind != "module";
}

// These words are compared as text with the kinds in the fixture, so the two must be spelled
// alike.
std::string KindName(BoundTable::Kind kind) {
    switch (kind) {
        case BoundTable::Kind::Module:
            return "module";
        case BoundTable::Kind::Library:
            return "library";
        case BoundTable::Kind::Class:
            return "class";
        case BoundTable::Kind::Enumeration:
            return "enum";
    }
    return "?";
}

/// A member as the fixture writes it: ^ for static in a class, * when scripts may set it.
std::string Marked(const BoundTable& table, const BoundMember& member) {
    // Names that the fixture writes without ^ even where the binding has them as static.
    static const std::set<std::string> conventional = {"New", "__eq", "__tostring"};
    // A static variable Max that scripts may set reads ^Max* in a class but Max* in a library, and
    // a constant never gets the ^.
    const bool markStatic = table.kind == BoundTable::Kind::Class && member.isStatic &&
                            !conventional.contains(member.name) && member.kind != BoundMember::Kind::Constant;
    return (markStatic ? "^" : "") + member.name + (member.isWritable ? "*" : "");
}

/// What the client's binding adds to a state beyond what the runtime binds by itself.
std::vector<BoundTable> BoundByTheClient(const LuaState& state) {
    std::set<std::string> own;
    // This state never goes through LuaBinder, so its catalogue is the runtime's own share.
    const LuaState bare;
    for (const BoundTable& table : Catalogue(bare)) own.insert(table.path);
    std::vector<BoundTable> tables = Catalogue(state);
    // Works by path alone: a member that the client adds to a table the runtime already has does
    // not show up in the result. The tables that stay keep their order, which the order test
    // needs.
    std::erase_if(tables, [&](const BoundTable& table) { return own.contains(table.path); });
    return tables;
}

// Writes the tables out as text, signatures included, so that two states can be compared with one
// string. Tables and members keep their listed order, so a different order counts as a difference
// too.
std::string Describe(const std::vector<BoundTable>& tables) {
    std::string text;
    for (const BoundTable& table : tables) {
        text += fmt::format("{} {} {}\n", table.path, KindName(table.kind), table.base);
        for (const BoundMember& member : table.members) {
            text += fmt::format("  {} {}", static_cast<int>(member.kind), Marked(table, member));
            for (const BoundSignature& signature : member.signatures) {
                text +=
                    fmt::format(" ({})->({})", fmt::join(signature.parameters, ","), fmt::join(signature.results, ","));
            }
            text += "\n";
        }
    }
    return text;
}

// Takes the difference both ways, so one failure names all that is wrong: with A and C bound but A
// and B expected, B is missing and C is not expected. The sets supply the sorted order that
// set_difference requires.
void ExpectSame(const std::string& what, const std::set<std::string>& bound, const std::set<std::string>& expected) {
    std::vector<std::string> missing, extra;
    std::ranges::set_difference(expected, bound, std::back_inserter(missing));
    std::ranges::set_difference(bound, expected, std::back_inserter(extra));
    EXPECT_TRUE(missing.empty() && extra.empty()) << what << ": missing " << fmt::format("{}", fmt::join(missing, " "))
                                                  << "; not expected " << fmt::format("{}", fmt::join(extra, " "));
}

class BoundNamesTest : public testing::Test {
protected:
    // The state is a member, so it exists by the time this body binds it.
    BoundNamesTest() { LuaBinder::Bind(lua); }
    // The scene is reset while the script state still exists, as members are destroyed only after
    // this body.
    ~BoundNamesTest() override { Engine::Scene::Reset(); }

    const Fixture fixture = ReadFixture();
    LuaState lua;
};

// Guards the fixture file itself, so that a line lost or added by accident shows up even when the
// other tests would agree with it.
TEST_F(BoundNamesTest, TheFixtureHoldsTheDesignedCounts) {
    int types = 0, own = 0, functions = 0, variables = 0, constants = 0, constructors = 0;
    for (const Expected& type : fixture.types) {
        if (!IsType(type) || type.added) continue;
        types += 1;
        own += type.own ? 1 : 0;
        functions += static_cast<int>(type.functions.size());
        variables += static_cast<int>(type.variables.size());
        constants += static_cast<int>(type.constants.size());
    }
    // Counts the constructors under every path, those of modules and added types included, unlike
    // the sums above.
    for (const auto& [path, names] : fixture.constructors) constructors += static_cast<int>(names.size());
    // Comparing one tuple shows all six numbers in a failure, not just the first that differs.
    EXPECT_EQ(std::tuple(types, own, functions, variables, constants, constructors),
              std::tuple(112, 40, 697, 220, 2, 39));
}

TEST_F(BoundNamesTest, TypesAreBoundInOrderWithTheirKindsAndBases) {
    std::vector<std::string> expected, bound;
    // Holds the added types as well, whereas expected leaves them out.
    std::set<std::string> allowed;
    for (const Expected& type : fixture.types) {
        if (!IsType(type)) continue;
        allowed.insert(type.path);
        if (!type.added) expected.push_back(type.path);
    }
    std::map<std::string, const BoundTable*> byPath;
    const std::vector<BoundTable> tables = BoundByTheClient(lua);
    for (const BoundTable& table : tables) {
        // Points into tables, which stays unchanged for the rest of the test.
        byPath[table.path] = &table;
        // Modules can be looked up by path but take no part in the order.
        if (table.kind == BoundTable::Kind::Module) continue;
        EXPECT_TRUE(allowed.contains(table.path)) << "bound but not in the fixture: " << table.path;
        // Added types pass the check above but are not collected, so they do not disturb the
        // comparison of the order.
        if (std::ranges::find(expected, table.path) != expected.end()) bound.push_back(table.path);
    }
    EXPECT_EQ(bound, expected);
    for (const Expected& type : fixture.types) {
        if (!IsType(type)) continue;
        const auto found = byPath.find(type.path);
        // An assertion that ends the test, because the iterator is dereferenced right after it.
        ASSERT_NE(found, byPath.end()) << type.path;
        EXPECT_EQ(KindName(found->second->kind), type.kind) << type.path;
        if (type.own) {
            EXPECT_EQ(found->second->base, type.base) << type.path;
        }
    }
}

TEST_F(BoundNamesTest, TheClientsOwnTypesHaveTheirNames) {
    const std::vector<BoundTable> tables = BoundByTheClient(lua);
    for (const Expected& type : fixture.types) {
        if (!type.own) continue;
        const auto table = std::ranges::find(tables, type.path, &BoundTable::path);
        ASSERT_NE(table, tables.end()) << type.path;
        const bool isEnumeration = table->kind == BoundTable::Kind::Enumeration;
        std::set<std::string> functions, variables, constants;
        for (const BoundMember& member : table->members) {
            const std::string marked = Marked(*table, member);
            if (member.kind == BoundMember::Kind::Function) functions.insert(marked);
            // The fixture lists an enumeration's values as variables, so there everything that is
            // not a function goes here, and the set of constants stays empty.
            if (member.kind == BoundMember::Kind::Variable ||
                (isEnumeration && member.kind != BoundMember::Kind::Function))
                variables.insert(marked);
            if (!isEnumeration && member.kind == BoundMember::Kind::Constant) constants.insert(marked);
        }
        std::set<std::string> expectedFunctions(type.functions.begin(), type.functions.end());
        std::set<std::string> expectedVariables(type.variables.begin(), type.variables.end());
        // An added name counts as a function when it starts with ^ or is bound as one, otherwise
        // as a variable. An unmarked name that is not bound at all is therefore reported as a
        // missing variable.
        for (const std::string& name : type.addedNames) {
            (name.starts_with('^') || functions.contains(name) ? expectedFunctions : expectedVariables).insert(name);
        }
        for (const std::string& name : fixture.constructors.contains(type.path) ? fixture.constructors.at(type.path)
                                                                                : std::vector<std::string>{}) {
            // A delegate constructor is bound as a function of its table, and in a class as a
            // static one: D is expected as ^D there and as plain D elsewhere.
            expectedFunctions.insert((table->kind == BoundTable::Kind::Class ? "^" : "") + name);
        }
        ExpectSame(type.path + " functions", functions, expectedFunctions);
        ExpectSame(type.path + " variables", variables, expectedVariables);
        ExpectSame(type.path + " constants", constants, {type.constants.begin(), type.constants.end()});
    }
}

// Builds a single script with one assertion for each constructor, which holds when its result
// shares the metatable of a plain Delegates.Action. The first failure ends the script and names
// its constructor, so one run reports at most one.
TEST_F(BoundNamesTest, DelegateConstructorsMakeDelegates) {
    std::string checks;
    for (const auto& [path, names] : fixture.constructors) {
        for (const std::string& name : names) {
            checks += fmt::format(
                "assert(getmetatable({0}.{1}(function() end)) == getmetatable(Delegates.Action(print)), '{0}.{1}')\n",
                path, name);
        }
    }
    EXPECT_EQ(Testing::ErrorOf(lua, checks), "");
}

TEST_F(BoundNamesTest, ASecondLoginFindsTheSameTree) {
    // Bound while the first state is still alive, so both must get the full tree independently of
    // each other.
    LuaState second;
    LuaBinder::Bind(second);
    EXPECT_EQ(Describe(BoundByTheClient(second)), Describe(BoundByTheClient(lua)));
    // Equal names are not enough: the second state must also give working values, such as an
    // enumeration that turns 17 into a member and back.
    Testing::ExpectValues(second, {{"GameFramework.Data.LanguageManager.LanguageId.IntToEnum(17):ToInt(), "
                                    "GameFramework.Tool.LuaHelper.MB, GameFramework.Data.PlayerData.New().Sex",
                                    "17,1048576,0"}});
}

/// Every table that scripts reach from the globals by string keys, with its keys and the type of each value, then its
/// metatable's. Sorted: the order of `next` over a table of names differs from state to state, as each state seeds its
/// strings' hashes anew.
constexpr std::string_view kReachableTables = R"(
local seen, lines = {}, {}
local function keys(t)
    local listed = {}
    for key, value in next, t do listed[#listed + 1] = tostring(key) .. ':' .. type(value) end
    table.sort(listed)
    return listed
end
local function walk(path, t)
    if seen[t] then return end
    seen[t] = true
    local listed = keys(t)
    lines[#lines + 1] = path .. ' ' .. table.concat(listed, ' ')
    local meta = getmetatable(t)
    if type(meta) == 'table' then lines[#lines + 1] = path .. ' # ' .. table.concat(keys(meta), ' ') end
    for _, entry in ipairs(listed) do
        local key = entry:match('^(.*):table$')
        if key and type(rawget(t, key)) == 'table' then walk(path .. '.' .. key, rawget(t, key)) end
    end
end
walk('_G', _G)
return table.concat(lines, '\n') .. '\n')";

TEST_F(BoundNamesTest, EveryReachableTableKeepsItsKeysAndTheirKinds) {
    const std::filesystem::path file = Testing::SourceFolder() / "tests/client/bindings/BoundTables.txt";
    // The script visits each table once, under the first path that reaches it. It goes through the
    // keys in sorted order, so that path is the same in every run. Only keys and value types are
    // recorded, so a changed value alone makes no difference.
    const std::string tables = lua.DoString(kReachableTables).at(0).ToText();
    if (std::getenv("MARCHLAND_WRITE_REFERENCE") != nullptr) {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // when it is read back below.
        std::ofstream(file) << tables;
    }
    std::ifstream stored(file);
    // A file that cannot be opened reads as empty text and fails the comparison.
    const std::string committed{std::istreambuf_iterator<char>(stored), std::istreambuf_iterator<char>()};
    // Compares inside EXPECT_TRUE to keep both long texts out of the failure message.
    EXPECT_TRUE(committed == tables) << "a reachable table's keys or their kinds differ from " << file;
}

/// `name(a, b) -> c`, for a reader: an instance function's object is left out of its parameters, unless a plain
/// value comes first, as in `2 * v`.
std::string SignatureText(const BoundSignature& signature, bool instance) {
    static const std::set<std::string> kPlainValues{"number", "integer", "string", "boolean"};
    // An instance function taking (Vector3, number) is shown as (number), while one taking
    // (number, Vector3) keeps both. Without parameters this is false, so the step past the first
    // one below stays within the list.
    const bool objectFirst = !signature.parameters.empty() && !kPlainValues.contains(signature.parameters.front());
    const auto first = signature.parameters.begin() + (instance && objectFirst ? 1 : 0);
    std::string text =
        fmt::format("({})", fmt::join(std::vector<std::string>(first, signature.parameters.end()), ", "));
    if (!signature.results.empty()) text += fmt::format(" -> {}", fmt::join(signature.results, ", "));
    return text;
}

/// The script API reference, written from what the bindings list.
std::string Reference(const LuaState& state) {
    // Indexed by the number of BoundTable::Kind, so the order here must follow the enumeration's.
    static const char* const kinds[] = {"module", "library", "class", "enumeration"};
    std::string text = R"(# Script API reference

Everything that the host binds for a script, in the order it is bound. Written from the bindings themselves:
`MARCHLAND_WRITE_REFERENCE=1 build/sanitised/bin/test-client-bindings --gtest_filter=*Reference*` writes it again, and
`./test` fails while it differs from them. How arguments are read and results given back is in binding.md. What the
runtime adds in Lua (`Runtime.StartCoroutine` and its waits, `Runtime.AddUpdate`, `Runtime.Time`), the constructors of
`Delegates` and the native modules are not bindings: scripting.md has them.

`a:F(...)` is called on an object, `T.F(...)` on its table. Overloads are listed in the order they are tried. A variable
is read, and set when it says so, as `a.v` or `T.v`. A type name that is not a bound path is a host type that scripts only
pass on.
)";
    // Takes the whole catalogue, not only the client's part, so that the runtime's own bindings
    // are described as well.
    for (const BoundTable& table : Catalogue(state)) {
        // A module without members would give a heading with nothing under it.
        if (table.members.empty() && table.kind == BoundTable::Kind::Module) continue;
        text += fmt::format("\n## {} ({}{})\n\n", table.path == "_G" ? "Globals" : table.path,
                            kinds[static_cast<int>(table.kind)], table.base.empty() ? "" : ", base " + table.base);
        for (const BoundMember& member : table.members) {
            // Only a class has members called on an object; those of other tables are written with
            // a dot even when they are not marked static.
            const bool instance = !member.isStatic && table.kind == BoundTable::Kind::Class;
            const std::string name = fmt::format("{}{}", instance ? ":" : ".", member.name);
            if (member.kind == BoundMember::Kind::Function) {
                std::vector<std::string> forms;
                for (const BoundSignature& signature : member.signatures) {
                    // Each overload becomes a form of its own, and the forms share one list entry
                    // in the order of the signatures.
                    forms.push_back(fmt::format("`{}{}`", name, SignatureText(signature, instance)));
                }
                text += fmt::format("- {}\n", fmt::join(forms, " or "));
                continue;
            }
            // The type of a variable or constant is the first result of its first signature, or
            // any when none is recorded.
            const std::string type = member.signatures.empty() || member.signatures[0].results.empty()
                                         ? "any"
                                         : member.signatures[0].results[0];
            // Being a constant is tested first, so a constant is never described as writable.
            const char* access = member.kind == BoundMember::Kind::Constant ? "constant"
                                 : member.isWritable                        ? "read and write"
                                                                            : "read only";
            text += fmt::format("- `{}{}`: {}, {}{}\n", member.isStatic ? "." : "", member.name, type, access,
                                member.isStatic && member.kind == BoundMember::Kind::Variable ? ", static" : "");
        }
    }
    return text;
}

TEST_F(BoundNamesTest, TheScriptReferenceIsCurrent) {
    const std::filesystem::path file = Testing::SourceFolder() / "docs/script-api.md";
    const std::string reference = Reference(lua);
    // The filter *Reference* named in the failure message matches this test but not the one for
    // BoundTables.txt, which has to be run without that filter to write its file.
    if (std::getenv("MARCHLAND_WRITE_REFERENCE") != nullptr) {
        std::ofstream(file) << reference;
    }
    std::ifstream stored(file);
    const std::string committed{std::istreambuf_iterator<char>(stored), std::istreambuf_iterator<char>()};
    EXPECT_TRUE(committed == reference) << "docs/script-api.md differs from the bindings; MARCHLAND_WRITE_REFERENCE=1 "
                                           "build/sanitised/bin/test-client-bindings --gtest_filter=*Reference* "
                                           "writes it again";
}

}  // namespace
