#include <fcntl.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/base/File.h"
#include "engine/base/MainThread.h"
#include "engine/base/TemporaryFolder.h"
#include "engine/system/Desktop.h"
#include "engine/system/Device.h"

extern char** environ;

namespace Engine::Desktop {
namespace {

/// An X display of the test's own, so that a dialog shows nowhere but there.
class PrivateDisplay {
public:
    PrivateDisplay() {
        int numbers[2];
        if (pipe2(numbers, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, numbers[1], 3);
        const char* arguments[] = {"Xvfb",    "-displayfd", "3",          "-nolisten", "tcp",
                                   "-screen", "0",          "800x600x24", nullptr};
        const bool started =
            posix_spawnp(&m_server, "Xvfb", &actions, nullptr, const_cast<char**>(arguments), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(numbers[1]);
        char number[16] = {};
        const ssize_t length = started ? read(numbers[0], number, sizeof number - 1) : -1;
        close(numbers[0]);
        if (length <= 0) return;
        setenv("DISPLAY", fmt::format(":{}", std::stoi(number)).c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        m_ready = true;
    }
    ~PrivateDisplay() {
        if (m_server <= 0) return;
        kill(m_server, SIGTERM);
        waitpid(m_server, nullptr, 0);
    }
    bool Ready() const { return m_ready; }

private:
    pid_t m_server = 0;
    bool m_ready = false;
};

/// The dialog that the desktop shows for a question of this title, once it shows.
GtkFileChooser* FindDialog(std::string_view title) {
    GList* windows = gtk_window_list_toplevels();
    GtkFileChooser* found = nullptr;
    for (GList* window = windows; window; window = window->next) {
        const char* shown = gtk_window_get_title(GTK_WINDOW(window->data));
        if (GTK_IS_FILE_CHOOSER(window->data) && shown && shown == title) found = GTK_FILE_CHOOSER(window->data);
    }
    g_list_free(windows);
    return found;
}

template <class Condition>
bool RunFramesUntil(Condition condition) {
    for (int frame = 0; frame < 500; ++frame) {
        MainThread::RunPosted();
        if (condition()) return true;
        usleep(10'000);
    }
    return false;
}

/// GTK keeps caches for the life of the process, which the leak check would report; a child that ends at once
/// keeps them out of it.
template <class Test>
void InAChild(Test test) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        test();
        std::fflush(stdout);
        _exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's failures are above";
}

void AskTheDesktop() {
    const TemporaryFolder folder;
    File::Write(folder / "a.PNG", "a");
    const FileQuestion question{"Open a picture", folder.Path().string(), "Image Files", {"jpg", "png"}};

    const auto ask = [&](int response, const char* choice) {
        std::optional<Paths> chosen;
        OpenFiles(question, [&](const Paths& paths) { chosen = paths; });
        GtkFileChooser* dialog = nullptr;
        EXPECT_TRUE(RunFramesUntil([&] { return (dialog = FindDialog(question.title)) != nullptr; }));
        if (!dialog) return Paths{"no dialog"};
        EXPECT_FALSE(chosen);
        gchar* shownFolder = gtk_file_chooser_get_current_folder(dialog);
        EXPECT_STREQ(shownFolder, question.folder.c_str());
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
    const PrivateDisplay display;
    ASSERT_TRUE(display.Ready());
    // The dialog remembers its own settings, and this display has no session to keep them in.
    setenv("GSETTINGS_BACKEND", "memory", 1);
    InAChild(&AskTheDesktop);
}

}  // namespace
}  // namespace Engine::Desktop
