#pragma once

#include <string>
#include <vector>

namespace Engine::Script {

class LuaState;

/// One way to call a function, in the names that scripts know. An instance function's object is its first parameter.
struct BoundSignature {
    std::vector<std::string> parameters;
    std::vector<std::string> results;
};

struct BoundMember {
    enum class Kind { Function, Variable, Constant };

    std::string name;
    Kind kind;
    bool isStatic;
    bool isWritable;
    /// A function's overloads in the order they are tried; for a variable or constant, its getter.
    std::vector<BoundSignature> signatures;
};

/// A table that the binder made or added to.
struct BoundTable {
    enum class Kind { Module, Library, Class, Enumeration };

    /// Dotted, from the globals.
    std::string path;
    Kind kind;
    /// The path of the base class; empty without one.
    std::string base;
    std::vector<BoundMember> members;
};

/// Everything bound in a state, in the order of registration: for writing a reference, or trying every function.
std::vector<BoundTable> Catalogue(const LuaState& state);

}  // namespace Engine::Script
