#include "engine/script/Catalogue.h"

#include "engine/script/LuaState.h"
#include "engine/script/runtime/ClassRegistry.h"
#include "engine/script/runtime/Interpreter.h"

namespace Engine::Script {

namespace {

BoundSignature Describe(const ClassRegistry& classes, const Signature& signature) {
    BoundSignature described;
    for (const TypeDescriptor* result : signature.results) {
        described.results.push_back(classes.NameOf(*result));
    }
    for (const TypeDescriptor* parameter : signature.parameters) {
        (parameter->kind == TypeKind::Output ? described.results : described.parameters)
            .push_back(classes.NameOf(*parameter));
    }
    return described;
}

}  // namespace

std::vector<BoundTable> Catalogue(const LuaState& state) {
    const ClassRegistry& classes = state.Core().Classes();
    std::vector<BoundTable> tables;
    for (const Scope* scope : classes.Registered()) {
        tables.push_back({scope->path, scope->kind, scope->base ? scope->base->path : ""});
        // Every class table is given its instances' "__tostring" as it registers.
        if (scope->kind == BoundTable::Kind::Class) {
            tables.back().members.push_back(
                {"__tostring", BoundMember::Kind::Function, false, false, {{{scope->path}, {"string"}}}});
        }
        for (const Member& member : scope->members) {
            // Asked again here, since a base that registered after its subclass was not yet known to be one when the
            // subclass bound its functions.
            const bool isStatic =
                member.kind == BoundMember::Kind::Function && member.name != "New" && !member.overloads.empty()
                    ? !scope->TakesInstance(*member.overloads.front().signature)
                    : member.isStatic;
            BoundMember described{std::string(member.name), member.kind, isStatic, member.setter.invoke != nullptr};
            for (const Callable& overload : member.overloads) {
                described.signatures.push_back(Describe(classes, *overload.signature));
            }
            // A name that is registered again replaces the earlier one.
            std::erase_if(tables.back().members,
                          [&](const BoundMember& earlier) { return earlier.name == member.name; });
            tables.back().members.push_back(std::move(described));
        }
    }
    return tables;
}

}  // namespace Engine::Script
