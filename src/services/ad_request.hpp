#pragma once

#include <string>
#include <vector>

namespace Services {

// What an interstitial is loaded with: the devices that must only ever get test ads.
struct AdRequest {
    static constexpr const char* Simulator = "SIMULATOR";
    std::vector<std::string> testDevices;
};

}  // namespace Services
