// cardroom: the card games in a window (or headless), with a room server of its own.

#include <iostream>
#include <string>
#include <vector>

#include "app/app_options.hpp"
#include "app/application.hpp"

int main(int argc, char** argv) {
    std::string error;
    const auto options =
        App::AppOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << "cardroom: " << error << '\n' << App::AppOptions::Usage();
        return App::Application::ExitBadInput;
    }
    if (options->help) {
        std::cout << App::AppOptions::Usage();
        return 0;
    }
    if (options->version) {
        std::cout << App::AppOptions::Version() << '\n';
        return 0;
    }
    App::Application application(*options);
    return application.Run();
}

// Under the leak checker: X11, fontconfig, D-Bus and the sound libraries keep caches for the life
// of the process, and SDL's dynamically loaded drivers are gone before the check runs.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libX11\nleak:libfontconfig\nleak:libdbus\nleak:libasound\nleak:libSDL2\n"
           "leak:libxcb\nleak:libfreetype\nleak:libpulse\nleak:<unknown module>\n";
}
