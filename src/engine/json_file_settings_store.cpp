/*
 * Loads integer and string settings from a JSON file when the store is built and writes the whole
 * set back after each change. The base class holds the values and calls Changed, which marks the
 * store dirty and runs Write; Save writes again only if that flag is still set. A bad file goes
 * through MoveAside, which clears _writable if the file has to stay where it is. Separately from
 * the values, OwnsIdentity uses a file lock to tell whether another store already holds the
 * directory.
 */
#include "engine/json_file_settings_store.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/log.hpp"

namespace Platform {

namespace fs = std::filesystem;

namespace {

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &tm);
    return buffer;
}

// A single write may accept part of the data or be interrupted by a signal, so the loop advances
// past what was taken and repeats on EINTR. On failure errno is left for the caller to report.
bool WriteAll(int fd, const std::string& data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

fs::path JsonFileSettingsStore::DefaultDirectory() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is skipped like an unset one, and HOME is tried next.
    if (xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "cardroom";
    const char* home = std::getenv("HOME");
    if (home && *home)
        return fs::path(home) / ".config" / "cardroom";
    return {};
}

JsonFileSettingsStore::JsonFileSettingsStore(fs::path directory)
    : _directory(std::move(directory)), _file(_directory / "settings.json") {
    // With no directory, _file is the bare name settings.json, which would land in the working
    // directory; clearing _writable prevents that. Values still work in memory.
    if (_directory.empty()) {
        Log::Warning(
            "[Settings] no settings directory (neither XDG_CONFIG_HOME nor HOME is set); "
            "settings will not be kept");
        _writable = false;
        return;
    }
    Load();
}

void JsonFileSettingsStore::Load() {
    std::error_code ec;
    if (!fs::exists(_file, ec))
        return;
    std::ifstream in(_file, std::ios::binary);
    std::stringstream text;
    if (in)
        text << in.rdbuf();
    if (!in || in.bad()) {
        MoveAside("cannot be read");
        return;
    }
    // The false argument makes a parse error yield a discarded value instead of an exception. An
    // empty file takes this path too and is moved aside.
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        MoveAside("is not a JSON object");
        return;
    }
    // Filled apart from the store, so one bad entry rejects the whole file and no half-loaded
    // settings remain.
    Values values;
    for (auto& [key, value] : doc.items()) {
        if (value.is_number_integer()) {
            auto n = value.get<long long>();
            // Read as long long, 18446744073709551615 would wrap to -1 and pass the int check
            // below; pinning it to the maximum makes that check reject it.
            if (value.is_number_unsigned() &&
                value.get<unsigned long long>() >
                    static_cast<unsigned long long>(std::numeric_limits<long long>::max())) {
                n = std::numeric_limits<long long>::max();
            }
            if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
                MoveAside("holds an integer out of range under \"" + key + "\"");
                return;
            }
            values.emplace(key, static_cast<int>(n));
        } else if (value.is_string()) {
            values.emplace(key, value.get<std::string>());
        } else {
            MoveAside("holds a value that is neither an integer nor a string under \"" + key +
                      "\"");
            return;
        }
    }
    // Assigned directly rather than through the setters, so loading does not count as a change and
    // triggers no write.
    MutableValues() = std::move(values);
}

void JsonFileSettingsStore::MoveAside(const std::string& reason) {
    fs::path aside = _file;
    aside += ".corrupt-" + Timestamp();
    std::error_code ec;
    // If the name is taken, say by another bad file within the same second, -1 is appended, then
    // -2 and so on.
    for (int n = 1; fs::exists(aside, ec); ++n) {
        aside = _file;
        aside += ".corrupt-" + Timestamp() + "-" + std::to_string(n);
    }
    fs::rename(_file, aside, ec);
    if (ec) {
        _writable = false;
        Log::Warning("[Settings] " + _file.string() + " " + reason +
                     " and cannot be moved aside (" + ec.message() +
                     "); using defaults and leaving the file untouched");
        return;
    }
    Log::Warning("[Settings] " + _file.string() + " " + reason + "; kept as " + aside.string() +
                 ", using defaults");
}

void JsonFileSettingsStore::Changed() {
    // Set before writing: if Write fails or is not allowed, the flag stays and Save still knows of
    // unsaved values.
    _dirty = true;
    if (_writable)
        Write();
}

JsonFileSettingsStore::~JsonFileSettingsStore() {
    // Closing the descriptor releases the lock; the negative values are states, not descriptors.
    if (_identityLock >= 0)
        ::close(_identityLock);
}

bool JsonFileSettingsStore::OwnsIdentity() {
    if (_identityLock == -2) {
        _identityLock = -1;
        if (_directory.empty())
            return true;
        std::error_code ec;
        fs::create_directories(_directory, ec);
        const int fd =
            ::open((_directory / "identity.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return true;  // nothing to share the settings with is known: use them
        // LOCK_NB makes a lock held elsewhere fail at once instead of blocking. The descriptor is
        // kept open on success because closing it would drop the lock.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            _identityLock = fd;
        } else {
            ::close(fd);
            Log::Info("Another cardroom uses these settings: this one goes online as someone new");
        }
    }
    return _identityLock >= 0 || _directory.empty();
}

bool JsonFileSettingsStore::Save() {
    if (!_dirty)
        return true;
    if (!_writable)
        return false;
    return Write();
}

bool JsonFileSettingsStore::Write() {
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [key, value] : All()) {
        if (const int* n = std::get_if<int>(&value)) {
            doc[key] = *n;
        } else {
            doc[key] = std::get<std::string>(value);
        }
    }
    std::string data = doc.dump(2) + "\n";

    auto fail = [&](const std::string& what) {
        Log::Warning("[Settings] cannot write " + _file.string() + ": " + what);
        return false;
    };
    std::error_code ec;
    fs::create_directories(_directory, ec);
    if (ec)
        return fail(ec.message());

    // The temporary file sits beside the target because a rename is atomic only within one file
    // system; the process id keeps two programs from writing the same one.
    fs::path temp = _file;
    temp += ".tmp-" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return fail(std::strerror(errno));
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
    int savedErrno = errno;
    // close stands first so that it runs even after a failed write, and its own failure counts
    // too.
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        fs::remove(temp, ec);
        return fail(std::strerror(savedErrno));
    }
    fs::rename(temp, _file, ec);
    if (ec) {
        fs::remove(temp, ec);
        return fail(ec.message());
    }
    // Make the rename itself durable.
    int dirFd = ::open(_directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    _dirty = false;
    return true;
}

}  // namespace Platform
