#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "net/binding_policy.hpp"

namespace Net {

class BindingTable;

// Keeps the nickname table on disk without holding up the server's loop. Every change is
// appended to a log as it happens (PATH.log: a small write the kernel keeps when the process
// dies), and now and then a thread of its own folds the log into the table file (PATH), which
// the loop never rewrites while it serves.
class BindingStore {
  public:
    BindingStore(std::string path, BindingPolicy policy);
    ~BindingStore();
    BindingStore(const BindingStore&) = delete;
    BindingStore& operator=(const BindingStore&) = delete;

    // Reads the file and the logs a stopped server left into the table, writes them together
    // into a fresh file and starts a new log. False and a message in error when the file could
    // not be read (it is set aside; the table starts empty) or not written.
    bool Open(BindingTable& table, std::int64_t now, std::string& error);
    // Appends change lines (BindingTable::TakeChanges); folds the log in once it is long.
    void Append(const std::string& changes);
    // At shutdown: waits for a fold and writes the whole table into the file.
    bool Close(BindingTable& table, std::int64_t now, std::string& error);

    // Log bytes after which the log is folded into the file.
    static constexpr std::size_t kFoldBytes = 4 * 1024 * 1024;

  private:
    std::string LogPath() const { return _path + ".log"; }
    std::string FoldingPath() const { return _path + ".log.old"; }
    bool OpenLog(std::string& error);
    void WriteLog(const std::string& changes);
    void StartFold();
    void WaitForFold();

    std::string _path;
    BindingPolicy _policy;
    int _log = -1;
    std::size_t _logBytes = 0;
    std::thread _fold;
    std::atomic<bool> _folding{false};
};

}  // namespace Net
