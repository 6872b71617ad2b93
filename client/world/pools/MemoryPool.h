#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace GameFramework {

/// How often a pool was asked, and how often it had something to give.
struct PoolStatistics {
    float sumReqTimes = 0;
    float catchReqTimes = 0;

    void Count(bool hit) {
        ++sumReqTimes;
        if (hit) ++catchReqTimes;
    }
    float HitRate() const { return sumReqTimes > 0 ? catchReqTimes / sumReqTimes : 0; }
};

class IMemoryPoolInterface {
public:
    virtual ~IMemoryPoolInterface() = default;
    /// Once, when the pool makes the object.
    virtual void Init() {}
    /// Each time it comes back.
    virtual void Reset() = 0;
};

/// A stack of spare objects of one class, which grows by whole fills. Whoever takes an object owns it until they
/// return it, and may simply drop it instead.
class MemoryPool {
public:
    explicit MemoryPool(int size) : FILL_SIZE(size) {}

    template <class T>
    void Fill() {
        for (int made = 0; made < FILL_SIZE; ++made) m_stack.emplace_back(std::make_unique<T>())->Init();
    }

    template <class T>
    std::unique_ptr<T> GetItem() {
        m_statistics.Count(!m_stack.empty());
        if (m_stack.empty()) Fill<T>();
        std::unique_ptr<T> item(static_cast<T*>(m_stack.back().release()));
        m_stack.pop_back();
        return item;
    }

    void RecoverItem(std::unique_ptr<IMemoryPoolInterface> item) {
        if (!item) return;
        item->Reset();
        m_stack.push_back(std::move(item));
    }

    /// Drops what exceeds one fill.
    void Shrink() {
        if (BufferSize() > FILL_SIZE) m_stack.resize(FILL_SIZE);
    }
    void Clear() { m_stack.clear(); }

    int BufferSize() const { return static_cast<int>(m_stack.size()); }
    float HitRate() const { return m_statistics.HitRate(); }

    const int FILL_SIZE;

private:
    std::vector<std::unique_ptr<IMemoryPoolInterface>> m_stack;
    PoolStatistics m_statistics;
};

/// An object that is bound to new data each time its pool hands it out.
template <class S>
class PoolItem {
public:
    virtual ~PoolItem() = default;
    virtual void AfterIntoObjectPool() = 0;
    virtual void SetData(S data) = 0;
};

/// An unbounded stack of `PoolItem<S>`. They are shared so that late answers can watch them.
template <class T, class S>
class WorldDataObjPool {
public:
    WorldDataObjPool(std::string poolName, int capcity) : name(std::move(poolName)) { m_pool.reserve(capcity); }

    std::shared_ptr<T> GetItem(S serverData) {
        m_statistics.Count(!m_pool.empty());
        if (m_pool.empty()) m_pool.push_back(std::make_shared<T>());
        std::shared_ptr<T> item = std::move(m_pool.back());
        m_pool.pop_back();
        item->SetData(std::move(serverData));
        return item;
    }

    void RecoverItem(std::shared_ptr<T> item) {
        if (!item) return;
        item->AfterIntoObjectPool();
        m_pool.push_back(std::move(item));
    }

    void ClearPool() { m_pool.clear(); }

    int BufferSize() const { return static_cast<int>(m_pool.size()); }
    float HitRate() const { return m_statistics.HitRate(); }

    const std::string name;

private:
    std::vector<std::shared_ptr<T>> m_pool;
    PoolStatistics m_statistics;
};

}  // namespace GameFramework
