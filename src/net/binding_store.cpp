/*
 * Combines a table file with an append-only log so that changes reach the disk in small writes.
 * Open merges the file with leftover logs, Append adds lines and starts a fold once the log is
 * long, and Close writes the whole table. The fold thread builds its own BindingTable from disk,
 * so the caller's table is never touched from there. A log is deleted only after a Save that
 * includes it has succeeded.
 */
#include "net/binding_store.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "net/binding_table.hpp"

namespace Net {

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

bool Exists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

}  // namespace

BindingStore::BindingStore(std::string path, BindingPolicy policy)
    : _path(std::move(path)), _policy(policy) {}

BindingStore::~BindingStore() {
    WaitForFold();
    if (_log >= 0) {
        close(_log);
    }
}

bool BindingStore::Open(BindingTable& table, std::int64_t now, std::string& error) {
    bool read = table.Load(_path, error);
    // Oldest first: a fold that did not finish, then what came after it.
    for (const std::string& log : {FoldingPath(), LogPath()}) {
        if (read && Exists(log)) {
            table.Replay(ReadAll(log));
        }
    }
    if (read && !table.Save(_path, now, error)) {
        read = false;
    }
    if (read) {
        unlink(FoldingPath().c_str());
        unlink(LogPath().c_str());
    }
    table.TakeChanges();
    table.KeepChanges();
    return OpenLog(error) && read;
}

bool BindingStore::OpenLog(std::string& error) {
    _log = open(LogPath().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    _logBytes = 0;
    if (_log < 0) {
        error = "cannot write " + LogPath() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

void BindingStore::Append(const std::string& changes) {
    WriteLog(changes);
    // While a fold runs no second one starts; the log just grows past 4194304 bytes until a later
    // Append finds _folding false.
    if (_logBytes >= kFoldBytes && !_folding) {
        StartFold();
    }
}

void BindingStore::WriteLog(const std::string& changes) {
    if (changes.empty() || _log < 0) {
        return;
    }
    std::size_t written = 0;
    // write may take only part of the text, so the loop goes on from where it stopped; a call
    // broken by a signal is repeated.
    while (written < changes.size()) {
        const ssize_t n = write(_log, changes.data() + written, changes.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        written += static_cast<std::size_t>(n);
    }
    _logBytes += written;
}

void BindingStore::StartFold() {
    // Even a finished thread stays joinable, and assigning a new std::thread over a joinable one
    // ends the process.
    WaitForFold();
    // What is logged from now on goes to a new log; the thread folds the old one.
    close(_log);
    _log = -1;
    if (std::rename(LogPath().c_str(), FoldingPath().c_str()) != 0) {
        std::string ignored;
        OpenLog(ignored);
        return;
    }
    std::string ignored;
    OpenLog(ignored);
    _folding = true;
    _fold = std::thread([path = _path, folding = FoldingPath(), policy = _policy, this] {
        BindingTable table(policy);
        std::string error;
        if (table.Load(path, error)) {
            table.Replay(ReadAll(folding));
            // Written with its own times: no connection holds a nickname in this copy.
            if (table.Save(path, 0, error)) {
                // If the process dies between the save and this line, the next Open replays the
                // same lines and gets the same table, since a line either states a binding whole
                // or removes it.
                unlink(folding.c_str());
            }
        }
        _folding = false;
    });
}

void BindingStore::WaitForFold() {
    if (_fold.joinable()) {
        _fold.join();
    }
}

bool BindingStore::Close(BindingTable& table, std::int64_t now, std::string& error) {
    WaitForFold();
    // Taken before the save so that a failed save can still put them into the log.
    const std::string changes = table.TakeChanges();
    if (!table.Save(_path, now, error)) {
        WriteLog(changes);  // the logs stay and are read at the next start
        return false;
    }
    unlink(FoldingPath().c_str());
    if (_log >= 0) {
        close(_log);
        _log = -1;
    }
    unlink(LogPath().c_str());
    return OpenLog(error);
}

}  // namespace Net
