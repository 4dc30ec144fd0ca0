/*
 * Gives each card a place object of its own and lays all the places out again whenever one comes
 * or goes. ReserveSlot and ReleaseSlot change the list and call LayOut, which passes the number of
 * places and the root's size to Arrange. Arrange only calculates and touches no objects.
 */
#include "cards/spread_stack.hpp"

#include <algorithm>

#include "engine/game_object.hpp"

namespace Cards {

std::vector<SpreadStack::Place> SpreadStack::Arrange(int count, Platform::Vec2 area,
                                                     Platform::Vec2 cardSize, float gap) {
    std::vector<Place> places;
    if (count <= 0 || cardSize.x <= 0 || cardSize.y <= 0)
        return places;
    // The scale each number of columns allows; near the largest, fewer rows read better.
    auto scaleFor = [&](int columns) {
        // Rounded up, so that a part-filled row counts: 7 cards in 3 columns need 3 rows.
        const int rows = (count + columns - 1) / columns;
        const float across = (area.x - gap * static_cast<float>(columns - 1)) /
                             (cardSize.x * static_cast<float>(columns));
        const float down =
            (area.y - gap * static_cast<float>(rows - 1)) / (cardSize.y * static_cast<float>(rows));
        // Never above full size, and 0 where the gaps alone use up the area.
        return std::max(0.0f, std::min({1.0f, across, down}));
    };
    float best = 0;
    for (int columns = 1; columns <= count; ++columns)
        best = std::max(best, scaleFor(columns));
    // Of the column counts that come close to the largest scale, the most: the fewest rows.
    int columns = 1;
    // Four cards of 90 by 126 with a gap of 8 in 380 by 268: two columns allow scale 1, four allow
    // 356 / 360 = 0.99, so the cards lie in one row.
    for (int c = 1; c <= count; ++c)
        if (scaleFor(c) >= best * 0.9f)
            columns = c;
    const float scale = scaleFor(columns);
    const int rows = (count + columns - 1) / columns;
    const Platform::Vec2 size = cardSize * scale;
    const float rowHeight = size.y + gap;
    // The centre of the top row, with y going up: two rows 126 high and 8 apart give 260 / 2 - 63
    // = 67, and the second row lies at -67.
    const float top = (static_cast<float>(rows) * rowHeight - gap) / 2 - size.y / 2;
    for (int i = 0; i < count; ++i) {
        const int row = i / columns;
        // The last row may be shorter and is centred by its own length: of 5 cards in 3 columns it
        // holds 2.
        const int inRow = std::min(columns, count - row * columns);
        const int column = i % columns;
        const float rowWidth = static_cast<float>(inRow) * (size.x + gap) - gap;
        const float x = -rowWidth / 2 + size.x / 2 + static_cast<float>(column) * (size.x + gap);
        places.push_back({{x, top - static_cast<float>(row) * rowHeight}, size});
    }
    return places;
}

Platform::GameObject* SpreadStack::ReserveSlot() {
    Platform::GameObject* root = Root ? Root : &Owner();
    Platform::GameObject* place = Platform::GameObject::Create("Place", root);
    _places.emplace_back(place);
    // Done before the place is returned, so the caller gets it at its new position and size.
    LayOut();
    return place;
}

void SpreadStack::ReleaseSlot(Platform::GameObject* slot) {
    auto found = std::find_if(_places.begin(), _places.end(),
                              [slot](const auto& place) { return place.Get() == slot; });
    // A slot that is not one of these places is left alone.
    if (found == _places.end())
        return;
    _places.erase(found);
    Platform::GameObject::Destroy(slot);
    LayOut();
}

void SpreadStack::OnDeactivate() {
    CardStack::OnDeactivate();
    for (auto& place : _places)
        Platform::GameObject::Destroy(place.Get());
    _places.clear();
}

void SpreadStack::LayOut() {
    // Places destroyed elsewhere go first, so that they take no room and the loop below meets no
    // empty reference.
    _places.erase(std::remove_if(_places.begin(), _places.end(), [](const auto& p) { return !p; }),
                  _places.end());
    const Platform::GameObject* root = Root ? Root : &Owner();
    const std::vector<Place> places =
        Arrange(static_cast<int>(_places.size()), root->Transform().Size(), CardSize, Gap);
    // Counts the results and not _places, because Arrange returns none for a card size of zero or
    // less.
    for (std::size_t i = 0; i < places.size(); ++i) {
        Platform::RectTransform& t = _places[i]->Transform();
        t.SetAnchorMin({0.5f, 0.5f});
        t.SetAnchorMax({0.5f, 0.5f});
        t.SetPivot({0.5f, 0.5f});
        t.SetSizeDelta(places[i].size);
        t.SetAnchoredPosition(places[i].centre);
    }
}

}  // namespace Cards
