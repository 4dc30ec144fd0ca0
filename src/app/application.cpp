/*
 * Runs the program from start-up to exit, with a window or headless. Run loads the script, watches
 * for stop signals, creates the engine and its settings, opens the window if one is wanted, has
 * BuildClient connect the room client, art and scenes, and then drives frames until something asks
 * to quit. Work from other threads reaches the engine through the shared PostTarget, and _quit
 * records a request to stop. Shutdown takes everything down in a fixed order, and the destructor
 * calls it too, so the early returns of Run need no clean-up of their own.
 */
#include "app/application.hpp"

#include <chrono>
#include <cstdio>
#include <exception>
#include <iostream>
#include <mutex>
#include <thread>

#include "app/embedded_server.hpp"
#include "app/script_runner.hpp"
#include "app/stop_signals.hpp"
#include "core/game_props_registry.hpp"
#include "core/lobby.hpp"
#include "core/lobby_selections.hpp"
#include "core/sprites.hpp"
#include "engine/audio/audio.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/engine.hpp"
#include "engine/game_object.hpp"
#include "engine/headless_driver.hpp"
#include "engine/input/display.hpp"
#include "engine/json_file_settings_store.hpp"
#include "engine/log.hpp"
#include "engine/realtime_driver.hpp"
#include "engine/routine.hpp"
#include "engine/scene.hpp"
#include "engine/time.hpp"
#include "localization/translate.hpp"
#include "net/callback_component.hpp"
#include "net/room_client.hpp"
#include "net/room_listener.hpp"
#include "net/ws/websocket_client_transport.hpp"
#include "platform/sdl/asset_loader.hpp"
#include "platform/sdl/asset_set.hpp"
#include "platform/sdl/display_unavailable.hpp"
#include "platform/sdl/mixer_audio_backend.hpp"
#include "platform/sdl/sprite_source.hpp"
#include "platform/sdl/ui_renderer.hpp"
#include "platform/sdl/window.hpp"
#include "platform/sdl/window_loop.hpp"
#include "ui/loop_sounds.hpp"
#include "utils/g_random.hpp"

namespace App {

// Where the network threads hand their work: the engine while it lives, nothing after.
struct Application::PostTarget {
    // Guards `engine`, which is null until BuildClient sets it and again once Shutdown clears it.
    // Tasks posted while it is null are dropped.
    std::mutex mutex;
    Platform::Engine* engine = nullptr;

    void Post(std::function<void()> task) {
        {
            // Held across the engine's Post, so Shutdown cannot clear the pointer and destroy the
            // engine in the middle of a call.
            std::lock_guard lock(mutex);
            if (engine == nullptr)
                return;
            engine->Post(std::move(task));
        }
        // Called after the lock is released, so a woken loop does not have to wait for this
        // thread.
        Platform::Sdl::WindowLoop::Wake();
    }
};

// One line when the room server answers and when it goes away.
class Application::ConnectionLog : public Net::RoomListener {
  public:
    explicit ConnectionLog(std::string server) : _server(std::move(server)) {}
    void OnLobbyJoined() override {
        Platform::Log::Info("connected to the room server at " + _server);
    }
    void OnDisconnected(const std::string& reason) override {
        // The reason is optional; the colon is written only when there is one.
        Platform::Log::Info("not connected to the room server at " + _server +
                            (reason.empty() ? "" : ": " + reason));
    }

