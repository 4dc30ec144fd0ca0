/*
 * Holds the room's current properties together with a log of the values each change replaced, from
 * which an earlier step can be rebuilt. Applied and Reset both go through Change, which numbers
 * the change and logs its undo; they then note that number under the "step" and let Forget trim
 * the log. AtStep walks the log backwards on a copy.
 */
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
    Change(props, false);
    if (_file) {
        nlohmann::json line = {{"actor", actor}, {"props", Net::Protocol::ToJson(props)}};
        *_file << line.dump() << '\n';
    }
    auto step = props.find("step");
    if (step != props.end() && step->second.Kind() == Net::ValueKind::Int) {
        const int value = step->second.AsInt();
        // Writes in a row with the same step share one entry that moves to the latest: changes 1,
        // 2 and 3 with steps 7, 7 and 8 leave (7, 2) and (8, 3).
        if (!_byStep.empty() && _byStep.back().first == value)
            _byStep.back().second = _changes;
        else
            _byStep.emplace_back(value, _changes);
    }
    Forget();
}

void RoomTruth::Reset(const Net::PropertySet& props) {
    Change(props, true);
    auto step = props.find("step");
    if (step != props.end() && step->second.Kind() == Net::ValueKind::Int) {
        // A reset may go back in steps. With 5, 6 and 7 kept, a reset to 6 drops 6 and 7 and
        // enters 6 anew.
        while (!_byStep.empty() && _byStep.back().first >= step->second.AsInt())
            _byStep.pop_back();
        _byStep.emplace_back(step->second.AsInt(), _changes);
    }
    Forget();
}

// Only the replaced values are kept, not a copy of the room per write.
void RoomTruth::Change(const Net::PropertySet& props, bool whole) {
    ++_changes;
    Undo& undo = _undone.emplace_back();
    undo.reserve(props.size());
    if (whole) {
        for (auto it = _properties.begin(); it != _properties.end();) {
            // Keys present in both sets are left for the loop below, which logs their old value;
            // logging them here too would record them twice.
            if (props.contains(it->first)) {
                ++it;
                continue;
            }
            undo.emplace_back(it->first, std::move(it->second));
            it = _properties.erase(it);
        }
    }
    for (const auto& [key, value] : props) {
        auto it = _properties.find(key);
        if (it == _properties.end()) {
            undo.emplace_back(key, std::nullopt);
            if (!value.IsNothing())
                _properties.emplace(key, value);
            continue;
        }
        undo.emplace_back(key, std::move(it->second));
        if (value.IsNothing())
            _properties.erase(it);
        else
            it->second = value;
    }
}

// Keeps the last StepsKept steps and what it takes to go back to them.
void RoomTruth::Forget() {
    while (_byStep.size() > StepsKept)
        _byStep.pop_front();
    const long long oldest = _byStep.empty() ? _changes : _byStep.front().second;
    // The undo of the oldest kept change goes as well, since it would only lead to the state
    // before it: with the oldest at 10, _firstUndone ends at 11.
    while (!_undone.empty() && _firstUndone <= oldest) {
        _undone.pop_front();
        ++_firstUndone;
    }
}

const Net::PropertySet* RoomTruth::AtStep(int step) const {
    for (auto it = _byStep.rbegin(); it != _byStep.rend(); ++it) {
        if (it->first != step)
            continue;
        if (it->second == _changes)
            return &_properties;
        // Undoes the changes after that one, the latest first.
        _earlier = _properties;
        // With the step at change 10, _changes at 12 and _firstUndone at 11, this undoes index 1
        // and then index 0.
        for (long long change = _changes; change > it->second; --change) {
            const Undo& undo = _undone[static_cast<std::size_t>(change - _firstUndone)];
            for (auto key = undo.rbegin(); key != undo.rend(); ++key) {
                if (key->second)
                    _earlier.insert_or_assign(key->first, *key->second);
                else
                    _earlier.erase(key->first);
            }
        }
        return &_earlier;
    }
    return nullptr;
}

}  // namespace Sim
