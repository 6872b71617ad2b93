/*
 * Holds the return key kinds and the message names exchanged with the native edit box's plug-in,
 * in both directions. The texts are a contract: one changed here alone no longer matches the other
 * side.
 */
#pragma once

namespace ZEB::KeyBoard {

enum class ReturnKeyType { Default, Next, Done, Search };

/// The "msg" of the native edit box's messages.
namespace ConstParameter {

// To the plug-in.
inline constexpr const char* CREATE = "CREATE_EDIT";
inline constexpr const char* REMOVE = "REMOVE_EDIT";
inline constexpr const char* SET_TEXT = "SET_TEXT";
inline constexpr const char* SET_RECT = "SET_RECT";
inline constexpr const char* SET_FOCUS = "SET_FOCUS";
inline constexpr const char* SET_TEXT_COLOR = "SET_TEXT_COLOR";
inline constexpr const char* SET_VISIBLE = "SET_VISIBLE";
inline constexpr const char* ANDROID_KEY_DOWN = "ANDROID_KEY_DOWN";

// From it.
inline constexpr const char* ON_FOCUS = "ON_FOCUS";
// These are plain `const char*`, so an incoming name must be compared by its characters; `==`
// between two pointers compares addresses.
inline constexpr const char* ON_UNFOCUS = "ON_UNFOCUS";
inline constexpr const char* TEXT_CHANGE = "TEXT_CHANGE";
inline constexpr const char* TEXT_END_EDIT = "TEXT_END_EDIT";
inline constexpr const char* RETURN_PRESSED = "RETURN_PRESSED";
inline constexpr const char* READY = "READY";

}  // namespace ConstParameter
}  // namespace ZEB::KeyBoard
