/*
 * Turns a run's text output back into values that tests can compare. One half picks the numbered
 * state lines out of a log, and counting moves builds on that list. The other half walks an
 * indented dump in which leading spaces give the nesting, so depth alone tells where an object's
 * subtree ends.
 */
#include "programs/cardroom_ui_log.hpp"

#include <regex>
#include <sstream>

namespace CardroomTest {

namespace {

std::size_t Depth(const std::string& line) {
    const std::size_t depth = line.find_first_not_of(' ');
    return depth == std::string::npos ? line.size() : depth;
}

// The object's name: the line without its indent and its quoted text.
std::string NameOf(const std::string& line) {
    std::string name = line.substr(Depth(line));
    if (const std::size_t quote = name.find(" \""); quote != std::string::npos)
        name.resize(quote);
    return name;
}

}  // namespace

std::vector<StateLine> StateLines(const std::string& output) {
    // "[debug] Played 4\t6.718" gives {"Played", 4}; a line without the tab after its number is
    // skipped.
    static const std::regex line(R"(^\[debug\] (\w+) (\d+)\t)");
    std::vector<StateLine> states;
    std::istringstream in(output);
    for (std::string text; std::getline(in, text);) {
        std::smatch match;
        if (std::regex_search(text, match, line))
            states.push_back({match[1], std::stoi(match[2])});
    }
    return states;
}

int CountStates(const std::string& output, const std::set<std::string>& moves) {
    int count = 0;
    for (const StateLine& line : StateLines(output))
        count += moves.contains(line.state) ? 1 : 0;
    return count;
}

std::vector<std::string> ChildrenIn(const std::string& tree, const std::string& parent) {
    std::vector<std::string> children;
    std::istringstream in(tree);
    std::size_t parentDepth = std::string::npos;
    for (std::string line; std::getline(in, line);) {
        // An empty line has depth 0 and would otherwise end the parent's block early.
        if (line.empty())
            continue;
        const std::size_t depth = Depth(line);
        // npos means the parent has not been found yet.
        if (parentDepth == std::string::npos) {
            if (NameOf(line) == parent)
                parentDepth = depth;
            continue;
        }
        if (depth <= parentDepth)
            break;
        // Each level indents by two spaces, so deeper descendants are passed over.
        if (depth == parentDepth + 2)
            children.push_back(NameOf(line));
    }
    return children;
}

std::string TextOf(const std::string& tree, const std::string& name) {
    std::istringstream in(tree);
    for (std::string line; std::getline(in, line);) {
        const std::string object = line.substr(Depth(line));
        // For name Label and object Label "Hi" (10 characters), this takes 10 - 5 - 3 = 2
        // characters from index 7: Hi.
        if (object.starts_with(name + " \"") && object.ends_with("\""))
            return object.substr(name.size() + 2, object.size() - name.size() - 3);
    }
    return {};
}

}  // namespace CardroomTest
