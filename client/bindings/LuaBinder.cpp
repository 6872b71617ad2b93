#include "client/bindings/LuaBinder.h"

#include <algorithm>

#include "client/bindings/DelegateFactory.h"
#include "client/bindings/Wrap.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/script/LuaState.h"
#include "engine/script/runtime/Interpreter.h"

namespace {

/// The tree that scripts have always found, in the order it is built: each module, by its dotted path, with the wraps
/// that come first in it. A module opens inside the one that its path names, and holds its wraps, then its delegate
/// constructors, before the modules that follow inside it.
struct Listed {
    std::string_view module;
    std::initializer_list<std::string_view> wraps;
};

// clang-format off
const Listed kTree[] = {
    {"", {"CBDelegationAnim", "CBDelegationCommander", "SceneTween", "BreathingColor", "BreathingColorManager",
          "GLoaderExtensions", "BezierAnimator"}},
    {"Hzn.Framework.Managers", {"ResourceLoader"}},
    {"GameFramework", {"DataManager", "CamInfo", "MainCityMarkGrid", "LordShow", "MainCityMarkGridColor",
                       "OuterCityAreaEdgeEffectConfig", "RebelsControl", "MonsterControl", "MarchControl",
                       "MarchFightControl", "OuterCityMgr", "WorldTool", "GuildBadge", "ScreenOrientationTool",
                       "Manager", "OuterCityMgrBase", "SceneBase"}},
    {"GameFramework.Timer", {"TimeTool"}},
    {"GameFramework.Tool", {"LuaHelper", "LuaEngineCompomentHelp", "LuaBattleTimelineHelp"}},
    {"GameFramework.Tool.PhonePictureHelper", {"PICK_TYPE"}},
    {"GameFramework.Data", {"PlayerData", "LanguageManager", "LanguageFontManager", "WORLD_AREA_EDGE_TYPE",
                            "WorldMarch", "WorldMarchData", "WorldDataMgr"}},
    {"GameFramework.Data.LanguageManager", {"LanguageId"}},
    {"GameFramework.Data.LanguageFontManager", {"LANGUAGE_FONT_TYPE"}},
    {"GameFramework.WorldTool", {"OffSetData"}},
    {"GameFramework.Agent", {"SDKLuaHelper", "SharePlatformType"}},
    {"Gui", {"Events", "Display", "Widget", "Leaves", "Components", "Services", "Extensions", "Gestures",
             "LayoutEnumerations", "DragAndDrop", "Tweens", "RefCounter"}},
    {"Gui.ContentScaler", {"ScreenMatchMode"}},
    {"Gui.ObjectPool", {}},
    {"Gui.Stage", {}},
    {"Gui.Package", {}},
    {"Engine", {"SceneObject", "Transform", "Input", "Rect", "Preferences", "ScreenOrientation", "ScriptComponent",
                "Behaviour", "Component"}},
    {"Runtime", {"EventOperation"}},
    {"Delegates", {}},
    {"CBDelegationAnim", {}},
    {"CBDelegationCommander", {}},
    {"GLoaderExtensions", {}},
};
// clang-format on

/// One module of the tree as it is bound: its path and its wraps in order.
struct Module {
    std::string_view path;
    std::vector<const Wrap*> wraps;
};

/// The listed modules first, then any other that a wrap or a constructor names, by path. In each, the listed wraps,
/// then the others by name.
std::vector<Module> Arrange() {
    std::vector<Module> tree;
    for (const Listed& listed : kTree) tree.push_back({listed.module, {}});
    std::vector<Module> others;
    const auto moduleAt = [&](std::string_view path) -> Module& {
        for (std::vector<Module>* list : {&tree, &others}) {
            const auto found = std::ranges::find(*list, path, &Module::path);
            if (found != list->end()) return *found;
        }
        return others.emplace_back(Module{path, {}});
    };
    for (const Wrap* wrap : Wrap::All()) moduleAt(wrap->Module()).wraps.push_back(wrap);
    for (const std::string_view path : DelegateFactory::ConstructorModules()) moduleAt(path);
    std::ranges::sort(others, {}, &Module::path);
    tree.insert(tree.end(), others.begin(), others.end());

    for (Module& module : tree) {
        const auto listed = std::ranges::find(kTree, module.path, &Listed::module);
        const auto rank = [&](const Wrap* wrap) {
            if (listed == std::end(kTree)) return std::pair<size_t, std::string_view>(0, wrap->Name());
            const size_t place = std::ranges::find(listed->wraps, wrap->Name()) - listed->wraps.begin();
            return std::pair(place, place < listed->wraps.size() ? std::string_view() : wrap->Name());
        };
        std::ranges::sort(module.wraps, {}, rank);
        const auto twin = std::ranges::adjacent_find(module.wraps, {}, &Wrap::Name);
        if (twin != module.wraps.end()) {
            throw std::logic_error(fmt::format("two wraps are named {} in '{}'", (*twin)->Name(), module.path));
        }
    }
    return tree;
}

/// The dotted names of a path, none for the globals.
std::vector<std::string_view> Names(std::string_view path) {
    std::vector<std::string_view> names;
    while (!path.empty()) {
        const size_t dot = std::min(path.find('.'), path.size());
        names.push_back(path.substr(0, dot));
        path.remove_prefix(std::min(dot + 1, path.size()));
    }
    return names;
}

/// Everything declared stays reachable, so collecting meanwhile would only walk a growing heap again and again.
class PausedCollector {
public:
    explicit PausedCollector(lua_State* lua) : m_lua(lua) { lua_gc(m_lua, LUA_GCSTOP, 0); }
    ~PausedCollector() { lua_gc(m_lua, LUA_GCRESTART, 0); }
    PausedCollector(const PausedCollector&) = delete;
    PausedCollector& operator=(const PausedCollector&) = delete;

private:
    lua_State* m_lua;
};

}  // namespace

void LuaBinder::Bind(Engine::Script::LuaState& state) {
    static const std::vector<Module> tree = Arrange();
    const double start = Engine::Time::Real();
    const PausedCollector paused(state.Core().Lua());
    Binder lua(state);
    std::vector<std::string_view> open;
    for (const Module& module : tree) {
        const std::vector<std::string_view> names = Names(module.path);
        const auto shared = std::ranges::mismatch(open, names).in1 - open.begin();
        for (; std::ssize(open) > shared; open.pop_back()) lua.EndModule();
        for (; open.size() < names.size(); open.push_back(names[open.size()])) lua.BeginModule(names[open.size()]);
        for (const Wrap* wrap : module.wraps) wrap->Register(lua);
        DelegateFactory::DeclareConstructors(lua.Module());
    }
    for (; !open.empty(); open.pop_back()) lua.EndModule();
    Engine::Log::Info("Register lua type cost time: {{{}}}", static_cast<float>(Engine::Time::Real() - start));
}
