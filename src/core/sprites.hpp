#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cards/card_faces.hpp"
#include "cards/card_rank.hpp"
#include "cards/card_suit.hpp"
#include "engine/ui/sprite.hpp"
#include "utils/singleton_component.hpp"

namespace Core {

// The shared image registry: avatars, flags, gifts and card faces, configured by the scene.
// Cards holds the 52 faces rank-major (index = suit + 4 * rank).
class Sprites : public Utils::SingletonComponent<Sprites>, public Cards::CardFaces {
  public:
    std::vector<Platform::SpriteRef> Avatars;
    std::vector<Platform::SpriteRef> Countries;
    std::vector<Platform::SpriteRef> Gifts;
    std::vector<Platform::SpriteRef> Cards;
    Platform::SpriteRef CardBack;

    Platform::SpriteRef GetCard(Cards::CardSuit suit, Cards::CardRank rank) const override;
    Platform::SpriteRef GetCardBack() const override { return CardBack; }

    // Nothing for an empty or unknown name.
    Platform::SpriteRef GetAvatar(std::string_view avatar) const;
    Platform::SpriteRef GetCountry(std::string_view country) const;
    // An unknown gift is an error (std::out_of_range): gifts come only from our own list.
    Platform::SpriteRef GetGift(std::string_view gift) const;

    // Sorts the four arrays by image name; the face images are named so that this gives the
    // rank-major order.
    void DoSortFrames();

    // Rebuilds the name look-ups from the arrays (done on creation; call after changing them).
    void BuildLookups();

  protected:
    void OnCreate() override;
    void OnDestroyed() override;

  private:
    using Lookup = std::unordered_map<std::string, Platform::SpriteRef>;
    static Lookup MakeLookup(const std::vector<Platform::SpriteRef>& sprites);
    static Platform::SpriteRef Find(const Lookup& lookup, std::string_view name);

    Lookup _avatars;
    Lookup _countries;
    Lookup _gifts;
};

}  // namespace Core
