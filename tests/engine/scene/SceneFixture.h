/*
 * Gives scene tests a base that steps the scene at a fixed rate, captures the log and gathers a
 * text trace, and a component that writes its hooks to that trace. The trace is static, so that
 * code without a fixture at hand can append to it.
 */
#pragma once

#include <functional>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "tests/support/common/LogCapture.h"

namespace Engine {

class SceneTest : public testing::Test {
protected:
    ~SceneTest() override {
        // The scene goes first: hooks that run during its teardown could still write to trace,
        // which must be empty for the next test.
        Scene::Reset();
        trace.clear();
    }

    static void Frames(int count) {
        for (int i = 0; i < count; ++i) Scene::Step(1.0 / 30);
    }

    /// What was traced since the last call.
    static std::string Trace() { return std::exchange(trace, {}); }

    Testing::LogCapture log;

public:
    static inline std::string trace;
};

/// Traces its hooks as "name.hook ", and runs what a test hangs on them.
class Probe : public ScriptComponent {
public:
    using Actions = std::map<std::string, std::function<void(Probe&)>>;

    explicit Probe(Actions actions = {}) : m_actions(std::move(actions)) {}

private:
    void Note(const std::string& hook) {
        SceneTest::trace += Name() + "." + hook + " ";
        // Asking first matters: operator[] would insert an empty function, and calling that
        // throws.
        if (m_actions.contains(hook)) m_actions[hook](*this);
    }

    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override { Note("update"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }

    Actions m_actions;
};

}  // namespace Engine
