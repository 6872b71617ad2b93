#include "client/resources/update/ErrorHelper.h"

#include <fmt/format.h>

namespace Hzn::Framework::ErrorHelper {

const std::map<int, ErrorCode>& dicHttpErrorCode() {
    using enum ErrorCode;
    static const std::map<int, ErrorCode> codes = {
        {400, Http_400_Error}, {404, Http_404_Error}, {408, Http_408_Error}, {410, Http_410_Error},
        {411, Http_411_Error}, {500, Http_500_Error}, {501, Http_501_Error}, {502, Http_502_Error},
        {503, Http_503_Error}, {504, Http_504_Error}, {505, Http_505_Error},
    };
    return codes;
}

ErrorCode FromHttpStatus(int status) {
    const auto found = dicHttpErrorCode().find(status);
    return found == dicHttpErrorCode().end() ? ErrorCode::Http_other_Error : found->second;
}

std::string AddErrorString(ErrorCode errorStatus) {
    return errorStatus == ErrorCode::None ? std::string() : fmt::format("({})", static_cast<int>(errorStatus));
}

}  // namespace Hzn::Framework::ErrorHelper
