#include "client/bindings/DelegateFactory.h"

#include <map>
#include <set>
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
#include "engine/script/Binder.h"

using namespace Engine;
using namespace Engine::Script;

namespace DelegateFactory {
namespace {

/// Each type's delegate that does nothing, which also knows the type's signature.
using Registry = std::map<std::string, Value, std::less<>>;

template <class F>
void Add(Registry& dict, std::string type) {
    dict.emplace(std::move(type), std::make_shared<LuaDelegate>(kSignature<F>));
}

void RegisterToolkit(Registry& dict) {
    Add<void()>(dict, "Gui.Callback");
    Add<void()>(dict, "Gui.TweenCallback");
    Add<void()>(dict, "Gui.PlayCompleteCallback");
    Add<void()>(dict, "Gui.TransitionHook");
    Add<std::optional<std::string>(int)>(dict, "Gui.ListItemProvider");
    Add<void(const std::any&)>(dict, "Gui.TimerCallback");
    Add<void(float)>(dict, "Gui.Stage.PassInputAreaHeightValueHandler");
    Add<void(Gui::EventContext&)>(dict, "Gui.EventCallback");
    Add<void(std::shared_ptr<Gui::Tweener>)>(dict, "Gui.TweenerCallback");
    Add<void(int, std::shared_ptr<Gui::Widget>)>(dict, "Gui.ListItemRenderer");
    Add<Vector2(int, std::shared_ptr<Gui::Widget>)>(dict, "Gui.ListItemOffset");
    Add<void(std::shared_ptr<Gui::Widget>)>(dict, "Gui.ObjectPool.InitCallback");
    Add<void(std::shared_ptr<Gui::DisplayObject>)>(dict, "Gui.Stage.MonitorUIClickEventHandler");
    Add<GuiWraps::ResourceLoader>(dict, "Gui.Package.ResourceLoader");
    Add<void(std::shared_ptr<Gui::Widget>)>(dict, "Gui.Package.CreateObjectCallback");
}

void RegisterActions(Registry& dict) {
    Add<void()>(dict, "Delegates.Action");
    Add<void(Handle<SceneObject>, int)>(dict, "Delegates.Action_Engine_SceneObject_int");
    Add<void(std::shared_ptr<Texture>, int)>(dict, "Delegates.Action_Engine_Texture_int");
    Add<void(std::shared_ptr<Material>, int)>(dict, "Delegates.Action_Engine_Material_int");
    Add<void(std::shared_ptr<Shader>, int)>(dict, "Delegates.Action_Engine_Shader_int");
    Add<void(std::shared_ptr<Texture>)>(dict, "Delegates.Action_Engine_Texture");
    Add<void(std::vector<std::shared_ptr<Sprite>>)>(dict, "Delegates.Action_Engine_Sprites");
    Add<void(std::shared_ptr<TextAsset>, int)>(dict, "Delegates.Action_Engine_TextAsset_int");
    Add<void(std::shared_ptr<Bundle>)>(dict, "Delegates.Action_Engine_Bundle");
    Add<void(std::vector<Handle<SceneObject>>)>(dict, "Delegates.Action_Engine_SceneObjects");
    Add<void(LuaValue)>(dict, "Delegates.Action_object");
    Add<void(int)>(dict, "Delegates.Action_int");
    Add<void(bool)>(dict, "Delegates.Action_bool");
    Add<void(std::string)>(dict, "Delegates.Action_string");
    Add<void(Vector3, float)>(dict, "Delegates.Action_Engine_Vector3_float");
    Add<void(int, std::string)>(dict, "Delegates.Action_int_string");
    Add<void(std::shared_ptr<GameFramework::SceneBase>)>(dict, "Delegates.Action_GameFramework_SceneBase");
}

void RegisterClientTypes(Registry& dict) {
    const std::string pictures = "GameFramework.Tool.PhonePictureHelper.";
    Add<void(int, std::string, std::string)>(dict, pictures + "DelegatePickPictureComplete");
    Add<void(int, std::string)>(dict, pictures + "DelegateUploadPictureComplete");
    Add<void(std::shared_ptr<Texture>)>(dict, pictures + "DelegateLoadPictureComplete");
    Add<void(std::string)>(dict, pictures + "DelegateLoadPictureURLComplete");
    Add<void(std::string)>(dict, "GLoaderExtensions.OnUrlTextureLoadFinish");
    Add<void(std::shared_ptr<GameFramework::CBDelegationAnim>)>(dict, "CBDelegationAnim.DelegateAnimationComplete");
    Add<void(std::shared_ptr<GameFramework::CBDelegationCommander>)>(dict,
                                                                     "CBDelegationCommander.DelegateAnimationComplete");
}

Registry Register() {
    Registry dict;
    RegisterToolkit(dict);
    RegisterActions(dict);
    RegisterClientTypes(dict);
    return dict;
}

const Value& NoOperation(std::string_view type) {
    static const Registry dict = Register();
    const auto found = dict.find(type);
    if (found == dict.end()) throw LuaException(fmt::format("Delegate {} not register", type));
    return found->second;
}

Value Construct(std::string_view type, const LuaFunction& function, const LuaValues& rest) {
    if (rest.empty()) return CreateDelegate(type, function);
    const LuaTable self = rest.front().ToTable();
    if (!self && !rest.front().IsNil()) throw LuaException("bad argument #2 (table expected)");
    return CreateDelegate(type, function, self);
}

}  // namespace

Value CreateDelegate(std::string_view type, const LuaFunction& function) {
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

void RegisterConstructor(ScopeBinder scope, std::string_view name) {
    // The constructors of every state share these.
    static std::set<std::string> typeNames;
    const std::string_view type = *typeNames.insert(fmt::format("{}.{}", scope.Path(), name)).first;
    scope.Function(
        name, [type](const LuaFunction& function, const Rest& rest) { return Construct(type, function, rest.values); });
}

}  // namespace DelegateFactory
