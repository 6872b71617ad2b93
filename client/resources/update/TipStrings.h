#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/base/Text.h"

namespace Hzn::Framework {

/// The texts that the client shows before and outside the scripts. Each is looked up anew, in the current language,
/// under the checksum of its source wording.
class TipStrings {
public:
    virtual ~TipStrings() = default;

    static const TipStrings& Instance();

    /// The wording of a game server's state code.
    std::string ServerStateText(int status) const;

    /// One of these texts with its fields filled in. One whose fields don't fit the values, as a translation may have
    /// them, is shown as it stands, with a warning: the player must still see the message and its buttons to get on.
    template <class... Values>
    static std::string Fill(const std::string& pattern, const Values&... values) {
        return FillList(pattern, std::vector<std::string>{Engine::Text::From(values)...});
    }
    static std::string FillList(const std::string& pattern, std::span<const std::string> values);

    /// {0} size so far, {1} size in all, {2} speed.
    virtual std::string strDownloading() const { return Text(0xC8B68FE0); }
    virtual std::string strCheckRes() const { return Text(0xB5C4AC23); }
    virtual std::string strComplete() const { return Text(0xABCFE619); }
    virtual std::string strClearSpaceAndRestart() const { return Text(0x8FC77550); }
    virtual std::string strOk() const { return Text(0x34ACCA3F); }
    virtual std::string strCancle() const { return Text(0xCB6AA471); }
    virtual std::string strRetry() const { return Text(0x6E203184); }
    virtual std::string strQuit() const { return Text(0x7E949755); }
    /// {0} the new application version.
    virtual std::string strDownloadNewVersion() const { return Text(0x5222AAE1); }
    /// {0} the new application version.
    virtual std::string strDownloadNew() const { return Text(0x1611BCDA); }
    virtual std::string strNetTypeTip() const { return Text(0xA719A368); }
    /// {0} resource version, {1} size, {2} network.
    virtual std::string strNetWarning() const { return Text(0xD9D127E5); }
    virtual std::string str4G() const { return Text(0x07D04228); }
    virtual std::string strWifi() const { return Text(0xD0D26C61); }
    virtual std::string strErrorUpdateFailedTitle() const { return Text(0xDD12EF6D); }
    virtual std::string strErrorRepairFailedTitle() const { return Text(0x3867401C); }
    virtual std::string strErrorGetAppVersion() const { return Text(0x943B3D5D); }
    virtual std::string strErrorGetAppVersionEmpty() const { return Text(0xACF8E0DA); }
    virtual std::string strErrorGetAppVersionState() const { return Text(0x77D6C94F); }
    virtual std::string strErrorUpdateResourcesVersion() const { return Text(0xFCC50079); }
    virtual std::string strErrorCheckAndRepair() const { return Text(0x3AE9486E); }
    virtual std::string strNoEnoughSpace() const { return Text(0x3CAFE168); }
    virtual std::string strAppVerError() const { return Text(0xAC00A8DB); }
    virtual std::string strServerState_1000() const { return Text(0x08BFC2C7); }
    virtual std::string strServerState_1() const { return Text(0x81230611); }
    /// Shares its text with state 1.
    virtual std::string strServerState_2() const { return Text(0x81230611); }
    virtual std::string strServerState_3() const { return Text(0xDF35C461); }
    virtual std::string strServerState_4() const { return Text(0x7950FBBA); }
    virtual std::string strServerState_5() const { return Text(0xC0D82AC1); }
    virtual std::string strServerState_6() const { return Text(0xBA9047CC); }
    virtual std::string strServerState_7() const { return Text(0x56F5E147); }
    virtual std::string strServerState_8() const { return Text(0xB58D4257); }
    virtual std::string strServerState_9() const { return Text(0x6E6C93E2); }
    virtual std::string strServerState_10() const { return Text(0x3CF27935); }
    virtual std::string strServerState_100() const { return Text(0x82C1DD70); }
    virtual std::string strServerState_default() const { return Text(0x72D8B175); }
    virtual std::string strOnlineAbnormal() const { return Text(0xCF5F4AE4); }
    virtual std::string strOnlineBreak() const { return Text(0xED826BCF); }
    virtual std::string strAccountLogOut() const { return Text(0x8A600AC9); }
    virtual std::string strSystemMaintain() const { return Text(0x07008186); }
    virtual std::string strServerNoResponse() const { return Text(0x7623F572); }
    virtual std::string strCleanTip() const { return Text(0x10BDDC2B); }
    virtual std::string strWarmPrompt() const { return Text(0x9C6E0CAB); }
    virtual std::string strReconnectFailure() const { return Text(0x9FEE0393); }
    virtual std::string strReturnLogin() const { return Text(0xDCE5B733); }
    virtual std::string strConnectFailureReturnLogin() const { return Text(0x526E7056); }
    virtual std::string strServerMaintainTip() const { return Text(0x6F44A16D); }
    virtual std::string strTimestampIllegalityTip() const { return Text(0x7ED1ECDD); }
    virtual std::string strHardwareCompatibility() const { return Text(0x83064A5F); }
    virtual std::string strRestart() const { return Text(0xEF7916E4); }
    virtual std::string strServerBusy() const { return Text(0x1418EEF7); }
    virtual std::string strRegisteredLimit() const { return Text(0xE504D230); }
    virtual std::string strClosureTip() const { return Text(0xA1EB668D); }
    virtual std::string strClosureEndTip() const { return Text(0xEF8067CA); }
    virtual std::string strDownlineTip() const { return Text(0x02E17143); }
    virtual std::string strAccountLoginOutTip() const { return Text(0xD7055FAF); }
    virtual std::string strAccountInitErrorTip() const { return Text(0xEEE0AFD2); }
    /// {0} number of files.
    virtual std::string strResourceRepairTip() const { return Text(0x046914E0); }
    virtual std::string strShareSuccessTip() const { return Text(0xF3697B61); }
    /// Shares its text with success.
    virtual std::string strShareFailureTip() const { return Text(0xF3697B61); }
    virtual std::string strReasonHateSpeech() const { return Text(0x2D4F4156); }
    virtual std::string strReasonHarassing() const { return Text(0x5A1E98B6); }
    virtual std::string strReasonIllegalAction() const { return Text(0x7200CC7B); }
    virtual std::string strReasonMaliciousRefund() const { return Text(0xD61C7813); }
    virtual std::string strReasonNegotiatedBan() const { return Text(0x3028F342); }
    /// {0} reason, {1} until when.
    virtual std::string strBanContent() const { return Text(0xAB263321); }
    /// {0} until when.
    virtual std::string strLoginLimitedCD() const { return Text(0x1CFD9D8E); }
    virtual std::string strPcWindowTitle() const { return Text(0x7AE81F60); }

private:
    static std::string Text(std::uint32_t id);
};

/// The set of texts in use.
class UpdateErrorStrings_CN final : public TipStrings {};

}  // namespace Hzn::Framework
