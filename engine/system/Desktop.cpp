#include "engine/system/Desktop.h"

#include <cstdlib>
#include <string_view>

#include "engine/base/MainThread.h"

namespace Engine::Desktop {
namespace {

std::function<Paths(const FileQuestion&)> g_dialog;

}  // namespace

std::string Region() {
    for (const char* variable : {"LC_ALL", "LC_ADDRESS", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        std::string_view locale = value;  // "en_GB.UTF-8@euro"
        locale = locale.substr(0, locale.find_first_of(".@"));
        const size_t mark = locale.find('_');
        return mark == std::string_view::npos ? "" : std::string(locale.substr(mark + 1));
    }
    return {};
}

void OpenFiles(const FileQuestion& question, std::function<void(const Paths&)> onChosen) {
    MainThread::Post([question, onChosen = std::move(onChosen)] { onChosen(g_dialog ? g_dialog(question) : Paths()); });
}

void SetFileDialog(std::function<Paths(const FileQuestion&)> dialog) {
    g_dialog = std::move(dialog);
}

}  // namespace Engine::Desktop
