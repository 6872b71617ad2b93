/*
 * Keeps the newest log lines in memory and renders them as HTML list items. Level and scope filter
 * only when the list is read, so a changed setting also applies to lines already stored. The
 * handlers that take a ConsoleContext parse the query and pass the result to the overloads that
 * change the state. Output calls IsScopeEnabled with the lock already held, which is why the mutex
 * has to be recursive.
 */
#include "client/platform/console/Console.h"

#include <algorithm>

#include "engine/base/Text.h"

namespace GameFramework {

namespace Text = Engine::Text;

namespace {

std::string EscapeHtml(std::string_view text) {
    // The ampersand must go first. Otherwise "<" would become "&lt;" and then "&amp;lt;".
    std::string escaped = Text::Replace(text, "&", "&amp;");
    for (const auto& [raw, entity] : {std::pair{"<", "&lt;"}, {">", "&gt;"}, {"\"", "&quot;"}, {"'", "&#39;"}}) {
        escaped = Text::Replace(escaped, raw, entity);
    }
    return escaped;
}

std::string PrefixOf(LogLevel level) {
    // One pair for each LogLevel, in the order of the enumeration, which serves as the index.
    constexpr std::pair<const char*, const char*> kLooks[] = {
        {"danger", "flash"}, {"danger", "remove-sign"}, {"warning", "exclamation-sign"}, {"info", "info-sign"}};
    const auto [colour, icon] = kLooks[static_cast<size_t>(level)];
    // Ends with an open bracket, which Output closes after the scope.
    return fmt::format(
        "<li class='list-group-item list-group-item-{}'>"
        "<span class='glyphicon glyphicon-{}' aria-hidden='true'></span> [",
        colour, icon);
}

}  // namespace

void Console::Write(const std::string& scope, const std::string& message, LogLevel level) {
    // Testing for an instance first keeps a mere log call from creating the console.
    if (HasInstance() && Instance().running) Instance().Log(scope, message, level);
}

void Console::Log(std::string scope, std::string message, LogLevel level) {
    const std::scoped_lock lock(m_mutex);
    logs.push_back({std::move(scope), std::move(message), level});
    // The 101st line pushes out the oldest, so at most 100 remain.
    if (logs.size() > MAXLOGCOUNT) logs.pop_front();
}

void Console::SetLogScope(const std::string& scope, bool enabled) {
    // As unsigned char, the bytes of non-ASCII UTF-8 text are 0x80 and up. As a signed char they
    // would be negative and count as control characters.
    const bool isControl = std::ranges::any_of(scope, [](unsigned char c) { return c < ' ' || c == 0x7F; });
    if (scope.size() > kMaxScopeLength || isControl) throw std::invalid_argument("that is no scope's name");

    const std::scoped_lock lock(m_mutex);
    if (enabled) {
        // Showing a scope erases its entry and so frees a place under the limit.
        ignoreScopes.erase(scope);
    } else if (ignoreScopes.contains(scope) || ignoreScopes.size() < kMaxHiddenScopes) {
        ignoreScopes[scope] = true;
    } else {
        throw std::invalid_argument(fmt::format("at most {} scopes can be hidden", kMaxHiddenScopes));
    }
}

bool Console::IsScopeEnabled(const std::string& scope) const {
    const std::scoped_lock lock(m_mutex);
    const auto found = ignoreScopes.find(scope);
    return found == ignoreScopes.end() || !found->second;
}

void Console::SetLogLevel(LogLevel level) {
    const std::scoped_lock lock(m_mutex);
    logLevel = level;
}

void Console::Output(ConsoleContext& context) const {
    const std::scoped_lock lock(m_mutex);
    std::string items;
    for (const LogPack& entry : logs) {
        // Levels grow from EXCEPTION, 0, to VERBOSE, 3. With the level at WARNING, 2, verbose
        // lines are left out.
        if (entry.Level > logLevel || !IsScopeEnabled(entry.Scope)) continue;
        items += PrefixOf(entry.Level) + EscapeHtml(entry.Scope) + "] " + EscapeHtml(entry.Message) + "</li>";
    }
    ResponseExtension::WriteString(context.Response, std::move(items));
}

void Console::SetLogScope(ConsoleContext& context) {
    if (context.Request.query.empty()) return;
    // Only the first pair counts, with the scope as its name: "Net=false" hides the scope "Net".
    const auto& [scope, value] = context.Request.query.front();
    const std::string shown = Text::ToLower(Text::Trim(value));
    if (shown != "true" && shown != "false") throw std::invalid_argument("a scope is either true or false");
    SetLogScope(scope, shown == "true");
}

void Console::SetLogLevel(ConsoleContext& context) {
    const auto& query = context.Request.query;
    // The parameter's name is ignored and only its value is read, so any name followed by "=1"
    // leaves errors and exceptions shown.
    const auto level = query.empty() ? std::nullopt : Text::Parse<int>(query.front().second);
    if (!level) throw std::invalid_argument("the level must be a number");
    SetLogLevel(static_cast<LogLevel>(*level));
}

}  // namespace GameFramework
