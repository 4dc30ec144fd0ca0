// cardroom-relay: a bare relay of plain-room traffic, the yardstick of cardroom-load
// --compare-relay.
#include <signal.h>
#include <unistd.h>

#include <exception>
#include <iostream>
#include <string>
#include <thread>

#include "net/ws/websocket_endpoint.hpp"
#include "relay/relay_server.hpp"

// Exits with 2 for a bad command line, 1 when the relay fails, and 0 after --help, SIGINT or
// SIGTERM. The main thread waits for a signal while a second one runs the loop.
int main(int argc, char** argv) {
    std::string listen = "127.0.0.1:0";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--listen" && i + 1 < argc) {
            listen = argv[++i];
        } else {
            std::cerr << "usage: cardroom-relay [--listen IPV4:PORT]\n";
            return arg == "--help" ? 0 : 2;
        }
    }
    const auto endpoint = Net::WebSocketEndpoint::Parse(listen);
    if (!endpoint) {
        std::cerr << "cardroom-relay: --listen wants IPV4:PORT, not '" << listen << "'\n";
        return 2;
    }
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    // Done before the thread starts, because a new thread inherits the mask; an unblocked thread
    // could take the signal and end the process before sigwait sees it.
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    signal(SIGPIPE, SIG_IGN);
    try {
        Relay::RelayServer relay(endpoint->host, endpoint->port);
        std::cerr << "listening on " << endpoint->host << ':' << relay.Port() << std::endl;
        std::thread loop([&] {
            try {
                relay.Run();
            } catch (const std::exception& error) {
                std::cerr << "cardroom-relay: " << error.what() << '\n';
                // Main is still in sigwait and would not notice that the loop died, so the whole
                // process ends here.
                _exit(1);
            }
        });
        int signal = 0;
        sigwait(&stop, &signal);
        relay.Stop();
        // The loop must be over before relay is destroyed, since the destructor closes its
        // descriptors.
        loop.join();
    } catch (const std::exception& error) {
        std::cerr << "cardroom-relay: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
