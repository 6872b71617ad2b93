#include "engine/script/runtime/Interpreter.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>

#include <sanitizer/asan_interface.h>

#include "engine/script/LuaException.h"
#include "engine/script/LuaFileUtils.h"
#include "engine/script/runtime/ClassRegistry.h"
#include "engine/script/runtime/ScriptTarget.h"

namespace Engine::Script {

namespace {

/// Adds the traceback to an error, once: it may cross the border several times on its way out.
int AddTraceback(lua_State* lua) {
    if (!lua_isstring(lua, 1)) {
        if (!luaL_callmeta(lua, 1, "__tostring") || !lua_isstring(lua, -1)) {
            lua_pushfstring(lua, "(error object is a %s value)", luaL_typename(lua, 1));
        }
    }
    const char* message = lua_tostring(lua, -1);
    if (std::string_view(message).find(kTracebackStart) == std::string_view::npos) {
        luaL_traceback(lua, lua, message, 1);
    }
    return 1;
}

}  // namespace

/// Lua's memory. Most of a state is small blocks (strings, tables, closures), which come from free lists by size, cut
/// from slabs of the process heap that go back together when the state closes; larger blocks are the heap's own. A
/// login builds a state of some hundreds of kilobytes in many thousands of blocks, and the heap's own bookkeeping of
/// each, freeing and then sorting them again for the next state, was a good part of what it cost.
class StateMemory {
public:
    StateMemory() = default;
    StateMemory(const StateMemory&) = delete;
    StateMemory& operator=(const StateMemory&) = delete;
    ~StateMemory() {
        for (void* slab : m_slabs) {
            ASAN_UNPOISON_MEMORY_REGION(slab, kSlab);
            std::free(slab);
        }
    }

    /// The allocation function of the state: Lua gives each block's size back when it frees or resizes it.
    static void* Allocate(void* memory, void* block, size_t oldSize, size_t size) {
        return static_cast<StateMemory*>(memory)->Resize(block, block ? oldSize : 0, size);
    }

private:
    static constexpr size_t kGrain = 16;
    static constexpr size_t kLargest = 512;
    static constexpr size_t kSlab = 64 * 1024;

    struct FreeBlock {
        FreeBlock* next;
    };

    static size_t ClassOf(size_t size) { return (size + kGrain - 1) / kGrain; }

    void* Resize(void* block, size_t oldSize, size_t size) {
        const bool wasSmall = block && oldSize <= kLargest;
        if (size == 0) {
            if (wasSmall) {
                Release(block, oldSize);
            } else {
                std::free(block);
            }
            return nullptr;
        }
        if (!block) {
            return size <= kLargest ? Take(size) : std::malloc(size);
        }
        if (!wasSmall && size > kLargest) {
            return std::realloc(block, size);
        }
        if (wasSmall && size <= kLargest && ClassOf(size) == ClassOf(oldSize)) {
            ASAN_UNPOISON_MEMORY_REGION(block, size);
            return block;
        }
        void* moved = size <= kLargest ? Take(size) : std::malloc(size);
        if (!moved) {
            return nullptr;
        }
        std::memcpy(moved, block, std::min(oldSize, size));
        Resize(block, oldSize, 0);
        return moved;
    }

    // Under the address sanitiser a free or not yet used block is poisoned, as the heap's own would be.
    void* Take(size_t size) {
        FreeBlock*& head = m_free[ClassOf(size)];
        if (head) {
            FreeBlock* block = head;
            ASAN_UNPOISON_MEMORY_REGION(block, sizeof(FreeBlock));
            head = block->next;
            ASAN_UNPOISON_MEMORY_REGION(block, size);
            return block;
        }
        const size_t rounded = ClassOf(size) * kGrain;
        if (static_cast<size_t>(m_end - m_next) < rounded) {
            auto* slab = static_cast<std::byte*>(std::malloc(kSlab));
            if (!slab) {
                return nullptr;
            }
            ASAN_POISON_MEMORY_REGION(slab, kSlab);
            m_slabs.push_back(slab);
            m_next = slab;
            m_end = slab + kSlab;
        }
        ASAN_UNPOISON_MEMORY_REGION(m_next, size);
        return std::exchange(m_next, m_next + rounded);
    }

