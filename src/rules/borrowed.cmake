# The files of other folders the rules core builds on (relative to src/), for every build that
# compiles the rules core: this one and the fuzz targets'.
set(cardroom_rules_borrowed
    cards/card_name.cpp utils/subtractive_random.cpp algorithms/algorithms.cpp
    games/remi/rules/melds.cpp)
