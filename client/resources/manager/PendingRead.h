#pragma once

namespace Hzn::Framework::Managers {

/// The one read that an owner waits for, by the id that `ResourceLoader` gave it. A read may answer inside the call
/// that asks for it, before the id is known, so an answer while it is being asked for is the one wanted.
///
///     m_request.Begin();
///     m_request.Asked(ResourceLoader::ReadSimpleRes<SceneObject>(nullptr, path, {this, &Show::Loaded}));
///     ...
///     void Show::Loaded(Handle<SceneObject> instance, int reqID) { if (!m_request.Answers(reqID)) ... }
class PendingRead {
public:
    void Begin() { m_id = kAsking; }
    /// The id the read was given, unless it has answered already; 0 for a refused read.
    void Asked(int id) {
        if (m_id == kAsking) m_id = id;
    }
    void End() { m_id = 0; }

    bool IsWaiting() const { return m_id != 0; }
    /// Whether an answer of this id, or one with none, is the one waited for now.
    bool Answers(int reqID) const { return m_id == kAsking || reqID == 0 || reqID == m_id; }

private:
    static constexpr int kAsking = -1;
    int m_id = 0;
};

}  // namespace Hzn::Framework::Managers
