#pragma once

#include <string>
#include <vector>

namespace StandIns {

/// Android's edit-box plug-in, behind the native bridge. While its box has the focus it lets the window's own keys
/// through, so a player at a desktop can type. Main thread only; it must outlive the application.
class KeyboardPlugin {
public:
    /// Until `Native::Reset`.
    void Define();

    // What a player does on the phone's keyboard.
    static void Type(const std::string& wholeText);
    static void Dismiss();

    /// "init", "destroy" and the JSON of every command, oldest first.
    const std::vector<std::string>& Journal() const { return m_journal; }

private:
    std::vector<std::string> m_journal;
};

}  // namespace StandIns
