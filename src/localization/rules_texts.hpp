#pragma once

#include <string_view>

namespace Localization {

// The help texts of the games, as this program plays them (English only).
class RulesTexts {
  public:
    static std::string_view Sevens();
    static std::string_view Tablanet();
    static std::string_view MauMau();
    static std::string_view CrazyEights();
};

}  // namespace Localization