  private:
    std::string _server;
};

Application::Application(AppOptions options)
    : _options(std::move(options)), _postTarget(std::make_shared<PostTarget>()) {}

Application::~Application() {
    // Does nothing more after a normal Run, which has already shut down: the pointers it tests are
    // null by then.
    Shutdown();
}

int Application::Run() {
    // Loaded before the engine and the window exist, so a bad script file ends the run without a
    // window appearing.
    if (!_options.script.empty()) {
        std::string error;
        _script = InputScript::Load(_options.script, error);
        if (!_script) {
            std::cerr << "cardroom: " << error << '\n';
            return ExitBadInput;
        }
    }
    // Before any thread starts, so that every thread leaves SIGINT and SIGTERM to the watcher:
    // either one closes the program as closing its window does.
    StopSignals stopSignals;
    stopSignals.Watch([this, target = _postTarget](int) {
        // Set directly as well as through the post, because a signal that arrives before
        // BuildClient has set the target's engine loses its posted task. RunWindow tests this flag
        // before it starts the loop.
        _quit = true;
        target->Post([this] { RequestQuit(); });  // the window loop stops on the main thread
    });
    _engine = std::make_unique<Platform::Engine>();
    _engine->LogSink().SetEchoLevel(_options.verbose ? Platform::LogLevel::Debug
                                                     : Platform::LogLevel::Info);
    {
        // Read before the window opens: it says how large the window is.
        Platform::EngineScope scope(*_engine);
        // ChooseSize, ChooseServer and BuildClient read these settings, so the store has to be in
        // place before any of them runs.
        _engine->SetSettings(std::make_unique<Platform::JsonFileSettingsStore>());
    }
    const AppOptions::Size size = ChooseSize();
    if (!_options.headless && !OpenWindow(size))
        return ExitNoDisplay;
    if (_options.headless) {
        Platform::EngineScope scope(*_engine);
        // With no window to give a size, the display is told one before BuildClient lays out the
        // scenes.
        Platform::Display::SetSize(static_cast<float>(size.width), static_cast<float>(size.height));
    }
    try {
        // Many calls below, such as the log and GameObject::Create, are not told which engine to
        // use, so they run inside a scope on this one.
        Platform::EngineScope scope(*_engine);
        BuildClient();
        // Comes after BuildClient because it needs the lobby that BuildClient stores in
        // _lobbyScene.
        if (_options.offline && !OpenOfflineScene())
            return ExitBadInput;
        if (_script)
            StartScript();
        Core::Lobby::QuitRequested().Subscribe([this] { RequestQuit(); });
    } catch (const std::exception& e) {
        std::cerr << "cardroom: " << e.what() << '\n';
        return ExitFailure;
    }
    if (_window)
        RunWindow();
    else
        RunHeadless();
    // Logged before Shutdown, which destroys the engine that this scope needs.
    if (const int signal = stopSignals.Received()) {
        Platform::EngineScope scope(*_engine);
        Platform::Log::Info(std::string("closing on ") + StopSignals::Name(signal));
    }
    Shutdown();
    return 0;
}

// The command line wins over the "windowSize" setting, and the default comes last. A stored size
// outside the limits of SizeFromText, such as 800x100, is logged and replaced by the default.
AppOptions::Size Application::ChooseSize() {
    if (_options.size)
        return *_options.size;
    Platform::EngineScope scope(*_engine);
    const std::string stored = _engine->Settings().GetString("windowSize", "");
    if (stored.empty())
        return {};
    if (auto size = AppOptions::SizeFromText(stored))
        return *size;
    Platform::Log::Warning("the \"windowSize\" setting is not WIDTHxHEIGHT: " + stored +
                           "; using 1280x720");
    return {};
}

bool Application::OpenWindow(AppOptions::Size size) {
    try {
        Platform::Sdl::WindowOptions options;
        options.width = size.width;
        options.height = size.height;
        _window = std::make_unique<Platform::Sdl::Window>(options);
        _renderer = std::make_unique<Platform::Sdl::UiRenderer>(_window->Renderer());
        _renderer->SetClearColor({0.05f, 0.3f, 0.15f, 1});
        _loop = std::make_unique<Platform::Sdl::WindowLoop>(*_engine, *_window, *_renderer);
    } catch (const Platform::Sdl::DisplayUnavailable& e) {
        std::cerr << "cardroom: " << e.what() << '\n';
        // Undone in the reverse order of creation, since the loop refers to the renderer and the
        // window, and the renderer was made from the window. Run then sees false and ends with
        // ExitNoDisplay.
        _loop.reset();
        _renderer.reset();
        _window.reset();
        return false;
    }
    return true;
}

// The order of the steps matters: the random source and the post target come before the room
// client, the art before the scenes that show it, and the lobby, which connects, at the end.
void Application::BuildClient() {
    Platform::Engine& engine = *_engine;
    // This setting can only add the debug lines; a 0 here does not take back --verbose, which Run
    // has already applied.
    if (engine.Settings().GetInt("verbose", 0) != 0)
        engine.LogSink().SetEchoLevel(Platform::LogLevel::Debug);
    // Replaced before the scenes are built, so that numbers drawn while building them already
    // follow --seed.
    Utils::GRandom::Instance() =
        Utils::SubtractiveRandom(_options.seed ? *_options.seed : Utils::GRandom::ProcessSeed());

    const Net::WebSocketEndpoint server = ChooseServer();
    {
        // Done before the room client is created, so that none of its tasks meets a null engine
        // and gets lost.
        std::lock_guard lock(_postTarget->mutex);
        _postTarget->engine = &engine;
    }
    // The lambdas below hold their own reference to the target and a copy of the endpoint, so they
    // stay valid for as long as the client keeps them.
    std::shared_ptr<PostTarget> target = _postTarget;
    _room = std::make_unique<Net::RoomClient>(
        [target](std::function<void()> task) { target->Post(std::move(task)); },
        [server](const Net::Dispatcher& dispatcher) -> std::unique_ptr<Net::ClientTransport> {
            return std::make_unique<Net::WebSocketClientTransport>(server.host, server.port,
                                                                   dispatcher);
        });
    // When the client is sent to another server, it opens the same kind of transport, with the
    // host and port given at that moment instead of the chosen endpoint.
    _room->SetRedirectTransports([](const Net::Dispatcher& dispatcher, const std::string& host,
                                    std::uint16_t port) -> std::unique_ptr<Net::ClientTransport> {
        return std::make_unique<Net::WebSocketClientTransport>(host, port, dispatcher);
    });
    _connectionLog = std::make_unique<ConnectionLog>(server.ToString());
    // Passed by reference, so the log has to outlive its use by the client; Shutdown drops _room
    // while _connectionLog still exists.
    _room->AddListener(*_connectionLog);
    Net::CallbackComponent::InstallClient(_room.get());

    LoadArt();
    Localization::Translate::Instance();  // picks the stored or the system language

    SoundPictures sound;
    // A picture that is not found leaves its field as it was, and the scenes are built all the
    // same.
    for (const Platform::SpriteRef& picture : _assets->controls) {
        if (picture->name == "volume_up")
            sound.volumeUp = picture;
        else if (picture->name == "volume_mute")
            sound.volumeMute = picture;
    }
    _roomScene = RoomScene::Build(sound);
    _tables = RoomTables::Build(_roomScene);
    // Sets the slide on every audio source that exists at this point. It therefore runs after the
    // room and its tables are built and before BuildLoopSources, whose sources would otherwise
    // lose their own clips.
    FillPileSounds();
    BuildLoopSources();
    LobbyScene::RegisterGames();
    // Registers the dialog templates, shows the lobby and connects.
    _lobbyScene = LobbyScene::Build(_roomScene.Screen, sound);
}

// Picks the server in three steps: --server, then the "server" setting, then an embedded server.
// Only the last step creates _server, so that pointer stays null when a server was configured.
Net::WebSocketEndpoint Application::ChooseServer() {
    if (_options.server)
        return *_options.server;
    const std::string stored = _engine->Settings().GetString("server", "");
    if (!stored.empty()) {
        // Port 0 cannot be connected to, so it is treated like a malformed setting: a warning,
        // then hosting.
        if (auto endpoint = Net::WebSocketEndpoint::Parse(stored); endpoint && endpoint->port != 0)
            return *endpoint;
        Platform::Log::Warning("the \"server\" setting is not HOST:PORT: " + stored +
                               "; hosting one here");
    }
    int port = _options.hostPort ? *_options.hostPort : EmbeddedServer::DefaultPort;
    if (!_options.hostPort) {
        port = _engine->Settings().GetInt("hostPort", port);
        // --host-port was checked when it was parsed, but the setting may hold any int. Without
        // this test the cast below would wrap, turning 70000 into 4464.
        if (port < 0 || port > 65535) {
            Platform::Log::Warning(
                "the \"hostPort\" setting is not a port: " + std::to_string(port) +
                "; hosting on " + std::to_string(EmbeddedServer::DefaultPort));
            port = EmbeddedServer::DefaultPort;
        }
    }
    _server = std::make_unique<EmbeddedServer>(
        Net::WebSocketEndpoint{EmbeddedServer::DefaultHost, static_cast<std::uint16_t>(port)});
    // Not hosting is no failure here: the client then uses the server that already listens there,
    // and Problem goes into the log line.
    if (_server->Hosting()) {
        Platform::Log::Info("hosting the room server on " + _server->Endpoint().ToString());
    } else {
        Platform::Log::Info("using the room server already on " + _server->Endpoint().ToString() +
                            " (" + _server->Problem() + ")");
    }
    // Asked of the server instead of being built from `port`, since port 0 stands for any free
    // port and says nothing about where to connect.
    return _server->Endpoint();
}

void Application::LoadArt() {
    if (_window) {
        auto backend = Platform::Sdl::MixerAudioBackend::Open(
            Platform::Sdl::AssetLoader::DefaultSoundDirectory());
        // Read before the move below hands the backend over, so _mixer does not own it. It stays
        // null in a headless run or when the backend is of another type, and the callers that load
        // clips test for that.
        _mixer = dynamic_cast<Platform::Sdl::MixerAudioBackend*>(backend.get());
        Platform::Audio::SetBackend(std::move(backend));
    }
    _assets = std::make_unique<Platform::Sdl::AssetSet>(Platform::Sdl::AssetLoader().Load());
    // Missing pictures only cause a warning; start-up goes on with what was found.
    if (!_assets->missing.empty())
        Platform::Log::Warning(std::to_string(_assets->missing.size()) +
                               " pictures are missing; run scripts/setup to install the art");

    // The pictures the scenes know only by name: the chat toggle, the suits, the timer ring, a
    // departed player's avatar.
    if (_renderer) {
        for (const Platform::SpriteRef& picture : _assets->controls) {
            // Pictures that do not come from a file have no source here and are skipped.
            if (const auto* source = Platform::Sdl::SpriteSource::Of(*picture))
                _renderer->Textures().AddName(picture->name, source->file);
        }
    }

    Core::Sprites* sprites = Core::Sprites::Instance();
    sprites->Cards = _assets->cards;
    sprites->CardBack = _assets->cardBack;
    sprites->Avatars = _assets->avatars;
    sprites->Countries = _assets->countries;
    sprites->Gifts = _assets->gifts;
    // Comes last, once the lists above are filled.
    sprites->BuildLookups();
}

void Application::FillPileSounds() {
    // The same slide for every pile; its length times the sound, so headless runs keep it too.
    Platform::AudioClipRef slide = _mixer ? _mixer->LoadClip("slide") : nullptr;
    if (!slide)
        slide = std::make_shared<Platform::AudioClip>(Platform::AudioClip{"slide", 0.2f});
    for (auto* source : Platform::GameObject::FindObjectsOfType<Platform::AudioSource>(true))
        source->SetClip(slide);
}

void Application::BuildLoopSources() {
    // One source per background loop, in name order, on an object of their own.
    auto* loops = Platform::GameObject::Create("LoopSounds");
    loops->SetSurvivesScreenChange(true);
    for (const std::string& name : _assets->loops) {
        Platform::AudioClipRef clip = _mixer ? _mixer->LoadClip(name) : nullptr;
        // Loops that cannot be loaded get no source, so a headless run adds none at all.
        if (!clip)
            continue;
        loops->AddComponent<Platform::AudioSource>()->SetClip(clip);
    }
    // Takes the sources on creation; with none (headless) it does nothing.
    loops->AddComponent<UI::LoopSounds>();
}

// Returns false when the game is not registered, which Run turns into ExitBadInput. True means
// only that the room is scheduled: the routine below creates it once frames are running.
bool Application::OpenOfflineScene() {
    const AppOptions::OfflineScene scene = *_options.offline;
    if (!Core::GamePropsRegistry::Has(scene.game)) {
        std::cerr << "cardroom: that game is not built into this version yet\n";
        return false;
    }
    // After the lobby's first frame, which restores the stored choices.
    _engine->StartRoutine(
        [](AppOptions::OfflineScene wanted, Core::Lobby* lobby) -> Platform::Routine {
            // The scene and the lobby arrive as parameters, which the coroutine copies into its
            // own frame. Captures would live in the lambda object, which is gone before the first
            // wait ends.
            co_await Platform::Wait::NextFrame();
            co_await Platform::Wait::NextFrame();
            Core::LobbySelections& selections = Core::LobbySelections::Current();
            selections.Game = wanted.game;
            selections.RoomSize = wanted.players;
            lobby->CreateOfflineRoom();
        }(scene, _lobbyScene.Lobby));
    return true;
}

void Application::StartScript() {
    ScriptRunner::Hooks hooks;
    // Without a window there is nothing to capture, so the hook stays empty in a headless run.
    if (_loop) {
        hooks.screenshot = [this](const std::string& file) {
            // Passing the current engine time makes the picture due at once.
            _loop->ScreenshotAt(file, Platform::Time::SinceStart(), false);
        };
    }
    hooks.quit = [this] { RequestQuit(); };
    ScriptRunner::Start(*_script, std::move(hooks));
}

// Serves both kinds of run: the headless loops test _quit, while the window loop has to be told to
// stop. Signals reach it through a posted task, so _loop is not touched from the watcher's thread.
void Application::RequestQuit() {
    _quit = true;
    if (_loop)
        _loop->Stop();
}

void Application::RunWindow() {
    if (_quit)
        return;  // a signal during start-up
    if (!_options.screenshot.empty())
        _loop->ScreenshotAt(_options.screenshot, _options.after);
    if (_options.seconds > 0) {
        _loop->SetAfterDraw([this] {
            // Tested after drawing, so the frame that reaches the limit is still shown and a run
            // may end slightly past it.
            if (Platform::Time::SinceStart() >= _options.seconds)
                _loop->Stop();
        });
    }
    _loop->Run();
}

void Application::RunHeadless() {
    Platform::Engine& engine = *_engine;
    if (_options.frames > 0 || _options.seconds > 0) {
        // Offline, on virtual time: a limited run takes only as long as its work. Online, the
        // frames keep pace with the real clock, since the server and the other players do.
        Platform::HeadlessDriver driver(engine);
        // 1e12 stands for no time limit when only --frames was given.
        const double limit = _options.seconds > 0 ? _options.seconds : 1e12;
        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        double offset = 0;  // engine time minus real time while pacing
        auto done = [&] {
            // Whichever comes first ends the run: a quit request, the frame count or the engine
            // time. A frame count of 0 switches that test off.
            return _quit || (_options.frames > 0 && driver.FramesRun() >= _options.frames) ||
                   engine.GetClock().Time() >= limit;
        };
        while (!done()) {
            const bool online = _room && !_room->IsOffline();
            // Set again for each frame, because the room can go online or offline in the middle of
            // a run.
            driver.SetClockJumps(!online);
            if (online) {
                const double real = std::chrono::duration<double>(Clock::now() - start).count();
                const double ahead = engine.GetClock().Time() - offset - real;
                if (ahead > 0)
                    std::this_thread::sleep_for(std::chrono::duration<double>(ahead));
                else if (ahead < -0.5)
                    offset = engine.GetClock().Time() - real;  // back from a fast stretch
            }
            // One frame at a time, so that the limits and the online state are looked at again
            // before the next.
            driver.RunFrames(1);
        }
        return;
    }
    // Until quit, on the real clock (SIGINT and SIGTERM quit too).
    Platform::RealtimeDriver driver(engine);
    // Returning false ends the driver, so a quit request takes effect before the next frame
    // starts.
    driver.SetBeforeFrame([this] { return !_quit.load(); });
    driver.Run();
}

// May run more than once: each part is tested or reset through a pointer that is null the second
// time.
void Application::Shutdown() {
    if (_engine) {
        {
            Platform::EngineScope scope(*_engine);
            // The room disconnects and the scene's objects are destroyed while the engine still
            // exists, since both may need it.
            if (_room)
                _room->Disconnect();
            _engine->GetScene().DestroyAll();
            _engine->RunFrame(0);
        }
        {
            // Taking the mutex waits for a Post that is under way; later ones find null and drop
            // their task. This has to come before the engine is reset, or a network thread could
            // call into a destroyed engine.
            std::lock_guard lock(_postTarget->mutex);
            _postTarget->engine = nullptr;
        }
        // The window's loop and renderer refer to the engine.
        _loop.reset();
        _renderer.reset();
        _engine.reset();
    }
    // Goes after the renderer, which was built on this window's own renderer.
    _window.reset();
    // The server first, while the client's thread still answers its closing handshake.
    if (_server && _server->Hosting()) {
        // Copied out first, because the server is gone by the time the line is logged.
        const std::string endpoint = _server->Endpoint().ToString();
        _server.reset();
        Platform::Log::Info("stopped the room server on " + endpoint);
    }
    // Also drops the object left when another process's server was used, in which case there is
    // nothing to announce.
    _server.reset();
    _room.reset();
}

}  // namespace App
