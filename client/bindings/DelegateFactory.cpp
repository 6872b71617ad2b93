/*
 * Turns Lua functions into delegates of named callback types. One constant table lists the types,
 * and everything else derives from it: the registry of delegates that do nothing, the constructors
 * declared in each script module, and the list of those modules. A constructor called from a
 * script goes through `Construct` to `CreateDelegate`, which looks the type up in the registry and
 * takes the signature from the delegate found there. To add a callback type, add a row to the
 * table.
 */
#include "client/bindings/DelegateFactory.h"

#include <map>
#include <string>

#include "client/bindings/GuiWraps.h"
#include "client/framework/scenes/SceneBase.h"
#include "client/sprites/appoint/CBDelegationAnim.h"
#include "client/sprites/appoint/CBDelegationCommander.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/TextAsset.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Texture.h"
#include "engine/gui/Tweener.h"
#include "engine/gui/widgets/Widget.h"
#include "engine/scene/SceneObject.h"
#include "engine/script/ArgumentError.h"
#include "engine/script/Binder.h"

using namespace Engine;
using namespace Engine::Script;

namespace DelegateFactory {
namespace {

/// A type of callback that scripts may hand over: the dotted path of its constructor, and how to make its delegate
/// that does nothing, which also knows the type's signature.
struct Type {
    // A view of a string literal, which lasts as long as the program. The registry's keys and the
    // constructors' lambdas therefore keep the view without copying the text.
    std::string_view path;
    // A function and not a finished delegate, because the table is `constexpr` and a delegate is
    // allocated at run time.
    Value (*noOperation)();
};

template <class F>
Value NoOperationOf() {
    // Built from a signature alone, with no Lua function to call.
    return std::make_shared<LuaDelegate>(kSignature<F>);
}

using Picture = void(std::shared_ptr<Texture>);

/// Every type, in the order that their constructors are declared, module by module.
constexpr Type kTypes[] = {
    {"GameFramework.Tool.PhonePictureHelper.DelegatePickPictureComplete",
     &NoOperationOf<void(int, std::string, std::string)>},
    {"GameFramework.Tool.PhonePictureHelper.DelegateUploadPictureComplete", &NoOperationOf<void(int, std::string)>},
    {"GameFramework.Tool.PhonePictureHelper.DelegateLoadPictureComplete", &NoOperationOf<Picture>},
    {"GameFramework.Tool.PhonePictureHelper.DelegateLoadPictureURLComplete", &NoOperationOf<void(std::string)>},
    {"Gui.Callback", &NoOperationOf<void()>},
    {"Gui.EventCallback", &NoOperationOf<void(Gui::EventContext&)>},
    {"Gui.TweenCallback", &NoOperationOf<void()>},
    {"Gui.TweenerCallback", &NoOperationOf<void(std::shared_ptr<Gui::Tweener>)>},
    {"Gui.ListItemRenderer", &NoOperationOf<void(int, std::shared_ptr<Gui::Widget>)>},
    {"Gui.ListItemProvider", &NoOperationOf<std::optional<std::string>(int)>},
    {"Gui.ListItemOffset", &NoOperationOf<Vector2(int, std::shared_ptr<Gui::Widget>)>},
    {"Gui.PlayCompleteCallback", &NoOperationOf<void()>},
    {"Gui.TransitionHook", &NoOperationOf<void()>},
    {"Gui.TimerCallback", &NoOperationOf<void(const std::any&)>},
    {"Gui.ObjectPool.InitCallback", &NoOperationOf<void(std::shared_ptr<Gui::Widget>)>},
    {"Gui.Stage.MonitorUIClickEventHandler", &NoOperationOf<void(std::shared_ptr<Gui::DisplayObject>)>},
    {"Gui.Stage.PassInputAreaHeightValueHandler", &NoOperationOf<void(float)>},
    {"Gui.Package.ResourceLoader", &NoOperationOf<GuiWraps::ResourceLoader>},
    {"Gui.Package.CreateObjectCallback", &NoOperationOf<void(std::shared_ptr<Gui::Widget>)>},
    {"Delegates.Action", &NoOperationOf<void()>},
    {"Delegates.Action_Engine_SceneObject_int", &NoOperationOf<void(Handle<SceneObject>, int)>},
    {"Delegates.Action_Engine_Texture_int", &NoOperationOf<void(std::shared_ptr<Texture>, int)>},
    {"Delegates.Action_Engine_Material_int", &NoOperationOf<void(std::shared_ptr<Material>, int)>},
    {"Delegates.Action_Engine_Shader_int", &NoOperationOf<void(std::shared_ptr<Shader>, int)>},
    {"Delegates.Action_Engine_TextAsset_int", &NoOperationOf<void(std::shared_ptr<TextAsset>, int)>},
    {"Delegates.Action_Engine_Sprites", &NoOperationOf<void(std::vector<std::shared_ptr<Sprite>>)>},
    {"Delegates.Action_Engine_SceneObjects", &NoOperationOf<void(std::vector<Handle<SceneObject>>)>},
    {"Delegates.Action_Engine_Bundle", &NoOperationOf<void(std::shared_ptr<Bundle>)>},
    {"Delegates.Action_object", &NoOperationOf<void(LuaValue)>},
    {"Delegates.Action_int", &NoOperationOf<void(int)>},
    {"Delegates.Action_bool", &NoOperationOf<void(bool)>},
    {"Delegates.Action_string", &NoOperationOf<void(std::string)>},
    {"Delegates.Action_Engine_Vector3_float", &NoOperationOf<void(Vector3, float)>},
    {"Delegates.Action_GameFramework_SceneBase", &NoOperationOf<void(std::shared_ptr<GameFramework::SceneBase>)>},
    {"Delegates.Action_int_string", &NoOperationOf<void(int, std::string)>},
    {"Delegates.Action_Engine_Texture", &NoOperationOf<Picture>},
    {"CBDelegationAnim.DelegateAnimationComplete",
     &NoOperationOf<void(std::shared_ptr<GameFramework::CBDelegationAnim>)>},
    {"CBDelegationCommander.DelegateAnimationComplete",
     &NoOperationOf<void(std::shared_ptr<GameFramework::CBDelegationCommander>)>},
    {"GLoaderExtensions.OnUrlTextureLoadFinish", &NoOperationOf<void(std::string)>},
};

/// The module of a type's constructor, and its name there.
std::pair<std::string_view, std::string_view> Split(std::string_view path) {
    // Splits at the last dot, so "Gui.Stage.PassInputAreaHeightValueHandler" gives "Gui.Stage" and
    // the handler's name. Every path needs a dot: without one, both halves would be the whole
    // path.
    const size_t dot = path.rfind('.');
    return {path.substr(0, dot), path.substr(dot + 1)};
}

using Registry = std::map<std::string_view, Value, std::less<>>;

const Value& NoOperation(std::string_view type) {
    // Built on the first call and never changed afterwards, so the references returned stay valid
    // and a type keeps the same delegate. If two rows had one path, the first would win.
    static const Registry dict = [] {
        Registry made;
        for (const Type& row : kTypes) made.emplace(row.path, row.noOperation());
        return made;
    }();
    const auto found = dict.find(type);
    if (found == dict.end()) throw LuaException(fmt::format("Delegate {} not register", type));
    return found->second;
}

// The number of arguments decides, not their values: `Name(f)` makes a delegate without `self`,
// while `Name(f, nil)` makes one that passes nil first. Values after the second are ignored.
Value Construct(std::string_view type, const LuaFunction& function, const LuaValues& rest) {
    if (rest.empty()) return CreateDelegate(type, function);
    const LuaTable self = rest.front().ToTable();
    // No table and not nil either means a wrong argument, such as a number. It is reported as
    // argument 2, since the function is the first.
    if (!self && !rest.front().IsNil()) ThrowArgumentError(2, "table expected");
    return CreateDelegate(type, function, self);
}

}  // namespace

Value CreateDelegate(std::string_view type, const LuaFunction& function) {
    // Looked up even when there is a function, both for the signature and so that an unknown type
    // throws in either case.
    const Value& noOperation = NoOperation(type);
    return function ? LuaDelegate::Create(noOperation->Type(), function) : noOperation;
}

Value CreateDelegate(std::string_view type, const LuaFunction& function, const LuaTable& self) {
    const Value& noOperation = NoOperation(type);
    return function ? LuaDelegate::Create(noOperation->Type(), function, self) : noOperation;
}

Value RemoveDelegate(const Value& from, const Value& other) {
    return LuaDelegate::Remove(from, other);
}

void DeclareConstructors(ScopeBinder module) {
    for (const Type& row : kTypes) {
        // Only a quick filter. For module "Gui" it also lets
        // "Gui.Stage.MonitorUIClickEventHandler" through, which the exact comparison below then
        // drops, because that type's module is "Gui.Stage".
        if (!row.path.starts_with(module.Path())) continue;
        const auto [path, name] = Split(row.path);
        if (path != module.Path()) continue;
        // The lambda keeps the full path, as the registry is keyed by that and not by the short
        // name.
        module.Function(name, [type = row.path](const LuaFunction& function, const Rest& rest) {
            return Construct(type, function, rest.values);
        });
    }
}

std::vector<std::string_view> ConstructorModules() {
    std::vector<std::string_view> modules;
    for (const Type& row : kTypes) {
        const std::string_view module = Split(row.path).first;
        // A search through the list keeps the order of first appearance, which a sorted set would
        // lose: "GameFramework.Tool.PhonePictureHelper" comes first, then "Gui". The lists are
        // short enough for it.
        if (std::ranges::find(modules, module) == modules.end()) modules.push_back(module);
    }
    return modules;
}

}  // namespace DelegateFactory
