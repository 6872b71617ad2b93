#pragma once

#include <string>

#include "engine/base/Event.h"
#include "engine/gui/widgets/Loader.h"

/// The game's loader. Textures from outside the UI packages, be they resources or downloads, are cached by URL: all
/// loaders that show one share one load and one texture, which is freed when the last of them lets it go.
class GLoaderExtensions : public Engine::Gui::Loader {
public:
    ~GLoaderExtensions() override { ClearContent(); }

    /// A URL's texture has entered the cache.
    static Engine::Event<std::string>& OnUrlTextureLoadFinishEvent();
    /// Reads a resource into the cache, where it stays until a loader has used and freed it. Calls back on failure too.
    static void PreLoadExternal(const std::string& url, Engine::Delegate<void()> onReadFinished);
    /// Adjusts the count of uses of a cached URL.
    static void AddTextureCount(const std::string& url, int addNum);
    /// Real seconds without a byte before a download attempt fails as timed out; 30 unless a test shortens it.
    static void SetSilenceLimit(float seconds);

protected:
    Engine::Routine LoadWebRequest() override;
    void LoadExternal() override;
    void FreeExternal(const std::shared_ptr<Engine::Gui::Picture>& picture) override;

private:
    /// Shows the URL if it is cached, and else waits for it. True when nobody is loading it yet.
    bool ShowOrWait();

    /// Ends the wait for an earlier URL.
    Engine::Lifetime m_wait;
};
