#pragma once

#include <string>
#include <string_view>

/// Takes logged failures apart for their reports.
namespace GameFramework::ExceptionText {

/// All empty for text of another form.
struct Parts {
    std::string name;
    std::string reason;
    /// Stack lines that were found in the text, each after a newline.
    std::string frames;
};

/// "NameException: reason".
Parts OfException(std::string_view text);
/// "Unhandled Exception: Some.Name: reason at frame at frame", perhaps with a script's traceback.
Parts OfUnhandled(std::string_view text);

/// Drops blank lines, constructors and the frames of the standard library and the crash reporter, and shortens paths.
std::string CleanStack(std::string_view stackTrace);

}  // namespace GameFramework::ExceptionText
