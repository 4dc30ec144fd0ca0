#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>

namespace Sim {

// Judges recorded games (the server's --record files, the simulator's transcripts) by the rules
// core alone: from the room of the first line on, every transition must be the one the rules
// make (the deal the one its seed gives), every decision a legal move of the seat on turn, a
// bot's choice the bot's own wherever it drew nothing at random, and no other write may touch
// the piles or the step.
class RecordReferee {
  public:
    struct Verdict {
        bool accepted = false;
        // Why not: the write (counted from 1 after the first line) and what is wrong with it.
        std::string why;
        int writes = 0;
        int decisions = 0;
        int botChoices = 0;
    };

    static Verdict Check(std::string_view transcript);

    struct Totals {
        int checked = 0;
        int failed = 0;
    };
    // Every *.jsonl file of the directory in name order, one line each ("NAME: ok ..." or
    // "NAME: refused: ..."), then "checked=N failed=F". Throws std::runtime_error when the
    // directory cannot be read.
    static Totals CheckDirectory(const std::filesystem::path& directory, std::ostream& out);
};

}  // namespace Sim
