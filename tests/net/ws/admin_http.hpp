/*
 * Small helpers for reading a server's admin port: AdminPort finds the port in the process log,
 * HttpGet fetches a page from it over loopback, and Metric adds up one metric from the text of
 * that page.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <utility>

#include "net/ws/server_process.hpp"

// A GET on the admin port: the status code and the body.
inline std::pair<int, std::string> HttpGet(std::uint16_t port, const std::string& path) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Status 0 stands for no usable answer, here and for a reply that cannot be split below.
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return {0, ""};
    }
    const std::string request = "GET " + path + " HTTP/1.1\r\nHost: x\r\n\r\n";
    (void)!write(fd, request.data(), request.size());
    std::string reply;
    char chunk[4096];
    // Reads until the server closes the connection, which is what marks the end of the reply.
    for (ssize_t n; (n = read(fd, chunk, sizeof chunk)) > 0;) {
        reply.append(chunk, static_cast<std::size_t>(n));
    }
    close(fd);
    const auto body = reply.find("\r\n\r\n");
    // In "HTTP/1.1 200" the code is characters 9 to 11, so 12 are needed.
    if (reply.size() < 12 || body == std::string::npos) {
        return {0, reply};
    }
    return {std::stoi(reply.substr(9, 3)), reply.substr(body + 4)};
}

// The sum over the loops of one metric, as the page shows it.
inline double Metric(const std::string& page, const std::string& name) {
    double sum = 0;
    std::istringstream lines(page);
    for (std::string line; std::getline(lines, line);) {
        // The brace keeps out metrics whose longer names begin the same way.
        if (line.starts_with(name + "{")) {
            sum += std::stod(line.substr(line.rfind(' ') + 1));
        }
    }
    return sum;
}

// Returns 0 when the log has no admin address.
inline std::uint16_t AdminPort(ServerProcess& server) {
    const std::string log = server.Log();
    const std::string marker = "admin=127.0.0.1:";
    const auto at = log.find(marker);
    return at == std::string::npos
               ? 0
               : static_cast<std::uint16_t>(std::stoi(log.substr(at + marker.size())));
}
