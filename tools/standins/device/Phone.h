#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace StandIns {

/// A phone's side of the native bridge: its facts, window, permissions, album, gallery and camera. A test sets what the
/// phone and its owner will answer, and reads what was done to it. It must outlive the application; main thread only.
class Phone {
public:
    /// Defines what the device's profile has: everything on Android, after `InstalledPackage::Define`; the pickers on
    /// iOS; nothing elsewhere.
    void Define();

    int notchHeight = 0;
    bool hasStoragePermission = false;
    /// What the owner says when asked for it.
    bool grantsStoragePermission = true;
    /// "Granted", "Denied" or "ShouldAsk".
    std::string pickerPermission = "Granted";
    bool cancelsPicker = false;
    /// What the owner picks or photographs; by default a made-up picture.
    std::filesystem::path picture;

    int cutoutMode = 0;
    int restarts = 0;
    /// The files announced to the album.
    std::vector<std::string> scanned;

private:
    void DefineFacts();
    void DefineActivity();
    void DefinePermissions();
    void DefinePickers();
    std::string PickedPath() const;
};

}  // namespace StandIns
