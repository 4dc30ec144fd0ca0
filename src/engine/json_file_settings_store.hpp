#pragma once

#include <filesystem>

#include "engine/memory_settings_store.hpp"

namespace Platform {

// Settings persisted as <directory>/settings.json: a JSON object whose values are integers or
// strings. Every change is written at once, atomically (a temporary file in the same directory,
// synced, then renamed over the old one), so a crash leaves either the old or the new file.
// A file that cannot be read or parsed is renamed to settings.json.corrupt-<time> with a logged
// warning and the defaults apply; if it cannot even be moved aside, the store stays read-only so
// that nothing the user had is overwritten.
class JsonFileSettingsStore : public MemorySettingsStore {
  public:
    // $XDG_CONFIG_HOME/cardroom, else $HOME/.config/cardroom, else an empty path.
    static std::filesystem::path DefaultDirectory();

    explicit JsonFileSettingsStore(std::filesystem::path directory = DefaultDirectory());

    ~JsonFileSettingsStore() override;
    bool Save() override;
    // Held through a lock on <directory>/identity.lock for as long as this store lives.
    bool OwnsIdentity() override;

    const std::filesystem::path& FilePath() const { return _file; }
    bool Writable() const { return _writable; }

  protected:
    void Changed() override;

  private:
    void Load();
    void MoveAside(const std::string& reason);
    bool Write();

    std::filesystem::path _directory;
    std::filesystem::path _file;
    bool _writable = true;
    bool _dirty = false;
    int _identityLock = -2;  // -2: not tried yet, -1: held by another program
};

}  // namespace Platform
