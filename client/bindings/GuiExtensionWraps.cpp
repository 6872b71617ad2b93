/*
 * Lets a script supply tables that extend the widgets built from package items. Register stores a
 * maker for an item URL in ObjectFactory; when that maker runs, it calls the script for a table,
 * and NewScripted picks the widget class from the item's description. The widget then holds the
 * table and calls hooks in it by name through CallHook, until Dispose clears it. Component and
 * Window can also be constructed directly from a script with a table.
 */
#include "client/bindings/GuiWraps.h"
#include "engine/base/Log.h"
#include "engine/gui/packages/ObjectFactory.h"
#include "engine/gui/packages/Package.h"
#include "engine/gui/widgets/ComboBox.h"
#include "engine/gui/widgets/ProgressBar.h"
#include "engine/gui/widgets/Slider.h"
#include "engine/gui/widgets/Window.h"
#include "engine/script/ScriptExtensible.h"

using namespace Engine::Gui;
using namespace Engine::Script;

namespace GuiWraps {
namespace {

/// A widget with a script's table for its further fields and methods. The table's hooks get the widget as `self`.
template <class Base>
class Scripted : public Base, public ScriptExtensible {
public:
    explicit Scripted(LuaTable table = {}) { SetExtension(std::move(table)); }

    /// The hook comes first, while the script can still reach the widget.
    void Dispose() override {
        // The hook or the base disposal may drop the last other owner, and members are still used
        // after both.
        const auto keepAlive = this->shared_from_this();
        // The flag is set before the hook runs, so a hook that disposes its own widget does not
        // trigger OnDispose again. The nested call goes on to Base::Dispose, which runs once more
        // when the outer call resumes.
        if (!std::exchange(m_isDisposing, true)) CallHook("OnDispose");
        Base::Dispose();
        SetExtension({});
    }

protected:
    /// False when the script has no such hook, or it failed.
    bool CallHook(const char* name) {
        bool called = false;
        Engine::Log::Guard([&] {
            if (const LuaFunction hook = Extension() ? Extension().Get(name).ToFunction() : LuaFunction()) {
                hook(this->shared_from_this());
                // Set after the hook returns, so a hook that throws leaves it false.
                called = true;
            }
        });
        return called;
    }

    void OnConstructed() override {
        Base::OnConstructed();
        CallHook("OnConstructed");
    }

private:
    bool m_isDisposing = false;
};

class ScriptedWindow final : public Scripted<Window> {
public:
    using Scripted::Scripted;

protected:
    // These three replace the Window versions and ignore the result, so a missing hook means that
    // nothing runs.
    void OnInit() override { CallHook("OnInit"); }
    void OnShown() override { CallHook("OnShown"); }
    void OnHide() override { CallHook("OnHide"); }
    // The built-in animation runs when the hook is missing or throws. `void()` gives both branches
    // the same type.
    void DoShowAnimation() override { CallHook("DoShowAnimation") ? void() : Window::DoShowAnimation(); }
    void DoHideAnimation() override { CallHook("DoHideAnimation") ? void() : Window::DoHideAnimation(); }
};

std::shared_ptr<Component> NewScripted(const std::string& url, LuaTable table) {
    const auto item = Package::GetItemByUrl(url);
    // The maker is a script, and may have removed the package meanwhile.
    if (!item) throw LuaException(fmt::format("The item {} is gone", url));
    const Engine::Value& base = item->Description()["extends"];
    if (base == "label") return std::make_shared<Scripted<Label>>(std::move(table));
    if (base == "button") return std::make_shared<Scripted<Button>>(std::move(table));
    if (base == "progressBar") return std::make_shared<Scripted<ProgressBar>>(std::move(table));
    if (base == "slider") return std::make_shared<Scripted<Slider>>(std::move(table));
    if (base == "comboBox") return std::make_shared<Scripted<ComboBox>>(std::move(table));
    // Tested after the named bases, so an item that extends "button" and also has a "list" entry
    // becomes a button.
    if (item->Description().Find("list")) throw LuaException(fmt::format("The list {} cannot be extended", url));
    return std::make_shared<Scripted<Component>>(std::move(table));
}

void Register(const std::string& url, const LuaFunction& makeTable) {
    // An empty function removes the extension by storing a null maker.
    if (!makeTable) return ObjectFactory::SetExtension(url, nullptr);
    ObjectFactory::SetExtension(url, [url, makeTable] {
        const LuaValues results = makeTable();
        // No result gives no widget; results after the first are ignored.
        return results.empty() ? nullptr : NewScripted(url, results.front().ToTable());
    });
}

template <class Base, class T = Scripted<Base>>
ScopeBinder ScriptedClass(Binder& lua, std::string_view name) {
    return lua.Class<T, Base>(name).Variable("extension", [](T& self) { return self.Extension(); });
}

}  // namespace

void RegisterExtensions(Binder& lua) {
    lua.Library("Extensions").Function("Register", &Register);

    ScriptedClass<Component>(lua, "ScriptedComponent").New(Construct<Scripted<Component>, LuaTable>);
    ScriptedClass<Label>(lua, "ScriptedLabel");
    ScriptedClass<Button>(lua, "ScriptedButton");
    ScriptedClass<ProgressBar>(lua, "ScriptedProgressBar");
    ScriptedClass<Slider>(lua, "ScriptedSlider");
    ScriptedClass<ComboBox>(lua, "ScriptedComboBox");
    ScriptedClass<Window, ScriptedWindow>(lua, "ScriptedWindow").New(Construct<ScriptedWindow, LuaTable>);
}

const Wrap kExtensions("Gui", "Extensions", &RegisterExtensions);

}  // namespace GuiWraps
