/*
 * Reads the price at the front of a gift's name and sorts gift pictures by it.
 */
#include "ui/gift_catalog.hpp"

#include <algorithm>
#include <charconv>
#include <limits>

namespace UI {

std::optional<int> GiftCatalog::Price(std::string_view name) {
    const std::size_t cut = name.find('_');
    if (cut == std::string_view::npos || cut == 0)
        return std::nullopt;
    int price = 0;
    const char* first = name.data();
    const char* last = name.data() + cut;
    auto [end, error] = std::from_chars(first, last, price);
    // The number must reach right up to the underscore: "12a_pie" stops at the "a" and has no
    // price. A value too large for int is an error, and a minus sign parses, so negatives are
    // refused separately.
    if (error != std::errc() || end != last || price < 0)
        return std::nullopt;
    return price;
}

std::vector<Platform::SpriteRef> GiftCatalog::InDialogOrder(
    std::vector<Platform::SpriteRef> gifts) {
    auto key = [](const Platform::SpriteRef& sprite) {
        const std::optional<int> price = sprite ? Price(sprite->name) : std::nullopt;
        // One above the largest int, computed in a wider type to avoid overflow, so even the
        // highest price sorts before unpriced or empty entries.
        return price ? static_cast<long long>(*price)
                     : static_cast<long long>(std::numeric_limits<int>::max()) + 1;
    };
    std::stable_sort(gifts.begin(), gifts.end(),
                     [&](const Platform::SpriteRef& a, const Platform::SpriteRef& b) {
                         return key(a) < key(b);
                     });
    return gifts;
}

}  // namespace UI
