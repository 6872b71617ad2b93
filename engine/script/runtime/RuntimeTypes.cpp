/*
 * Gives a Lua state its 64-bit integers, its delegates and the `Runtime` helper functions.
 * `OpenRuntimeTypes` wraps the state in one `Binder`, binds the value types and the library, then
 * adds the two classes between `BeginModule` and `EndModule`. The integer operators work on plain
 * `int64_t` values, computed as unsigned where a result may overflow. The delegate operators first
 * turn both operands into delegates through `Operand`, and leave the work on the lists to
 * `LuaDelegate`.
 */
#include <cmath>

#include "engine/base/Log.h"
#include "engine/script/Binder.h"
#include "engine/script/LuaState.h"
#include "engine/script/runtime/Libraries.h"

namespace Engine::Script {

namespace {

/// Sums and products wrap round.
int64_t Wrap(uint64_t bits) {
    return static_cast<int64_t>(bits);
}

void RequireDivisor(int64_t divisor) {
    if (divisor == 0) {
        throw LuaException("attempt to divide a 64-bit integer by zero");
    }
}

/// Towards zero.
int64_t Divide(int64_t a, int64_t b) {
    RequireDivisor(b);
    // The lowest integer divided by -1 is the one quotient that doesn't fit, and it traps on some
    // processors. Negating as unsigned wraps instead: -2^63 gives -2^63 again, and 7 gives -7.
    return b == -1 ? Wrap(-static_cast<uint64_t>(a)) : a / b;
}

int64_t Remainder(int64_t a, int64_t b) {
    RequireDivisor(b);
    // Nothing is ever left over from -1, and `%` would overflow along with the quotient for the
    // lowest integer.
    return b == -1 ? 0 : a % b;
}

int64_t ToInt64(const LuaValue& value) {
    // Numbers lose their fraction first, so 2.9 becomes 2 and -2.9 becomes -2.
    return value.IsNumber() ? LuaValue(std::trunc(value.ToNumber())).ToInt64() : value.ToInt64();
}

void BindInteger64(Binder& lua) {
    lua.Class<int64_t>("Int64")
        .Function("New", ToInt64)
        .Function("ToNumber", [](int64_t a) { return static_cast<double>(a); })
        .Function("Equals", [](int64_t a, int64_t b) { return a == b; })
        .Function("__add", [](uint64_t a, uint64_t b) { return Wrap(a + b); })
        .Function("__sub", [](uint64_t a, uint64_t b) { return Wrap(a - b); })
        .Function("__mul", [](uint64_t a, uint64_t b) { return Wrap(a * b); })
        .Function("__div", Divide)
        .Function("__mod", Remainder)
        .Function("__unm", [](uint64_t a) { return Wrap(-a); })
        .Function("__lt", [](int64_t a, int64_t b) { return a < b; })
        .Function("__le", [](int64_t a, int64_t b) { return a <= b; })
        .Function("__concat", [](const std::string& a, const std::string& b) { return a + b; })
        .Function("__tostring", [](int64_t a) { return std::to_string(a); });
}

/// One side of `+` or `-`: a delegate, nil, or a function to be of the other side's type.
LuaDelegate::Pointer Operand(const LuaValue& value, const LuaValue& other) {
    const auto delegate = value.ToObject().AsShared<LuaDelegate>();
    const auto* model = other.ToObject().As<LuaDelegate>();
    // Nil passes as a null pointer.
    if (delegate || value.IsNil()) {
        return delegate;
    }
    // A bare function has no signature of its own and borrows the other operand's. A function
    // beside nil has nothing to borrow from, so it throws.
    if (!model || !value.ToFunction()) {
        throw LuaException("a delegate combines only with a delegate or a function");
    }
    return LuaDelegate::Create(model->Type(), value.ToFunction());
}

void BindDelegate(Binder& lua) {
    lua.Class<LuaDelegate>("Delegate")
        .Function("__add", [](LuaValue a, LuaValue b) { return LuaDelegate::Combine(Operand(a, b), Operand(b, a)); })
        .Function("__sub", [](LuaValue a, LuaValue b) { return LuaDelegate::Remove(Operand(a, b), Operand(b, a)); })
        .Function("__eq", [](const LuaDelegate& a, const LuaDelegate& b) { return a == b; });
}

bool IsNull(const LuaValue& value) {
    // A destroyed object still has its userdata, which Lua doesn't hold equal to nil, so scripts
    // need this test to catch both.
    return value.IsNil() || (value.Is<ObjectReference>() && value.ToObject().IsDestroyed());
}

}  // namespace

void OpenRuntimeTypes(LuaState& state) {
    Binder lua(state);
    BindValueTypes(lua);
    lua.Library("Runtime")
        .Function("toint64", ToInt64)
        .Function("isint64", [](const LuaValue& value) { return value.Is<int64_t>(); })
        .Function("int64ToString", [](int64_t integer) { return std::to_string(integer); })
        .Function("IsNull", IsNull)
        .Function("LogWarning", [](std::string_view text) { Log::Warning(text); })
        .Function("LogError", [](std::string_view text) { Log::Error(text); });
    lua.BeginModule("Runtime");
    BindInteger64(lua);
    BindDelegate(lua);
    lua.EndModule();
}

}  // namespace Engine::Script
