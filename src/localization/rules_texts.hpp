#pragma once

#include <string_view>

#include "localization/translate.hpp"

namespace Localization {

// The help texts of the games, as this program plays them, in each language: the sections
// RULES, SCORING and SPECIAL CARDS (in the language's words) and the source line.
class RulesTexts {
  public:
    using Language = Translate::Language;

    static std::string_view Sevens(Language language = Language::English);
    static std::string_view Tablanet(Language language = Language::English);
    static std::string_view MauMau(Language language = Language::English);
    static std::string_view CrazyEights(Language language = Language::English);
    static std::string_view Remi(Language language = Language::English);

    // The section headings of a language, in the order above, and its source line.
    struct Headings {
        std::string_view rules, scoring, specialCards, source;
    };
    static Headings HeadingsOf(Language language);

  private:
    struct Pages {
        std::string_view sevens, tablanet, mauMau, crazyEights, remi;
    };
    static const Pages& PagesOf(Language language);
    // One file each.
    static const Pages& English();
    static const Pages& Slovene();
    static const Pages& SerboCroatian();
    static const Pages& Romanian();
};

}  // namespace Localization
