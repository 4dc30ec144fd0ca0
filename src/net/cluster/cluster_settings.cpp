/*
 * Cuts a Redis URL down part by part and gives up at the first that does not fit; settings the URL
 * does not carry keep their defaults.
 */
#include "net/cluster/cluster_settings.hpp"

#include <charconv>

namespace Net::Cluster {

std::optional<ClusterSettings> ClusterSettings::FromUrl(std::string_view url) {
    constexpr std::string_view scheme = "redis://";
    if (!url.starts_with(scheme)) {
        return std::nullopt;
    }
    url.remove_prefix(scheme.size());
    // A path is dropped without an error: cache:6380/2 goes on as cache:6380.
    if (const auto slash = url.find('/'); slash != std::string_view::npos) {
        url = url.substr(0, slash);
    }
    ClusterSettings settings;
    const auto colon = url.rfind(':');
    std::string_view host = url.substr(0, colon);
    if (colon != std::string_view::npos) {
        const std::string_view port = url.substr(colon + 1);
        int number = 0;
        auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
        // The end check refuses trailing characters such as 63x; a colon with nothing after it
        // fails as no number.
        if (error != std::errc() || end != port.data() + port.size() || number < 1 ||
            number > 65535) {
            return std::nullopt;
        }
        settings.redisPort = number;
    }
    // An @ would bring in credentials, which the settings have no field for.
    if (host.empty() || host.find('@') != std::string_view::npos) {
        return std::nullopt;
    }
    settings.redisHost = std::string(host);
    return settings;
}

}  // namespace Net::Cluster
