#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fazorys {

// A language the program's words are written in, by its code ("pl", "en",
// "fr"; lower case): Polish, the program's own, or the language of a
// language file. Language::Polish and Language::English name the two the
// rules below know without any file.
class Language
{
public:
    static const Language Polish;
    static const Language English;

    explicit Language(std::string_view code);

    const std::string &code() const { return m_code; }

    bool operator==(const Language &) const = default;

private:
    std::string m_code;
};

inline const Language Language::Polish{"pl"};
inline const Language Language::English{"en"};

// The language in force for a list of preferred languages, most preferred
// first, as a system or a browser gives them ("pl-PL", "en_US.UTF-8", "de"):
// Polish when the first names Polish or when there is none (an empty list, or
// one holding only the C or POSIX locale, as scripts and tests run under);
// English otherwise.
Language LanguageOfPreferences(const std::vector<std::string> &preferred);

// The code of the language in force among `available` (codes such as "pl",
// "en", "fr": the languages the program has words for) for a list of
// preferred languages, as LanguageOfPreferences decides between Polish and
// the rest: Polish when the first preferred language names it or when none is
// preferred; the first preferred language when it is available; otherwise
// English.
std::string LanguageCodeOfPreferences(const std::vector<std::string> &preferred,
                                      const std::vector<std::string> &available);

// The preferred languages a process's environment gives its messages, from
// the values of LANGUAGE, LC_ALL, LC_MESSAGES and LANG (empty when unset), as
// the C library chooses: the first of LC_ALL, LC_MESSAGES and LANG that is
// set names the messages' locale; under the C or POSIX locale there is no
// preference and LANGUAGE is not read; otherwise LANGUAGE's colon-separated
// list, when set, comes before the locale's own language.
std::vector<std::string> PreferredLanguagesOfEnvironment(std::string_view language, std::string_view lcAll,
                                                         std::string_view lcMessages, std::string_view lang);

// A language's code as a user gives it ("pl", "EN", "fr": two or three
// letters a to z, any case); nothing for any other word. Whether the program
// has words for it is the front end's to ask (its language files).
std::optional<Language> LanguageOfCode(std::string_view code);

// The short code of a language: "pl", "en", "fr".
std::string_view LanguageCode(const Language &language);

} // namespace fazorys
