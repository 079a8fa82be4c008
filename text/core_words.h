#pragma once

#include <array>
#include <string_view>

// The texts the core words itself, in Polish, as the sources of the
// language files; "%1" and "%2" stand for the names and numbers put in
// (Filled). A front end fills a Catalog with the translation of each.
namespace fazorys::words {

// What a typed line did where the interpreter stays silent.
inline constexpr std::string_view kUnknownCommand = "Nieznane polecenie „%1” — nic się nie zmieniło.";
inline constexpr std::string_view kNoSuchPhasor = "Nie ma wskazu %1 — nic się nie zmieniło.";
inline constexpr std::string_view kMissingName = "Brakuje nazwy wskazu — nic się nie zmieniło.";
inline constexpr std::string_view kStartsAtCentre = "T z jedną nazwą: wskaz %1 zaczyna się znów w środku.";
inline constexpr std::string_view kSumIsCopy = "Suma z jednym składnikiem: %1 jest kopią %2.";
inline constexpr std::string_view kAlreadyDeleted = "Wskaz %1 był już usunięty — nic się nie zmieniło.";
inline constexpr std::string_view kUsesDeleted = "Użyto ostatnich wartości usuniętego wskazu %1.";
inline constexpr std::string_view kSeparatorRefused = "Separator dziesiętny to „%1”.";
inline constexpr std::string_view kMarkerLeftOut = "Link zaznacza kąt %1, ale nie ma wskazu %2; pominięto ten znacznik.";
inline constexpr std::string_view kMoreMarkersLeftOut =
    "Pominięto też inne znaczniki linku, którym brakuje wskazów (%1).";

// The status line: the phasors outside the picture, and its button.
inline constexpr std::string_view kOneOutside = "Wskaz %1 wychodzi poza rysunek.";
inline constexpr std::string_view kManyOutside = "Wskazy %1 wychodzą poza rysunek.";
inline constexpr std::string_view kFitScales = "Dopasuj skale";

// A power factor's character, drawn beside a marked angle.
inline constexpr std::string_view kInductive = "ind.";
inline constexpr std::string_view kCapacitive = "poj.";

// The errors of a full table and of too many angle markers.
inline constexpr std::string_view kTableFull = "Tabela wektorów jest pełna: można zdefiniować najwyżej 20 wektorów. "
                                               "Usuń wektor poleceniem K albo wyczyść tabelę poleceniem C.";
inline constexpr std::string_view kTooManyAngleMarkers =
    "Za dużo znaczników kątów: można zaznaczyć najwyżej 400 kątów, po jednym dla każdej pary wektorów. "
    "Usuń znaczniki kątów i zaznacz potrzebne kąty od nowa.";

// Every text above, for the front ends that fill a catalog and for the
// check that every language file translates each.
inline constexpr std::array kAll = {
    kUnknownCommand, kNoSuchPhasor, kMissingName, kStartsAtCentre, kSumIsCopy, kAlreadyDeleted,
    kUsesDeleted, kSeparatorRefused, kMarkerLeftOut, kMoreMarkersLeftOut, kOneOutside, kManyOutside,
    kFitScales, kInductive, kCapacitive, kTableFull, kTooManyAngleMarkers,
};

} // namespace fazorys::words
