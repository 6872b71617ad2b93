#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include "engine/base/File.h"
#include "engine/base/MainThread.h"
#include "engine/base/TemporaryFolder.h"
#include "engine/system/Desktop.h"
#include "engine/system/Device.h"
#include "tests/support/common/PrivateDisplay.h"

namespace Engine::Desktop {
namespace {

/// The dialog that the desktop shows for a question of this title, once it shows.
GtkFileChooser* FindDialog(std::string_view title) {
    // The list is the caller's to free, but the windows in it are not.
    GList* windows = gtk_window_list_toplevels();
    GtkFileChooser* found = nullptr;
    for (GList* window = windows; window; window = window->next) {
        const char* shown = gtk_window_get_title(GTK_WINDOW(window->data));
        // A window may have no title, so null is ruled out before the comparison.
        if (GTK_IS_FILE_CHOOSER(window->data) && shown && shown == title) found = GTK_FILE_CHOOSER(window->data);
    }
    g_list_free(windows);
    return found;
}

// Runs the posted work before each look at the condition, since answers arrive that way. Gives up
// after 3000 rounds of 10 ms, about 30 seconds, and returns false.
template <class Condition>
bool RunFramesUntil(Condition condition) {
    for (int frame = 0; frame < 3000; ++frame) {
        MainThread::RunPosted();
        if (condition()) return true;
        usleep(10'000);
    }
    return false;
}

void AskTheDesktop() {
    const TemporaryFolder folder;
    File::Write(folder / "a.PNG", "a");
    const FileQuestion question{"Open a picture", folder.Path().string(), "Image Files", {"jpg", "png"}};

    // Asks once and returns the answer. The optional keeps "not answered yet" apart from "answered
    // with no files", and the made-up paths "no dialog" and "no answer" make each failure show in
    // the comparison.
    const auto ask = [&](int response, const char* choice) {
        std::optional<Paths> chosen;
        OpenFiles(question, [&](const Paths& paths) { chosen = paths; });
        GtkFileChooser* dialog = nullptr;
        EXPECT_TRUE(RunFramesUntil([&] { return (dialog = FindDialog(question.title)) != nullptr; }));
        if (!dialog) return Paths{"no dialog"};
        EXPECT_FALSE(chosen);
        gchar* shownFolder = gtk_file_chooser_get_current_folder(dialog);
        EXPECT_STREQ(shownFolder, question.folder.c_str());
        // GTK hands over a copy of the folder's name, which the caller frees.
        g_free(shownFolder);
        EXPECT_STREQ(gtk_file_filter_get_name(gtk_file_chooser_get_filter(dialog)), "Image Files");
        EXPECT_FALSE(gtk_file_chooser_get_select_multiple(dialog));
        if (choice) gtk_file_chooser_set_filename(dialog, (folder / choice).c_str());
        gtk_dialog_response(GTK_DIALOG(dialog), response);
        EXPECT_TRUE(RunFramesUntil([&] { return chosen.has_value(); }));
        return chosen.value_or(Paths{"no answer"});
    };
    Device::SetProfile(DeviceProfile::Windows);
    EXPECT_EQ(ask(GTK_RESPONSE_ACCEPT, "a.PNG"), Paths{(folder / "a.PNG").string()});
    // A file is selected here too, so the empty answer comes from cancelling and not from a lack
    // of choice.
    EXPECT_EQ(ask(GTK_RESPONSE_CANCEL, "a.PNG"), Paths{});

    // A phone has no such dialog, and a test's own stands in for the desktop's.
    Device::SetProfile(DeviceProfile::Android);
    std::optional<Paths> chosen;
    OpenFiles(question, [&](const Paths& paths) { chosen = paths; });
    EXPECT_TRUE(RunFramesUntil([&] { return chosen.has_value(); }));
    EXPECT_EQ(chosen, Paths{});
    SetFileDialog([](const FileQuestion& asked) { return Paths{asked.filterName}; });
    OpenFiles(question, [&](const Paths& paths) { chosen = paths; });
    MainThread::RunPosted();
    EXPECT_EQ(chosen, Paths{"Image Files"});
    SetFileDialog(nullptr);
    Device::Reset();
}

TEST(DesktopTest, TheDesktopsDialogAsksAndAnswersOnALaterFrame) {
    const Testing::PrivateDisplay display;
    ASSERT_TRUE(display.Ready());
    Testing::InAChild(&AskTheDesktop);
}

}  // namespace
}  // namespace Engine::Desktop
