/*
 * Turns the text of command-line options into checked values, and finds out whether two outputs
 * lead to one file. Bad text comes back as an empty optional; a bad three-phase spec also puts a
 * message into the caller's error string, which a good spec leaves as it was. Paths are compared
 * in a resolved form, while the message quotes them as they were given.
 */
#include "app/cli/option_values.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace fazorys {
namespace {

// The file a path names, to tell whether two outputs would write the same
// one: symbolic links, "." and ".." are resolved as far as the path exists.
// "-" is standard output.
QString OutputFile(const QString &path)
{
    // Taken out first, since as a path it would resolve to a file of that name in the current
    // folder.
    if (path == QLatin1String("-"))
        return path;
    QFileInfo info(path);
    // A link to a file not yet made has no canonical path: follow it by hand.
    for (int links = 0; info.isSymLink() && !info.exists() && links < 40; ++links)
        info = QFileInfo(info.symLinkTarget());
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    // For a file not yet made the folder is resolved and the name added, so a file reached through
    // a linked folder matches the same file reached directly.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (!folder.isEmpty())
        return folder + QLatin1Char('/') + info.fileName();
    // Without an existing folder only the text of the path can be tidied.
    return QDir::cleanPath(info.absoluteFilePath());
}

// A finite number written with a point, as --phase takes it.
std::optional<double> SpecNumber(const QString &text)
{
    bool isNumber = false;
    const double value = text.toDouble(&isNumber);
    if (!isNumber || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

std::optional<Size> ParseSize(const QString &text)
{
    // Nine digits at most keep toInt from overflowing: 999999999 still fits an int and is then
    // refused by the limit below.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,9})x(\\d{1,9})$"));
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const Size size{match.captured(1).toInt(), match.captured(2).toInt()};
    if (size.width > kMaxSurfaceSide || size.height > kMaxSurfaceSide)
        return std::nullopt;
    return size;
}

std::optional<std::string> SharedOutput(const std::vector<Output> &outputs)
{
    // Resolved once per output, at the same index as in outputs, so the pairs below compare plain
    // strings.
    std::vector<QString> files;
    for (const Output &output : outputs)
        files.push_back(OutputFile(output.path));
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        for (std::size_t j = i + 1; j < outputs.size(); ++j) {
            if (files[i] == files[j])
                return std::string(outputs[i].option) + " " + outputs[i].path.toStdString() + " and " +
                    outputs[j].option + " " + outputs[j].path.toStdString() + " name the same file";
        }
    }
    return std::nullopt;
}

std::optional<ThreePhaseSet> ParseThreePhaseSpec(const QString &spec, std::string &error)
{
    const std::string example = ", for example 230,0,abc,lines,load=10:0.8:ind";
    // split gives at least one field, even for an empty spec, so first() has something to read.
    const QStringList fields = spec.split(QLatin1Char(','));
    ThreePhaseSet set;
    const auto voltage = SpecNumber(fields.first());
    if (!voltage || !(*voltage > 0)) {
        error = "--three-phase starts with the phase voltage, a number above 0" + example;
        return std::nullopt;
    }
    set.phaseVoltage = *voltage;
    // Fields after the voltage may come in any order, but each kind once; what is left out keeps
    // the value ThreePhaseSet starts with.
    bool angleSeen = false, sequenceSeen = false, linesSeen = false, loadSeen = false;
    for (qsizetype k = 1; k < fields.size(); ++k) {
        const QString &field = fields[k];
        // Marks a kind of field as seen and tells whether it already was. "abc" and "acb" share
        // one flag, so "230,abc,acb" is refused as a repeat.
        const auto repeated = [&](bool &seen) {
            const bool again = seen;
            seen = true;
            if (again)
                error = "--three-phase gives " + field.toStdString() + " twice" + example;
            return again;
        };
        // A bare number is an angle only straight after the voltage: in "230,abc,30" the 30 falls
        // through to the last branch, which adds the hint about the place.
        if (k == 1 && SpecNumber(field)) {
            angleSeen = true;
            set.firstAngle = *SpecNumber(field);
        } else if (field == QLatin1String("abc") || field == QLatin1String("acb")) {
            if (repeated(sequenceSeen))
                return std::nullopt;
            set.sequence = field == QLatin1String("abc") ? PhaseSequence::Abc : PhaseSequence::Acb;
        } else if (field == QLatin1String("lines")) {
            if (repeated(linesSeen))
                return std::nullopt;
            set.lineVoltages = true;
        } else if (field.startsWith(QLatin1String("load="))) {
            if (repeated(loadSeen))
                return std::nullopt;
            // Padding to three parts makes parts[1] and parts[2] readable for a short text:
            // "load=10:0.8" gets an empty third part and fails the test of the character. Surplus
            // parts are kept, so the size test refuses them.
            QStringList parts = field.mid(5).split(QLatin1Char(':'));
            while (parts.size() < 3)
                parts.append(QString());
            // -1 stands for an unreadable number, as it fails both range tests below.
            const double current = SpecNumber(parts[0]).value_or(-1);
            const double factor = SpecNumber(parts[1]).value_or(-1);
            const bool inductive = parts[2] == QLatin1String("ind");
            const bool capacitive = parts[2] == QLatin1String("cap") || parts[2] == QLatin1String("poj");
            if (parts.size() != 3 || !(current >= 0) || !(factor >= 0 && factor <= 1) || !(inductive || capacitive)) {
                error = "--three-phase wants load=I:PF:ind|cap|poj, a current of at least 0 and a power factor "
                        "from 0 to 1: " +
                    field.toStdString();
                return std::nullopt;
            }
            set.load =
                BalancedLoad{current, factor, inductive ? PowerCharacter::Inductive : PowerCharacter::Capacitive};
        } else {
            error = "--three-phase does not know " + field.toStdString() +
                (k == 1 || angleSeen ? "" : " (the angle comes second)") + example;
            return std::nullopt;
        }
    }
    return set;
}

} // namespace fazorys
