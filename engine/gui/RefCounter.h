#pragma once

#include "engine/base/Object.h"

namespace Engine::Gui {

class IRefCounter {
public:
    virtual ~IRefCounter() = default;

    virtual int refCount() const = 0;
    virtual void AddRef() = 0;
    virtual void SubRef(bool force = false) = 0;
};

/// Counts the widgets that use a package or an item, so that a collector can unload what has lain unused.
/// The count says nothing about memory, which shared pointers own.
class RefCounter : public Object, public IRefCounter {
public:
    RefCounter();

    int refCount() const override { return m_RefCount; }
    void AddRef() override;
    /// With `force` the count goes straight to zero.
    void SubRef(bool force = false) override;

    /// The engine time at which the count last reached zero, or at which this was made.
    float zeroTm;

protected:
    virtual void OnZeroRef() {}

private:
    int m_RefCount = 0;
};

}  // namespace Engine::Gui
