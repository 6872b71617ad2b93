#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace Hzn::Framework {

/// The number shown after a failure message. Support staff know these numbers, shared ones included.
enum class ErrorCode : std::int32_t {
    None = 0,
    Http_400_Error = 1001,
    Http_404_Error = 1001,
    Http_408_Error = 1002,
    Http_410_Error = 1003,
    Http_411_Error = 1004,
    Http_500_Error = 1021,
    Http_501_Error = 1021,
    Http_502_Error = 1021,
    Http_503_Error = 1021,
    Http_504_Error = 1021,
    Http_505_Error = 1021,
    Http_other_Error = 1100,
    NetSocketError = 1101,
};

namespace ErrorHelper {

/// The HTTP statuses that have a code of their own.
const std::map<int, ErrorCode>& dicHttpErrorCode();

/// The status's own code, or `Http_other_Error`.
ErrorCode FromHttpStatus(int status);

/// The number in parentheses; nothing for `None`.
std::string AddErrorString(ErrorCode errorStatus);

}  // namespace ErrorHelper
}  // namespace Hzn::Framework
