#include "engine/system/Desktop.h"

#include <cstdlib>
#include <string_view>

#include <gtk/gtk.h>

#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/system/Device.h"

namespace Engine::Desktop {
namespace {

std::function<Paths(const FileQuestion&)> g_dialog;

/// Whether there is a desktop to show dialogs on. GTK is started once, on the main thread, and never sets the
/// process's locale, which would change how numbers are written and read.
bool HasDesktop() {
    static const bool ready = [] {
        gtk_disable_setlocale();
        if (gtk_init_check(nullptr, nullptr)) return true;
        Log::Warning("There is no desktop to show file dialogs on, so none is shown");
        return false;
    }();
    return ready;
}

/// "png" as "*.[pP][nN][gG]", since the patterns heed case.
std::string PatternOf(std::string_view extension) {
    std::string pattern = "*.";
    for (const char c : extension) {
        const bool isLetter = g_ascii_isalpha(c);
        pattern += isLetter ? fmt::format("[{}{}]", g_ascii_tolower(c), g_ascii_toupper(c)) : std::string(1, c);
    }
    return pattern;
}

/// One open dialog, from its showing to the frame after its answer.
struct OpenDialog {
    GtkFileChooserNative* chooser = nullptr;
    std::function<void(const Paths&)> onChosen;
    bool answered = false;
    Paths paths{};
};

void OnResponse(GtkNativeDialog* dialog, gint response, gpointer data) {
    auto& open = *static_cast<OpenDialog*>(data);
    open.answered = true;
    if (response != GTK_RESPONSE_ACCEPT) return;
    GSList* names = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
    for (GSList* name = names; name; name = name->next) open.paths.emplace_back(static_cast<const char*>(name->data));
    g_slist_free_full(names, g_free);
}

/// Lets the desktop's events reach the dialog once a frame, until it has answered; the answer then comes on the frame
/// after, away from the desktop's own callbacks.
void Tend(std::shared_ptr<OpenDialog> open) {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    if (!open->answered) return MainThread::Post([open] { Tend(open); });
    g_signal_handlers_disconnect_by_data(open->chooser, open.get());
    g_object_unref(open->chooser);
    open->onChosen(open->paths);
}

bool ShowDialog(const FileQuestion& question, std::function<void(const Paths&)>& onChosen) {
    if (Device::IsMobile() || !HasDesktop()) return false;
    auto open = std::make_shared<OpenDialog>();
    open->chooser =
        gtk_file_chooser_native_new(question.title.c_str(), nullptr, GTK_FILE_CHOOSER_ACTION_OPEN, "_Open", "_Cancel");
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(open->chooser);
    gtk_file_chooser_set_select_multiple(chooser, question.multiple);
    gtk_file_chooser_set_local_only(chooser, TRUE);
    if (!question.folder.empty()) gtk_file_chooser_set_current_folder(chooser, question.folder.c_str());
    if (!question.extensions.empty()) {
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, question.filterName.c_str());
        for (const std::string& extension : question.extensions)
            gtk_file_filter_add_pattern(filter, PatternOf(extension).c_str());
        gtk_file_chooser_add_filter(chooser, filter);  // Which takes the filter over.
    }
    g_signal_connect(open->chooser, "response", G_CALLBACK(&OnResponse), open.get());
    open->onChosen = std::move(onChosen);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(open->chooser));
    MainThread::Post([open] { Tend(open); });
    return true;
}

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
    if (g_dialog) {
        return MainThread::Post([question, onChosen = std::move(onChosen)] { onChosen(g_dialog(question)); });
    }
    if (ShowDialog(question, onChosen)) return;
    MainThread::Post([onChosen = std::move(onChosen)] { onChosen({}); });
}

void SetFileDialog(std::function<Paths(const FileQuestion&)> dialog) {
    g_dialog = std::move(dialog);
}

}  // namespace Engine::Desktop
