#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "app/app_options.hpp"
#include "app/input_script.hpp"
#include "app/scene/lobby_scene.hpp"
#include "app/scene/room_scene.hpp"
#include "app/scene/room_tables.hpp"
#include "net/ws/websocket_endpoint.hpp"

namespace Platform {
class Engine;
namespace Sdl {
class Window;
class UiRenderer;
class WindowLoop;
class MixerAudioBackend;
struct AssetSet;
}  // namespace Sdl
}  // namespace Platform

namespace Net {
class RoomClient;
class RoomListener;
}  // namespace Net

namespace App {

class EmbeddedServer;

// One cardroom client: the engine with the settings file, the room client on the configured or
// the embedded room server, the art and sounds, the translations, the lobby and room screens,
// run in a window or headless until the user quits (or the options' limits).
class Application {
  public:
    // Exit codes besides 0.
    static constexpr int ExitNoDisplay = 2;
    static constexpr int ExitBadInput = 2;
    static constexpr int ExitFailure = 1;

    explicit Application(AppOptions options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Runs to the end; returns the exit code. Messages for the user go to stderr.
    int Run();

  private:
    struct PostTarget;
    class ConnectionLog;

    bool OpenWindow(AppOptions::Size size);
    // --size, else the "windowSize" setting, else 1280 x 720.
    AppOptions::Size ChooseSize();
    void BuildClient();
    Net::WebSocketEndpoint ChooseServer();
    void LoadArt();
    void FillPileSounds();
    void BuildLoopSources();
    bool OpenOfflineScene();
    void StartScript();
    void RunWindow();
    void RunHeadless();
    void RequestQuit();
    void Shutdown();

    AppOptions _options;
    std::optional<InputScript> _script;
    std::unique_ptr<EmbeddedServer> _server;
    std::shared_ptr<PostTarget> _postTarget;
    // Declared before the engine: the engine's components unregister from it when destroyed.
    std::unique_ptr<Net::RoomClient> _room;
    std::unique_ptr<ConnectionLog> _connectionLog;
    std::unique_ptr<Platform::Engine> _engine;
    std::unique_ptr<Platform::Sdl::Window> _window;
    std::unique_ptr<Platform::Sdl::UiRenderer> _renderer;
    std::unique_ptr<Platform::Sdl::WindowLoop> _loop;
    Platform::Sdl::MixerAudioBackend* _mixer = nullptr;  // owned by the engine's audio
    std::unique_ptr<Platform::Sdl::AssetSet> _assets;
    RoomScene _roomScene;
    RoomTables _tables;
    LobbyScene _lobbyScene;
    std::atomic<bool> _quit{false};
};

}  // namespace App
