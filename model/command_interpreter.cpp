#include "model/command_interpreter.h"

#include "text/errors.h"
#include "text/number_text.h"
#include "text/utf8.h"

#include <array>

namespace fazorys {

namespace {

bool IsBlank(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

std::string_view TrimBlanks(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

char CommandLetter(std::string_view word)
{
    const char c = word.empty() ? '\0' : word.front();
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Word n of the line, numbered 1 to 10 as the commands count them: views
// into the line, which outlives them.
class Words
{
public:
    explicit Words(std::string_view line)
        : m_words(SplitCommandWords(line))
    {
    }
    std::string_view operator[](std::size_t n) const { return m_words[n - 1]; }

private:
    std::array<std::string_view, kCommandWords> m_words;
};

std::string CutName(std::string_view word)
{
    return std::string(LeftCharacters(word, MaxNameLength));
}

// U and I: name first, then the two numbers and the other form, kind,
// origin, and the active flag last, so a failure leaves the slot inactive.
void NewPhasor(VectorRecord &t, const Words &w, VectorKind kind, std::string_view separator)
{
    t.name = CutName(w[1]);
    if (w[4] == "b") {
        t.magnitude = TextToDouble(w[2], separator);
        t.angle = TextToDouble(w[3], separator);
        CartesianFromPolar(t);
    } else {
        t.re = TextToDouble(w[2], separator);
        t.im = TextToDouble(w[3], separator);
        PolarFromCartesian(t);
    }
    t.kind = kind;
    t.originX = 0;
    t.originY = 0;
    t.active = 1;
}

// S: both inputs are read before anything is stored, so the target may be
// one of them.
void Sum(VectorRecord &t, const VectorRecord &a, const VectorRecord &b, const Words &w)
{
    const double reA = a.re, reB = b.re, imA = a.im, imB = b.im;
    t.re = StoreDouble(Extended(reA) + reB);
    t.im = StoreDouble(Extended(imA) + imB);
    PolarFromCartesian(t);
    t.name = CutName(w[2]);
    t.kind = CommandLetter(w[2]) == 'U' ? Voltage : Current;
    t.originX = 0;
    t.originY = 0;
    t.active = 1;
}

} // namespace

std::string_view NextWord(std::string_view &rest)
{
    const std::string_view trimmed = TrimBlanks(rest);
    const std::size_t space = trimmed.find(' ');
    if (space == std::string_view::npos) {
        rest = {};
        return trimmed;
    }
    rest = trimmed.substr(space + 1);
    return trimmed.substr(0, space);
}

std::array<std::string_view, kCommandWords> SplitCommandWords(std::string_view line)
{
    std::array<std::string_view, kCommandWords> words;
    for (std::string_view &word : words)
        word = NextWord(line);
    return words;
}

void ExecuteCommand(VectorTable &table, std::string_view line, std::string_view decimalSeparator, CommandHost &host)
{
    if (TrimBlanks(line).empty())
        return;
    const int t = table.FirstFreeSlot();

    const Words w(line);

    // With every slot active, U, I and S work on a scratch record: the user
    // still sees the error the command would raise, otherwise the table-full
    // error, and no phasor changes.
    VectorRecord scratch;
    VectorRecord &target = t != 0 ? table[t] : scratch;

    switch (CommandLetter(w[1])) {
    case 'U':
    case 'I':
        NewPhasor(target, w, CommandLetter(w[1]) == 'U' ? Voltage : Current, decimalSeparator);
        break;
    case 'S': {
        const int a = table.FindVector(w[3]);
        const int b = table.FindVector(w[4]);
        if (a == 0 || b == 0)
            return;
        Sum(target, table[a], table[b], w);
        break;
    }
    case 'T': {
        const int a = table.FindVector(w[2]);
        const int b = table.FindVector(w[3]);
        if (a == 0 || b == 0)
            return;
        const VectorRecord &from = table[b];
        table[a].originX = StoreDouble(Extended(from.originX) + from.re);
        table[a].originY = StoreDouble(Extended(from.originY) + from.im);
        return;
    }
    case 'K': {
        const int a = table.FindVector(w[2]);
        if (a != 0)
            table[a].active = 0;
        return;
    }
    case 'C':
        if (host.ConfirmClear())
            table.DeactivateAll();
        host.ClearLog();
        return;
    default:
        return;
    }
    if (t == 0)
        throw TableFullError();
}

} // namespace fazorys
