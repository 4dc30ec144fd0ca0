/*
 * Serves images out of the scene's arrays: avatars, countries and gifts through maps keyed by
 * image name, cards directly by index. Creation builds the maps first and then registers the
 * object as a source of card faces; destruction withdraws it. The maps are filled from the arrays
 * once, so a later change to an array shows in them only after BuildLookups.
 */
#include "core/sprites.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/log.hpp"

namespace Core {

void Sprites::OnCreate() {
    BuildLookups();
    Cards::CardFaces::Register(this);
}

void Sprites::OnDestroyed() {
    Platform::EngineScope scope(GetEngine());
    Cards::CardFaces::Unregister(this);
    Utils::SingletonComponent<Sprites>::OnDestroyed();
}

void Sprites::BuildLookups() {
    _avatars = MakeLookup(Avatars);
    _countries = MakeLookup(Countries);
    _gifts = MakeLookup(Gifts);
}

Sprites::Lookup Sprites::MakeLookup(const std::vector<Platform::SpriteRef>& sprites) {
    Lookup lookup;
    for (const auto& sprite : sprites) {
        // Empty entries are skipped, and emplace keeps the first of two images with the same name.
        if (sprite)
            lookup.emplace(sprite->name, sprite);
    }
    return lookup;
}

Platform::SpriteRef Sprites::Find(const Lookup& lookup, std::string_view name) {
    if (name.empty())
        return nullptr;
    auto it = lookup.find(std::string(name));
    return it == lookup.end() ? nullptr : it->second;
}

Platform::SpriteRef Sprites::GetCard(Cards::CardSuit suit, Cards::CardRank rank) const {
    // Suit 2 with rank 3 gives 2 + 4 * 3 = 14; a negative sum wraps to a huge index and fails the
    // check below.
    const auto index = static_cast<size_t>(static_cast<int>(suit) + 4 * static_cast<int>(rank));
    if (index >= Cards.size()) {
        throw std::out_of_range("no face image " + std::to_string(index) + " among " +
                                std::to_string(Cards.size()));
    }
    return Cards[index];
}

Platform::SpriteRef Sprites::GetAvatar(std::string_view avatar) const {
    return Find(_avatars, avatar);
}

Platform::SpriteRef Sprites::GetCountry(std::string_view country) const {
    return Find(_countries, country);
}

Platform::SpriteRef Sprites::GetGift(std::string_view gift) const {
    auto it = _gifts.find(std::string(gift));
    if (it == _gifts.end())
        throw std::out_of_range("unknown gift \"" + std::string(gift) + "\"");
    return it->second;
}

void Sprites::DoSortFrames() {
    const auto byName = [](const Platform::SpriteRef& a, const Platform::SpriteRef& b) {
        // An empty entry counts as an empty name and sorts to the front, so one in Cards puts the
        // first face at index 1.
        return (a ? a->name : std::string()) < (b ? b->name : std::string());
    };
    for (auto* frames : {&Avatars, &Countries, &Gifts, &Cards}) {
        std::stable_sort(frames->begin(), frames->end(), byName);
    }
    Platform::Log::Debug(Owner().Name() + ".frames have been sorted alphabetically.");
}

}  // namespace Core
