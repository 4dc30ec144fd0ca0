/*
 * Turns script text into a flat list of commands and gives up at the first line it cannot
 * understand. Load reads a file and hands its text to Parse, which strips comments, splits lines
 * into words and passes each command to ParseCommand. The helpers share a word index that moves
 * forward as arguments are consumed, and leftover words are an error. ParseCommand returns only a
 * reason, or nothing on success; Parse puts the source and line number in front of it.
 */
#include "app/input_script.hpp"

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

namespace App {

namespace {

using Kind = InputScript::Command::Kind;

// The whole word must be one finite number: "1.5" and "1e3" pass, "1.5s", "inf" and "nan" do not.
// On failure out keeps its value.
bool ParseNumber(const std::string& word, double& out) {
    if (word.empty())
        return false;
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    // The end pointer catches trailing characters; the finite check also catches overflow, since
    // strtod turns "1e999" into infinity.
    if (end != word.c_str() + word.size() || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

// Reads "X Y" or "@Name" from the words starting at `index`, moving past them.
bool ParsePoint(const std::vector<std::string>& words, std::size_t& index,
                InputScript::Point& out) {
    if (index >= words.size())
        return false;
    // A lone "@" has no name, so it falls through to the coordinates and fails there as a number.
    if (words[index].size() > 1 && words[index][0] == '@') {
        out.object = words[index].substr(1);
        ++index;
        return true;
    }
    double x = 0, y = 0;
    // Both words are checked before index or out change, so a failed point consumes nothing.
    if (index + 1 >= words.size() || !ParseNumber(words[index], x) ||
        !ParseNumber(words[index + 1], y) || x < 0 || y < 0)
        return false;
    out.at = {static_cast<float>(x), static_cast<float>(y)};
    index += 2;
    return true;
}

// Splits on runs of whitespace, so a blank line gives an empty list.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// Parses the command that starts at words[index]; the rest of the line must be used up.
std::optional<std::string> ParseCommand(const std::string& line, std::vector<std::string> words,
                                        std::size_t index, InputScript::Command& command) {
    const std::string& verb = words[index++];
    // Final check of the commands with a fixed number of arguments. For "click 10 20 30" the point
    // leaves index at 3 of 4 words, so "30" is reported as unexpected.
    auto done = [&]() -> std::optional<std::string> {
        if (index != words.size())
            return "unexpected \"" + words[index] + "\" after " + verb;
        return std::nullopt;
    };
    if (verb == "wait") {
        command.kind = Kind::Wait;
        // The size test must come first: it keeps words[index++] from reading past the end when
        // the argument is absent.
        if (index >= words.size() || !ParseNumber(words[index++], command.seconds) ||
            command.seconds < 0)
            return "wait needs seconds";
        return done();
    }
    if (verb == "click") {
        command.kind = Kind::Click;
        if (!ParsePoint(words, index, command.from))
            return "click needs X Y or @Name";
        return done();
    }
    if (verb == "drag") {
        command.kind = Kind::Drag;
        // The left point is parsed first and moves index, so the second starts where it ended.
        // "drag @Card 300 200" takes word 1 as the object, then words 2 and 3 as the target; the
        // two forms can be mixed.
        if (!ParsePoint(words, index, command.from) || !ParsePoint(words, index, command.to))
            return "drag needs two points";
        return done();
    }
    if (verb == "until") {
        command.kind = Kind::Until;
        // ParsePoint also accepts coordinates, so the empty-object test is what rejects "until 10
        // 20 5".
        if (!ParsePoint(words, index, command.from) || command.from.object.empty() ||
            index >= words.size() || !ParseNumber(words[index++], command.seconds) ||
            command.seconds < 0)
            return "until needs @Name and seconds";
        return done();
    }
    if (verb == "wheel") {
        command.kind = Kind::Wheel;
        // No sign check here, unlike the commands that hold seconds: negative notches turn the
        // wheel the other way.
        if (!ParsePoint(words, index, command.from) || index >= words.size() ||
            !ParseNumber(words[index++], command.seconds))
            return "wheel needs a point and notches";
        return done();
    }
    if (verb == "key") {
        command.kind = Kind::Key;
        if (index >= words.size())
            return "key needs a name";
        const auto key = InputScript::KeyFromName(words[index]);
        if (!key)
            return "unknown key " + words[index];
        command.key = *key;
        ++index;
        return done();
    }
    if (verb == "text") {
        command.kind = Kind::Text;
        // Everything after the verb and one space, as written.
        const auto at = line.find("text");
        // Cut from the raw line because joining the split words would lose repeated spaces: "text
        // a  b" with two spaces after the verb types " a  b". The verb is the first word, so the
        // first "text" found is the verb itself.
        command.text = line.substr(at + 4);
        if (!command.text.empty() && (command.text[0] == ' ' || command.text[0] == '\t'))
            command.text.erase(0, 1);
        if (command.text.empty())
            return "text needs words";
        return std::nullopt;
    }
    if (verb == "screenshot" || verb == "dump") {
        command.kind = verb == "dump" ? Kind::Dump : Kind::Screenshot;
        if (index >= words.size())
            return verb + " needs a file";
        command.text = words[index++];
        return done();
    }
    if (verb == "quit") {
        command.kind = Kind::Quit;
        return done();
    }
    return "unknown command " + verb;
}

}  // namespace

// Names match exactly, including case: "Enter" is found, "enter" is not.
std::optional<Platform::Key> InputScript::KeyFromName(const std::string& name) {
    using Platform::Key;
    static constexpr std::array<std::pair<const char*, Key>, 12> names{{
        {"Escape", Key::Escape},
        {"Enter", Key::Enter},
        {"Backspace", Key::Backspace},
        {"Delete", Key::Delete},
        {"Tab", Key::Tab},
        {"Space", Key::Space},
        {"Left", Key::Left},
        {"Right", Key::Right},
        {"Up", Key::Up},
        {"Down", Key::Down},
        {"Home", Key::Home},
        {"End", Key::End},
    }};
    for (const auto& [text, key] : names)
        if (name == text)
            return key;
    return std::nullopt;
}

std::optional<InputScript> InputScript::Parse(const std::string& text, const std::string& source,
                                              std::string& error) {
    InputScript script;
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        // Comments go before the line is split, so a '#' ends the line even inside a word or the
        // words of a text command.
        if (const auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        // getline removes only the newline, so a file with CRLF endings leaves a '\r' that would
        // otherwise end up in typed text.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::vector<std::string> words = Words(line);
        if (words.empty())
            continue;
        auto fail = [&](const std::string& why) {
            error = source + ":" + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        std::size_t index = 0;
        if (words[0] == "at") {
            Command at;
            at.kind = Kind::At;
            at.line = number;
            if (words.size() < 2 || !ParseNumber(words[1], at.seconds) || at.seconds < 0)
                return fail("at needs seconds");
            // The time becomes a command of its own. "at 5 click 10 20" yields At with 5 seconds
            // and then Click, both carrying the same line number; "at 5" alone yields just the At.
            script.commands.push_back(at);
            index = 2;
            if (index == words.size())
                continue;
            if (words[index] == "at")
                return fail("one at per line");
            // The command after "at T" is the rest of the line.
            const auto verbAt = line.find(words[index], line.find(words[1]) + words[1].size());
            // The line itself is shortened, not just the index, because the text command reads the
            // raw line. The search starts after the number: "at 2 text 2 text" is cut at the first
            // "text", leaving "text 2 text".
            line = line.substr(verbAt);
        }
        Command command;
        command.line = number;
        if (auto why = ParseCommand(line, Words(line), 0, command))
            return fail(*why);
        script.commands.push_back(std::move(command));
    }
    // Text with nothing but blank lines and comments gives an empty script, which is not an error.
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read the script " + file;
        return std::nullopt;
    }
    std::stringstream text;
    // An empty file inserts no characters and sets the stream's fail bit, but str() still returns
    // an empty string, so it parses as an empty script.
    text << in.rdbuf();
    return Parse(text.str(), file, error);
}

}  // namespace App
