#pragma once

#include <deque>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "net/property_set.hpp"

namespace Sim {

// The room as the server applied it: the creation properties and every applied write in order,
// optionally written out as a transcript (one JSON object a line). Keeps the properties after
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
    // The properties right after the last write that carried this "step", if still kept.
    const Net::PropertySet* AtStep(int step) const;
    long long Writes() const { return _writes; }
    bool TranscriptOk() const { return !_file || _file->good(); }

  private:
    Net::PropertySet _properties;
    std::deque<std::pair<int, Net::PropertySet>> _byStep;
    std::optional<std::ofstream> _file;
    long long _writes = 0;
};

}  // namespace Sim
