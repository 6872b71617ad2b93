#pragma once

#include <functional>
#include <string>
#include <vector>

/// Services that only a desktop has. Main thread only.
namespace Engine::Desktop {

/// The country code of the user's locale, such as "GB"; empty when the locale names none.
std::string Region();

struct FileQuestion {
    std::string title;
    std::string folder;
    std::string filterName;
    std::vector<std::string> extensions;
    bool multiple = false;
};
using Paths = std::vector<std::string>;

/// Asks the user for files to open, and answers on a later frame: with none when the user cancels or there is no
/// dialog. Off the mobile profiles it is the desktop's own file dialog, which GTK shows itself or through the
/// desktop's portal, as the desktop wants; the game goes on while it is open.
void OpenFiles(const FileQuestion& question, std::function<void(const Paths&)> onChosen);
/// Installs what asks the user in place of the desktop's dialog, as tests do; an empty function removes it.
void SetFileDialog(std::function<Paths(const FileQuestion&)> dialog);

}  // namespace Engine::Desktop