    void Release(void* block, size_t size) {
        FreeBlock*& head = m_free[ClassOf(size)];
        ASAN_UNPOISON_MEMORY_REGION(block, sizeof(FreeBlock));
        head = new (block) FreeBlock{head};
        ASAN_POISON_MEMORY_REGION(block, ClassOf(size) * kGrain);
    }

    FreeBlock* m_free[kLargest / kGrain + 1] = {};
    std::vector<void*> m_slabs;
    std::byte* m_next = nullptr;
    std::byte* m_end = nullptr;
};

namespace {

/// A build of the interpreter that needs its own allocator refuses any other.
lua_State* NewState(StateMemory& memory) {
    lua_State* lua = lua_newstate(StateMemory::Allocate, &memory);
    return lua ? lua : luaL_newstate();
}

void SetFixed(lua_State* lua, Fixed entry) {
    lua_rawseti(lua, LUA_REGISTRYINDEX, static_cast<int>(entry));
}

void PushWeakValuedTable(lua_State* lua) {
    lua_newtable(lua);
    lua_newtable(lua);
    lua_pushliteral(lua, "v");
    lua_setfield(lua, -2, "__mode");
    lua_setmetatable(lua, -2);
}

}  // namespace

std::shared_ptr<Interpreter> Interpreter::Create(std::shared_ptr<LuaFileUtils> loader) {
    std::shared_ptr<Interpreter> interpreter(new Interpreter(std::move(loader)));
    interpreter->m_self = interpreter;
    return interpreter;
}

Interpreter::Interpreter(std::shared_ptr<LuaFileUtils> loader)
    : m_memory(std::make_unique<StateMemory>()),
      m_lua(NewState(*m_memory)),
      m_loader(std::move(loader)),
      m_classes(std::make_unique<ClassRegistry>()),
      m_targets(std::make_unique<ScriptTargetRegistry>()) {
    if (!m_lua) {
        throw LuaException("not enough memory for a Lua state");
    }
    lua_pushlightuserdata(m_lua, this);
    SetFixed(m_lua, Fixed::Interpreter);
    lua_pushcfunction(m_lua, AddTraceback);
    SetFixed(m_lua, Fixed::ErrorHandler);
    for (const Fixed table : {Fixed::Objects, Fixed::Integers, Fixed::WeakValues}) {
        PushWeakValuedTable(m_lua);
        SetFixed(m_lua, table);
    }
}

Interpreter::~Interpreter() = default;

Interpreter& Interpreter::Of(lua_State* lua) {
    PushFixed(lua, Fixed::Interpreter);
    auto* interpreter = static_cast<Interpreter*>(lua_touserdata(lua, -1));
    lua_pop(lua, 1);
    return *interpreter;
}

void Interpreter::Close() {
    m_open = false;
    m_lifetime.End();
    m_loader->Dispose();
    if (m_callDepth == 0) {
        Free();
    }
}

void Interpreter::Free() {
    const std::shared_ptr<Interpreter> self = std::move(m_self);
    m_classes->RememberSizes(m_lua);
    lua_close(std::exchange(m_lua, nullptr));
    m_memory.reset();
    m_droppedObjects.clear();
    m_classes.reset();
    m_targets.reset();
    m_loader.reset();
}

void Interpreter::ReleaseLater(int key) {
    if (m_open) {
        m_releasedKeys.push_back(key);
    }
}

void Interpreter::DropLater(std::shared_ptr<void> object) {
    m_droppedObjects.push_back(std::move(object));
}

void Interpreter::Collect() {
    // The destructors may call into Lua, which may drop more.
    std::exchange(m_droppedObjects, {}).clear();
    for (const int key : m_releasedKeys) {
        luaL_unref(m_lua, LUA_REGISTRYINDEX, key);
    }
    if (!m_releasedKeys.empty()) {
        m_targets->Sweep();
    }
    m_releasedKeys.clear();
}

}  // namespace Engine::Script
