#pragma once

namespace Hzn::Framework::Managers {

/// The one read that an owner waits for, by the id that `ResourceLoader` gave it. A read may answer inside the call
/// that asks for it, before the id is known, so an answer while it is being asked for is the one wanted.
///
/// A read that fails answers with 0 in place of its id, so the id alone can't tell that failure from the failure of
/// the read it replaced. A callback that keeps the ticket of its own read can: it passes on only while `Holds` it.
///
///     const int ticket = m_request.Begin();
///     const auto arrive = [this, ticket](Handle<SceneObject> instance, int reqID) {
///         if (!m_request.Holds(ticket)) return Destroy(instance);
///         Loaded(instance, reqID);
///     };
///     m_request.Asked(ResourceLoader::ReadSimpleRes<SceneObject>(nullptr, path, {this, arrive}));
///     ...
///     void Show::Loaded(Handle<SceneObject> instance, int reqID) { if (!m_request.Answers(reqID)) ... }
class PendingRead {
public:
    /// Waits for a new read from now on; gives its ticket.
    int Begin() {
        m_id = kAsking;
        return ++m_ticket;
    }
    /// The id the read was given, unless it has answered already; 0 for a refused read.
    void Asked(int id) {
        if (m_id == kAsking) m_id = id;
    }
    void End() { m_id = 0; }

    bool IsWaiting() const { return m_id != 0; }
    /// Whether an answer of this id, or one with none, is the one waited for now.
    bool Answers(int reqID) const { return m_id == kAsking || reqID == 0 || reqID == m_id; }
    /// Whether the read that `Begin` gave this ticket is still the one waited for.
    bool Holds(int ticket) const { return IsWaiting() && ticket == m_ticket; }

private:
    static constexpr int kAsking = -1;
    int m_id = 0;
    int m_ticket = 0;
};

}  // namespace Hzn::Framework::Managers
