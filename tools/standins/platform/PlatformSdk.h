#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace StandIns {

struct SdkCall {
    std::string name;    ///< "module/function"
    std::string params;  ///< JSON, or empty.
};

/// The Java side of the platform SDK, behind the native bridge. It has one player, a guest until upgraded, who agrees
/// to everything. Main thread only; it must outlive the application.
class PlatformSdk {
public:
    /// Defines the SDK's class, and the store's intent, until `Native::Reset`.
    void Define();

    /// The next answer to "module/function" has this result text in place of the usual one. Several queue up.
    void AnswerNextWith(const std::string& name, std::string result);
    void FailNext(const std::string& name, int code = -1);
    /// Sends an answer that nobody asked for, or any text at all.
    void Send(const std::string& module, const std::string& function, const std::string& result) const;
    void SendRaw(std::string text) const;

    /// Every call but the queries, oldest first. No call carries a secret.
    const std::vector<SdkCall>& Journal() const { return m_journal; }
    /// The parameters of each call of that name.
    std::vector<std::string> CallsOf(std::string_view name) const;
    /// Of the last login, in Base64.
    const std::string& Ticket() const { return m_ticket; }

    std::string account = "player one";
    int riskLevel = 0;
    /// What the text queries answer, by function or, for "getValue", by key.
    std::map<std::string, std::string> values = {{"vt_game_id", "397"},
                                                 {"opid", "2225"},
                                                 {"opgameid", "3001"},
                                                 {"getLanguage", "en"},
                                                 {"getCountry", "SG"},
                                                 {"getVantoId", "stand-in-vanto"},
                                                 {"getNewDeviceId", "stand-in-device"},
                                                 {"getPackageName", "org.marchland.sample"},
                                                 {"getAppName", "Marchland"}};

private:
    void Invoke(const std::string& module, const std::string& function, const std::string& params);
    /// The "data" of the usual answer; discarded for a function that doesn't answer.
    nlohmann::json Serve(const std::string& name);

    std::string m_hostObject;
    std::string m_hostMethod;
    std::multimap<std::string, std::string> m_scripted;
    std::vector<SdkCall> m_journal;
    std::string m_ticket;
    bool m_isLoggedIn = false;
    bool m_isGuest = true;
};

}  // namespace StandIns
