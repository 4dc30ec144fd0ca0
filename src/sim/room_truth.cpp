#include "sim/room_truth.hpp"

#include <nlohmann/json.hpp>

#include "net/protocol.hpp"

namespace Sim {

RoomTruth::RoomTruth(const Net::PropertySet& create, int maxPlayers,
                     const std::optional<std::string>& transcriptFile)
    : _properties(create) {
    if (transcriptFile) {
        _file.emplace(*transcriptFile, std::ios::out | std::ios::trunc);
        nlohmann::json line = {{"create", Net::Protocol::ToJson(create)},
                               {"maxPlayers", maxPlayers}};
        *_file << line.dump() << '\n';
    }
}

void RoomTruth::Applied(int actor, const Net::PropertySet& props) {
    ++_writes;
    Net::ApplyWrite(_properties, props);
    if (_file) {
        nlohmann::json line = {{"actor", actor}, {"props", Net::Protocol::ToJson(props)}};
        *_file << line.dump() << '\n';
    }
    auto step = props.find("step");
    if (step == props.end() || step->second.Kind() != Net::ValueKind::Int)
        return;
    const int value = step->second.AsInt();
    if (_byStep.empty() || _byStep.back().first != value) {
        if (_byStep.size() < StepsKept) {
            _byStep.emplace_back();
        } else {
            // The oldest copy's storage is reused for the newest.
            _byStep.push_back(std::move(_byStep.front()));
            _byStep.pop_front();
        }
        _byStep.back().first = value;
    }
    _byStep.back().second = _properties;
}

void RoomTruth::Reset(const Net::PropertySet& props) {
    _properties = props;
    auto step = props.find("step");
    if (step != props.end() && step->second.Kind() == Net::ValueKind::Int) {
        while (!_byStep.empty() && _byStep.back().first >= step->second.AsInt())
            _byStep.pop_back();
        _byStep.emplace_back(step->second.AsInt(), _properties);
    }
}

const Net::PropertySet* RoomTruth::AtStep(int step) const {
    for (auto it = _byStep.rbegin(); it != _byStep.rend(); ++it)
        if (it->first == step)
            return &it->second;
    return nullptr;
}

}  // namespace Sim
