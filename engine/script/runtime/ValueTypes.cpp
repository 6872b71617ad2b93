/*
 * Gives Lua the vectors, the colour, the quaternion and the matrix as classes with operators,
 * functions and fields. `BindLinear` registers what vectors and colours share, `BindVector` adds
 * what the vectors share, and each type then chains its own members onto the `ScopeBinder` that
 * comes back. Most functions take their operands by value and return a new result, so an operator
 * leaves its operands alone; the setters of the matrix take a reference because they must change
 * it.
 */
#include <fmt/format.h>

#include "engine/script/Binder.h"
#include "engine/script/runtime/Libraries.h"

namespace Engine::Script {

namespace {

template <class T>
std::string ToText(T value) {
    return LuaValue(value).ToText();
}

/// Lua asks only when both sides share the metamethod, so they are of one type.
template <class T>
bool Equal(T a, T b) {
    // For glm's types this compares each component exactly, without a tolerance. A quaternion and
    // its negation are therefore unequal, though they describe the same rotation.
    return a == b;
}

/// What vectors and colours have in common.
template <class T>
ScopeBinder BindLinear(Binder& lua, std::string_view name) {
    // Lua passes the operands of `__mul` in the order they are written, so `2 * v` needs a form of
    // its own beside `v * 2`. Division has only the form with the number on the right.
    return lua.Class<T>(name)
        .Function("Clone", [](T a) { return a; })
        .Function("Lerp", [](T a, T b, float t) { return Math::Lerp(a, b, t); })
        .Function("__add", [](T a, T b) { return a + b; })
        .Function("__sub", [](T a, T b) { return a - b; })
        .Function(
            "__mul", [](T a, float k) { return a * k; }, [](float k, T a) { return a * k; },
            [](T a, T b) { return a * b; })
        .Function("__div", [](T a, float k) { return a / k; })
        .Function("__eq", Equal<T>)
        .Function("__tostring", ToText<T>);
}

template <class T>
ScopeBinder BindVector(Binder& lua, std::string_view name) {
    // At or below this length `normalized` gives the zero vector, since dividing by a length of 0
    // would fill the result with NaN. For example, (3, 4) has magnitude 5 and sqrMagnitude 25 and
    // gives (0.6, 0.8), while (0, 0) stays (0, 0).
    constexpr float kShortest = 1e-5f;
    return BindLinear<T>(lua, name)
        .Function("Dot", [](T a, T b) { return glm::dot(a, b); })
        .Function("Distance", [](T a, T b) { return glm::distance(a, b); })
        .Function("__unm", [](T a) { return -a; })
        .Variable("x", &T::x)
        .Variable("y", &T::y)
        .Variable("magnitude", [](T a) { return glm::length(a); })
        .Variable("sqrMagnitude", [](T a) { return glm::dot(a, a); })
        .Variable("normalized", [](T a) { return glm::length(a) > kShortest ? glm::normalize(a) : T(0); })
        .Variable("zero", [] { return T(0); })
        .Variable("one", [] { return T(1); });
}

void BindVectors(Binder& lua) {
    BindVector<Vector2>(lua, "Vector2").Function("New", [](float x, float y) { return Vector2(x, y); });

    // `BindVector` registers only x and y, which all three sizes have, so z is added here, and z
    // and w for `Vector4`.
    BindVector<Vector3>(lua, "Vector3")
        .Function("New", [](float x, float y, float z) { return Vector3(x, y, z); })
        .Function("Cross", [](Vector3 a, Vector3 b) { return glm::cross(a, b); })
        .Function("Angle", Overload<const Vector3&, const Vector3&>(Math::Angle))
        .Function("MoveTowards", Overload<const Vector3&, const Vector3&, float>(Math::MoveTowards))
        .Variable("z", &Vector3::z)
        .Variable("right", &Math::kRight)
        .Variable("up", &Math::kUp)
        .Variable("forward", &Math::kForward);

    BindVector<Vector4>(lua, "Vector4")
        .Function("New", [](float x, float y, float z, float w) { return Vector4(x, y, z, w); })
        .Variable("z", &Vector4::z)
        .Variable("w", &Vector4::w);
}

void BindColor(Binder& lua) {
    // Built on `BindLinear` rather than `BindVector`, so a colour has arithmetic but no length,
    // dot product or x and y. Alpha may be left out and is then 1.
    BindLinear<Color>(lua, "Color")
        .Function("New",
                  [](float r, float g, float b, std::optional<float> a) { return Color(r, g, b, a.value_or(1)); })
        .Function("FromHtml", Color::FromHtml)
        .Function("ToHtml", &Color::ToHtml)
        .Variable("r", &Color::r)
        .Variable("g", &Color::g)
        .Variable("b", &Color::b)
        .Variable("a", &Color::a)
        .Variable("white", Color::White)
        .Variable("black", Color::Black)
        .Variable("clear", Color::Clear);
}

void BindQuaternion(Binder& lua) {
    // Scripts give x, y, z, w, but the constructor takes w first, hence the changed order; a
    // missing w is 1, so `New(0, 0, 0)` is the identity. In a product of two quaternions the right
    // one turns first.
    lua.Class<Quaternion>("Quaternion")
        .Function("New",
                  [](float x, float y, float z, std::optional<float> w) { return Quaternion(w.value_or(1), x, y, z); })
        .Function("Clone", [](Quaternion a) { return a; })
        .Function("Euler", Overload<float, float, float>(Math::FromEuler), Overload<const Vector3&>(Math::FromEuler))
        .Function("AngleAxis", Math::AngleAxis)
        .Function("LookRotation",
                  [](Vector3 forward, std::optional<Vector3> up) {
                      return Math::LookRotation(forward, up.value_or(Math::kUp));
                  })
        .Function("Slerp", Math::Slerp)
        .Function("Angle", Overload<const Quaternion&, const Quaternion&>(Math::Angle))
        .Function("Inverse", [](Quaternion a) { return glm::inverse(a); })
        .Function(
            "__mul", [](Quaternion a, Quaternion b) { return a * b; }, [](Quaternion a, Vector3 v) { return a * v; })
        .Function("__eq", Equal<Quaternion>)
        .Function("__tostring", ToText<Quaternion>)
        .Variable("x", &Quaternion::x)
        .Variable("y", &Quaternion::y)
        .Variable("z", &Quaternion::z)
        .Variable("w", &Quaternion::w)
        .Variable("eulerAngles", Math::ToEuler)
        .Variable("identity", [] { return Quaternion(); });
}

// Rows and columns count from 0. glm stores a matrix column by column, so row 0, column 3 is
// `matrix[3][0]`. It returns a reference so that `Set` and `NewMatrix` can assign through the same
// range check.
float& Element(Matrix4& matrix, int row, int column) {
    // `length()` is the number of columns, 4, and serves for the rows as well because the matrix
    // is square.
    if (row < 0 || row >= matrix.length() || column < 0 || column >= matrix.length()) {
        throw LuaException(fmt::format("a matrix has no element ({}, {})", row, column));
    }
    return matrix[column][row];
}

/// The identity, with as many elements replaced, row by row, as are given.
Matrix4 NewMatrix(Rest elements) {
    Matrix4 matrix(1);
    int index = 0;
    for (const LuaValue& element : elements.values) {
        // The sixth value has index 5 and lands in row 1, column 1 (5 / 4 and 5 % 4). A
        // seventeenth would fall in row 4, which `Element` refuses with an exception.
        Element(matrix, index / matrix.length(), index % matrix.length()) = static_cast<float>(element.ToNumber());
        ++index;
    }
    return matrix;
}

std::string MatrixText(const Matrix4& matrix) {
    // Indexing a glm matrix gives a column; after the transpose it gives a row, so the text lists
    // the elements in the order that `NewMatrix` takes them.
    const Matrix4 rows = glm::transpose(matrix);
    return fmt::format("({}, {}, {}, {})", ToText(rows[0]), ToText(rows[1]), ToText(rows[2]), ToText(rows[3]));
}

void BindMatrix(Binder& lua) {
    // Kept in a variable because the loop below goes on adding members to the same class.
    ScopeBinder matrix = lua.Class<Matrix4>("Matrix4");
    matrix.Function("New", NewMatrix)
        .Function("Clone", [](Matrix4 a) { return a; })
        .Function("Compose", Math::Compose)
        .Function("Get", Element)
        .Function("Set", [](Matrix4& a, int row, int column, float value) { Element(a, row, column) = value; })
        .Function("TransformPoint", Math::ProjectPoint)
        .Function("TransformVector", Math::TransformVector)
        .Function(
            "__mul", [](Matrix4 a, Matrix4 b) { return a * b; }, [](Matrix4 a, Vector4 v) { return a * v; })
        .Function("__eq", Equal<Matrix4>)
        .Function("__tostring", MatrixText)
        .Variable("inverse", [](Matrix4 a) { return glm::inverse(a); })
        .Variable("transpose", [](Matrix4 a) { return glm::transpose(a); })
        .Variable("identity", [] { return Matrix4(1); });
    for (int row = 0; row < Matrix4::length(); ++row) {
        for (int column = 0; column < Matrix4::length(); ++column) {
            // Row and column are captured by value, since the functions are called after the loop
            // has ended. `m03` reads and writes `a[3][0]`; no range check is needed, as the loop
            // gives only 0 to 3.
            matrix.Variable(
                fmt::format("m{}{}", row, column), [=](Matrix4& a) { return a[column][row]; },
                [=](Matrix4& a, float value) { a[column][row] = value; });
        }
    }
}

}  // namespace

void BindValueTypes(Binder& lua) {
    BindVectors(lua);
    BindColor(lua);
    BindQuaternion(lua);
    BindMatrix(lua);
}

}  // namespace Engine::Script
