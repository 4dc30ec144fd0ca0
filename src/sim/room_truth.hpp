#pragma once

#include <deque>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "net/property_set.hpp"

namespace Sim {

// The room as the server applied it: the creation properties and every applied write in order,
// optionally written out as a transcript (one JSON object a line). Can give the properties after
// the latest writes by "step", for comparing clients that are a few steps behind.
class RoomTruth {
  public:
    static constexpr std::size_t StepsKept = 256;

    RoomTruth(const Net::PropertySet& create, int maxPlayers,
              const std::optional<std::string>& transcriptFile);

    void Applied(int actor, const Net::PropertySet& props);
    // The room as the server holds it now (its tap came back into it): replaces what was known.
    void Reset(const Net::PropertySet& props);

    const Net::PropertySet& Properties() const { return _properties; }
    // The properties right after the last write that carried this "step", if still kept. Valid
    // until the next call.
    const Net::PropertySet* AtStep(int step) const;
    long long Writes() const { return _writes; }
    bool TranscriptOk() const { return !_file || _file->good(); }

  private:
    // What one write replaced: each key's value before it (none: the key was not there).
    using Undo = std::vector<std::pair<std::string, std::optional<Net::Value>>>;

    // Applies one change (a write, or a reset to what the server restored) and keeps its undo.
    void Change(const Net::PropertySet& props, bool whole);
    void Forget();

    Net::PropertySet _properties;
    // One entry a change, the latest last; _undone[i] undoes change _firstUndone + i.
    std::deque<Undo> _undone;
    long long _changes = 0;
    long long _firstUndone = 1;
    // Each kept step and the number of the last change that carried it.
    std::deque<std::pair<int, long long>> _byStep;
    // The properties of an earlier step, rebuilt on request.
    mutable Net::PropertySet _earlier;
    std::optional<std::ofstream> _file;
    long long _writes = 0;
};

}  // namespace Sim
