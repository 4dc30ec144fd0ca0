/*
 * Searches JSON messages for the names of cards that their receiver may not see. Scan works out
 * the hidden names for a seat from the true room properties, lets FirstHidden walk the message,
 * and counts the frame, plus a leak when a name is found.
 */
#include "sim/leak_watch.hpp"

namespace Sim {

namespace {

void AddPile(const Net::PropertySet& truth, const std::string& key, std::set<std::string>& out) {
    const auto found = truth.find(key);
    if (found != truth.end() && found->second.Kind() == Net::ValueKind::StringArray)
        out.insert(found->second.AsStrings().begin(), found->second.AsStrings().end());
}

}  // namespace

std::set<std::string> LeakWatch::HiddenCards(const Net::PropertySet& truth, int audience,
                                             int players) {
    std::set<std::string> hidden;
    AddPile(truth, "Deck", hidden);
    // An audience of -1 equals no seat, so every hand is hidden from it.
    for (int seat = 0; seat < players; ++seat)
        if (seat != audience)
            AddPile(truth, "Hand" + std::to_string(seat), hidden);
    return hidden;
}

std::string LeakWatch::FirstHidden(const nlohmann::json& message,
                                   const std::set<std::string>& hidden) {
    if (message.is_string()) {
        // The whole string has to equal a card name; a longer text that contains one is no match.
        const auto& text = message.get_ref<const std::string&>();
        return hidden.contains(text) ? text : std::string();
    }
    if (message.is_object()) {
        for (const auto& [key, value] : message.items()) {
            if (hidden.contains(key))
                return key;
            if (std::string found = FirstHidden(value, hidden); !found.empty())
                return found;
        }
    } else if (message.is_array()) {
        for (const auto& element : message)
            if (std::string found = FirstHidden(element, hidden); !found.empty())
                return found;
    }
    // Also reached by numbers, booleans and null, which cannot name a card.
    return {};
}

bool LeakWatch::Scan(std::string_view room, int seat, long frame, std::string_view text,
                     const nlohmann::json& message, const Net::PropertySet& truth, int players) {
    ++_frames;
    const std::string card = FirstHidden(message, HiddenCards(truth, seat, players));
    if (card.empty())
        return false;
    // Counts leaking frames, one per frame however many cards it names; the report is built for
    // the first alone.
    if (_leaks++ == 0)
        _first = "room " + std::string(room) + ", seat " + std::to_string(seat) + ", frame " +
                 std::to_string(frame) + ": card " + card + " hidden from it in " +
                 std::string(text);
    return true;
}

}  // namespace Sim
