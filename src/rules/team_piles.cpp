/*
 * Converts a pile card by card, so an index into the result fits the pile.
 */
#include "rules/team_piles.hpp"

namespace Rules {

std::vector<Cards::CardName::Parsed> Faces(const Pile& pile) {
    std::vector<Cards::CardName::Parsed> faces;
    faces.reserve(static_cast<std::size_t>(pile.Size()));
    for (Card card : pile)
        faces.push_back(FaceOf(card));
    return faces;
}

}  // namespace Rules
