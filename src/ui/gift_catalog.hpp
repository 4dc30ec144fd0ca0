#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/ui/sprite.hpp"

namespace UI {

// Gift pictures are named "<price>_<words>" ("50_pie_slice", "300_hamburger"). The price only
// orders the gift dialog; nobody pays it.
class GiftCatalog {
  public:
    // The whole number before the first "_", or nothing when the name does not start with one.
    static std::optional<int> Price(std::string_view name);
    // By price, ascending, keeping the given order among equal prices; names without a price
    // come last.
    static std::vector<Platform::SpriteRef> InDialogOrder(std::vector<Platform::SpriteRef> gifts);
};

}  // namespace UI
