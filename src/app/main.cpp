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
    App::Application application(*options);
    return application.Run();
}
