#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "client/platform/orbitkit/Json.h"

namespace GameFramework {
class SocketClientPC;
}

namespace GameFramework::Agent {

enum class EXIT_CODE { STAY_OPEN, CLOSE_GAME };

/// The conversation with the publisher's desktop launcher: the login it passes on the command line, the local channel
/// it then talks over, and the requests the client sends it. `SDKAgent` holds the one link and answers for it under
/// the names the rest of the client knows. docs/platform.md lists the messages. Main thread only, except for
/// `AddMessage`.
class LauncherLink {
public:
    using Text = const std::string&;

    static constexpr float HEART_TICK_SEC = 5;

    LauncherLink();
    ~LauncherLink();

    /// Reads the "key=value" words, and with an account among them enters launcher mode and connects.
    void InitCommandLineArgs();
    void SocketConnect();
    std::string GetParam(Text key) const;
    /// 0 when it is absent or no number.
    int GetParamInt(Text key) const;
    void AddLoginParam(Text key, Text value) { m_loginParam[key] = value; }

    /// From any thread.
    void AddMessage(std::string text);
    void PumpMessages();
    void DispatchMessage(Text text);

    OrbitkitV4::Json GetCsMessage(int msgId) const;
    void SendMessage(const OrbitkitV4::Json& message);
    /// Sends a JSON object's text with the launcher's ids set in it.
    void SendMessage(Text text);
    void SendHeartTick();

    void ReLoginConnect();
    void PayQlr();
    void ReStartGame(bool needupdate);
    void CoustomerService();
    void IntegraMall();
    void QlrReward();
    void OpenNewWindow(Text url);
    void ZebMsgNotify(Text notifyId, Text title, Text txt, Text iconUrl, Text btnTxt, int priority, bool actShow);
    void PayGoodsQlr(const OrbitkitV4::Json& payData);
    void CustomWindowSize(std::int64_t width, std::int64_t height);
    void ExitGame(EXIT_CODE code);
    /// Asks for a fresh login code; `CheckWaitLogin` is false until it has come.
    void ReconnectToken();
    void DeviceInformation();

    const std::string& GetAccount() const { return m_account; }
    bool CheckWaitLogin() const { return m_checkLoginCode; }
    /// Whether the launcher has said who the player is.
    bool HasLauncherLogin() const { return m_hasLauncherLogin; }
    /// A secret, never to be logged.
    const std::string& GetPcLoginCode() const { return m_pcLoginCode; }
    std::string GetLanguageType() const;

    /// False the first time, when the player is asked instead.
    bool OnQuitRequested();

    std::string ServerIp;
    int ServerPort = 0;
    std::string QlrClientId;
    bool NeedQuit = false;

private:
    OrbitkitV4::Json LauncherIdentity() const;
    void OnLogin(const OrbitkitV4::Json& message);
    void OnToken(const OrbitkitV4::Json& message);
    void SaveParams(const OrbitkitV4::Json& message);
    void OnNotifyExitBtnClick();

    std::map<std::string, std::string> m_loginParam;
    std::string m_pcLoginCode;
    std::string m_account;
    bool m_checkLoginCode = false;
    bool m_hasLauncherLogin = false;
    std::mutex m_queueMutex;
    std::deque<std::string> m_messageQueue;
    /// Last, so that its thread ends before the queue does.
    std::unique_ptr<SocketClientPC> m_socket;
};

}  // namespace GameFramework::Agent
