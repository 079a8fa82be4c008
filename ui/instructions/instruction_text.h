#pragma once

#include <array>
#include <string_view>

namespace fazorys {

// The instruction panel's text, line by line; every blank counts.
inline constexpr std::array<std::string_view, 32> kInstructionLines = {
    "Program pozwala na prezentację wykresów wektorowych pradów i napięć ",
    "w układach prądu zmiennego sinusoidalnego.",
    "",
    "POLECENIA:",
    "Polecenie składa się z kilku słów i liczb oddzielonych spacjami.",
    "Pierwsza litera polecenia określa jego znaczenie (wielkość litery nie ma ",
    "znaczenia).",
    "UWAGA: Program nie jest odporny na błędy składniowe!!! ",
    "",
    "--------------------------------------------------------------------",
    "U - wprowadzanie nowego napięcia:",
    "     UR 12 -4       - składowe kartezjańskie (sposób domyślny)",
    "     U1 3 4 k       - składowe kartezjańskie",
    "     U2 10 60 b     - składowe biegunowe",
    "",
    "I - wprowadzanie nowego prądu:",
    "     Ix 10 30       - składowe kartezjańskie (sposób domyślny)",
    "     I1 -2 0 k      - składowe kartezjańskie",
    "     I2 4 -90 b     - składowe biegunowe",
    "",
    "S - sumowanie wektorów",
    "     s Ux U1 U2     - tworzy wektor Ux jako sumę wektorów U1 i U2",
    "",
    "T - przesnięcie początku wektora do końca innego wektora",
    "     t U1 U2        - wektor U1 przesuwany jest do końca wektora U2",
    "",
    "K - kasowanie wektora:",
    "     k U2           - kasowanie wektora U2",
    "",
    "C - czyszczenie danych:",
    "     c              - kasuj wszystkie wektory",
    "--------------------------------------------------------------------",
};

} // namespace fazorys
