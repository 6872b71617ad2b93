/*
 * Picks a picture through the real GTK file dialog and follows it from the file to the screen. A
 * two-coloured picture is written to the game's data folder, the test answers the dialog as a
 * player would, and the texture comes back through the callback given to SDKAgent. The picture is
 * then stretched over the whole GUI root, so that two pixels read from the screen tell whether it
 * arrived whole and the right way up. All of it runs through InAChild, on a private display.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "client/platform/sdk/SDKAgent.h"
#include "engine/base/File.h"
#include "engine/base/TemporaryFolder.h"
#include "engine/graphics/ImageTexture.h"
#include "engine/gui/widgets/Loader.h"
#include "engine/gui/widgets/Root.h"
#include "engine/system/Desktop.h"
#include "engine/system/Device.h"
#include "engine/system/Image.h"
#include "engine/system/Screen.h"
#include "tests/support/common/Folders.h"
#include "tests/support/common/PrivateDisplay.h"
#include "tests/support/journey/Journey.h"

namespace GameFramework {
namespace {

using namespace Engine;
using namespace Testing;

/// A sunset of two colours, taller than wide: orange land under a blue sky.
Image Sunset() {
    // Rows count from the bottom: 0 to 39 are the land and 40 to 63 the sky. The pixels start
    // empty and are appended row by row, four bytes each, 48 * 64 * 4 = 12288 in all.
    Image image{48, 64, {}};
    for (int y = 0; y < image.height; ++y) {
        const Image::Pixel pixel = y < 40 ? Image::Pixel{240, 140, 60, 255} : Image::Pixel{40, 60, 120, 255};
        for (int x = 0; x < image.width; ++x) image.pixels.insert(image.pixels.end(), pixel.begin(), pixel.end());
    }
    return image;
}

// Finds a visible file chooser among the toplevel windows of this process, or gives null. The list
// is the caller's to free, but the windows in it are not, so the pointer found stays good only
// while the dialog lives.
GtkFileChooser* OpenDialog() {
    GList* windows = gtk_window_list_toplevels();
    GtkFileChooser* found = nullptr;
    for (GList* window = windows; window; window = window->next) {
        if (GTK_IS_FILE_CHOOSER(window->data) && gtk_widget_get_visible(GTK_WIDGET(window->data)))
            found = GTK_FILE_CHOOSER(window->data);
    }
    g_list_free(windows);
    return found;
}

/// The whole display, the game's window and the dialog over it, as the player sees it.
void SaveDisplay(const std::string& name) {
    GdkWindow* root = gdk_get_default_root_window();
    // Gives a new reference, or null on failure; hence the check here and the unref at the end.
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(root, 0, 0, gdk_window_get_width(root), gdk_window_get_height(root));
    ASSERT_TRUE(shot);
    const std::string path = (BuildFolder() / "pictures" / (name + ".png")).string();
    std::filesystem::create_directories(BuildFolder() / "pictures");
    EXPECT_TRUE(gdk_pixbuf_save(shot, path.c_str(), "png", nullptr, nullptr));
    g_object_unref(shot);
}

void PickInTheDesktopsDialog() {
    Driver::GameOptions options = SampleGame();
    options.profile = DeviceProfile::Windows;
    options.application.window.offscreen = false;
    // A window is the player's own and keeps the player's data; this one must not read another run's or leave its own.
    const TemporaryFolder data;
    options.application.dataFolder = data.Path();
    Driver::Game game(options);
    game.LogIn();
    // The driver answers for the dialog; here the desktop's own asks.
    Desktop::SetFileDialog(nullptr);
    const std::string picture = Device::DataFolder() + "/sunset.png";
    File::Write(picture, Sunset().EncodePng());

    // The callback below writes to these two by reference, so it must have run before this
    // function returns.
    std::shared_ptr<ImageTexture> picked;
    bool loaded = false;
    Agent::SDKAgent::Instance().SetOpenTexture([&](std::shared_ptr<ImageTexture> texture, bool wasLoaded) {
        picked = std::move(texture);
        loaded = wasLoaded;
    });
    GtkFileChooser* dialog = nullptr;
    // A picked texture ends the wait as well, so a dialog that is passed over fails at the next
    // check and not by running out of time.
    game.WaitFor("the dialog", [&] { return (dialog = OpenDialog()) != nullptr || picked; });
    ASSERT_TRUE(dialog) << "the dialog answered without showing";
    game.GetPilot().Frames(10);
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(dialog)), "Open file");
    SaveDisplay("desktop-dialog");
    gtk_file_chooser_set_filename(dialog, picture.c_str());
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    game.WaitFor("the picked picture", [&] { return picked != nullptr; });
    ASSERT_TRUE(loaded);
    EXPECT_EQ(Vector2Int(picked->Width(), picked->Height()), Vector2Int(48, 64));

    const auto loader = std::make_shared<Gui::Loader>();
    loader->SetSize(Gui::Root::Instance().Size());
    loader->SetFill(Gui::FillType::Stretch);
    loader->SetPicture(std::make_shared<Gui::Picture>(picked));
    Gui::Root::Instance().AddChild(loader);
    game.GetPilot().Frames(3);
    SavePicture(game, "desktop-picked");
    const Image shown = Screen::ReadPixels();
    // Stretched over the screen, a quarter of the height falls on row 16 of 64, in the land, and
    // nine tenths on row 57, in the sky. A picture shown upside down would swap the two colours.
    EXPECT_EQ(shown.At(shown.width / 2, shown.height / 4), (Image::Pixel{240, 140, 60, 255}));
    EXPECT_EQ(shown.At(shown.width / 2, shown.height * 9 / 10), (Image::Pixel{40, 60, 120, 255}));
}

// The display is a local here, so it stands until InAChild has returned.
TEST(DesktopPickerTest, OnTheDesktopThePictureComesFromItsOwnDialogAndShows) {
    const PrivateDisplay display;
    ASSERT_TRUE(display.Ready());
    InAChild(&PickInTheDesktopsDialog);
}

}  // namespace
}  // namespace GameFramework
