/*
 * Defines the program's command line and turns it into settings for a run with a window or without
 * one. IsHeadlessInvocation scans the raw arguments to tell the two kinds of run apart.
 * AddCommandLineOptions then gives both the same option table, so each parses the same syntax.
 * ParseWindowArguments handles the window's run from parsing to the finished WindowArguments,
 * while RunHeadless calls the same helpers itself. In both, a link given as FILE is read first,
 * because its settings fill in whatever the command line leaves unset. Errors in the options come
 * back as a message and an empty result, but ReadLinkArgument throws for a bad link.
 */
#include "app/cli/command_line_options.h"

#include "view/animation/animated_gif.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace fazorys {

namespace {

// Any of these makes the run headless; help and version need no window either.
const QStringList kOutputOptions = {
    "export", "waveform-export", "animation-export", "listing",          "json", "save",
    "link",   "quantities",      "three-phase",      "triangles-export", "help", "version"};

// What only a headless run can use.
const QStringList kHeadlessOnlyOptions = {"size",   "waveform-size", "answer",        "phase",
                                          "frames", "lang",          "triangles-size"};

} // namespace

// Stops at the first bad value and returns none of the markers read before it. With no values it
// returns an empty list, which callers take to mean that --angle was not given. `error` is written
// only on failure.
std::optional<std::vector<AngleMarker>> ParseAngleOptions(const QStringList &values, QString &error)
{
    DistinctMarkers markers;
    for (const QString &value : values) {
        // split() keeps empty parts, so "U," gives two names with the second empty. That is why
        // the emptiness tests stand beside the count: "U" fails with one part, "U,I,X" with three,
        // ",I" on its empty first name. Spaces are not trimmed, so "U, I" asks for a phasor named
        // " I".
        const QStringList names = value.split(QLatin1Char(','));
        if (names.size() != 2 || names[0].isEmpty() || names[1].isEmpty()) {
            error = QStringLiteral("--angle wants two phasor names separated by a comma, for example U,I: ") + value;
            return std::nullopt;
        }
        // A refusal by Add is reported as the limit on pairs, whichever value caused it.
        if (!markers.Add({names[0].toStdString(), names[1].toStdString()})) {
            error = QStringLiteral("--angle marks at most 400 different pairs of phasors (20 by 20): ") + value;
            return std::nullopt;
        }
    }
    return markers.Take();
}

// The defaults in this table are what parser.value() returns when an option is absent, while
// isSet() stays false. Other code relies on that difference to let a link's setting win over a
// default but not over a typed option. RunHeadless also parses the defaults like typed text, so
// each must pass its own check, as "1128x743" must for --size.
void AddCommandLineOptions(QCommandLineParser &parser)
{
    parser.setApplicationDescription(QStringLiteral(
        "Fazorys: phasor diagrams of AC voltages and currents.\n"
        "Without an output option the main window opens (with FILE replayed in it) and takes\n"
        "--grid, --axes, --grid-step, --scale-u, --scale-i, --labels, --label-values, --angle, --values and --fit."));
    parser.addHelpOption();
    parser.addVersionOption();
    // An entry with a value name, such as "PATH", takes an argument; one without is a plain
    // switch. A new output option must also be added to kOutputOptions, or IsHeadlessInvocation
    // will not recognise it, and one of use only without a window to kHeadlessOnlyOptions, or the
    // window's run will accept it silently.
    parser.addOptions({
        {"export", "After the replay, write the diagram to PATH (.png, .svg or .pdf); may be repeated.", "PATH"},
        {"listing", "Print the vector listing, one line each."},
        {"json", "Print the state as one JSON document."},
        {"save", "After the replay, write the command log to PATH as the save button does (- for standard output).",
         "PATH"},
        {"size", "Size of the diagram surface.", "WxH", "1128x743"},
        {"waveform-export", "After the replay, write the time waveforms to PATH (.png, .svg or .pdf); may be repeated.",
         "PATH"},
        {"waveform-size", "Size of the waveform surface.", "WxH", "942x822"},
        {"animation-export",
         "After the replay, write one turn of the diagram as an animated GIF to PATH (.gif), looping; with "
         "--waveform-size the waveforms beside it. Each frame is the picture --export draws at its instant, "
         "with \"\u03c9t = \u2026\u00b0\" in the corner, the names with --labels or --label-values and the angles of "
         "--angle.",
         "PATH"},
        {"frames",
         "Frames of --animation-export: 1 to 3600, 360/N degrees apart. A turn lasts 4 s up to 200 frames; above, "
         "every frame lasts 0.02 s (a turn N/50 s). N times the device pixels of a frame is at most 8000000000.",
         "N", QString::number(kDefaultAnimationFrames)},
        {"pixel-ratio",
         "Device pixels per pixel of the PNG and GIF files --export, --waveform-export and --animation-export write "
         "(1 to 4, fractions included): a picture of the size times R, sharp for slides and print.",
         "R", "1"},
        {"phase",
         "Draw the diagram of --export and the waveforms of --waveform-export at the instant wt = DEG degrees "
         "(any real, for example 135 or -22.5): every phasor turned by DEG about the centre, the waveforms' cursor "
         "and discs at that instant.",
         "DEG"},
        {"grid", "Grid on."},
        {"axes", "Axes on."},
        {"grid-step", "Text of the grid step box, read as the box reads it.", "TEXT", "40"},
        {"scale-u", "Text of the voltage scale box.", "TEXT", "1"},
        {"scale-i", "Text of the current scale box.", "TEXT", "1"},
        {"answer", "Answer to \"Jesteś pewny?\" whenever a C command asks it.", "yes|no", "yes"},
        {"labels", "Draw each phasor's name beside its arrow, and beside its curve in --waveform-export."},
        {"label-values", "Labels read name, magnitude and angle: U1 = 5.00∠53.13° (and are drawn)."},
        {"angle",
         "Mark the angle from phasor A to phasor B (names as the commands take them) with an arc and its value; "
         "may be repeated.",
         "A,B"},
        {"lang",
         "The language of the words drawn into pictures (the angles' \"(ind.)\" and \"(poj.)\", \"(cap.)\" in "
         "English) and of the program's Polish error messages (a full table's). By default the environment's "
         "(LANGUAGE, LC_ALL, LC_MESSAGES, LANG): Polish under the C locale and when Polish comes first, English "
         "otherwise. Files, links, --listing and --json but for an error's message are the same in both; the "
         "command line's own messages are English in both.",
         "pl|en"},
        {"values",
         "What the phasors' magnitudes are: peak values (the default; a waveform's crest is the magnitude, power "
         "is half of U I*) or rms values (a waveform's crest is 1.414 times the magnitude, the waveforms say RMS "
         "in their corner, power is U I*). The diagram and the listing are the same in both.",
         "peak|rms"},
        {"quantities",
         "For each --angle marker between a voltage and a current, print the pair's impedance Z = U / I (|Z| and "
         "angle, R + jX in ohms) and power (P in W, Q in var, S in VA, cos phi): one block per pair, two "
         "decimals with the locale's decimal separator."},
        {"triangles-export",
         "After the replay, write the power triangle (P, Q, S and the angle phi) and beside it the impedance "
         "triangle (R, X, |Z|) of the first --angle marker between a voltage and a current to PATH (.png, .svg or "
         ".pdf); may be repeated.",
         "PATH"},
        {"triangles-size", "Size of the triangles' surface.", "WxH", "800x400"},
        {"three-phase",
         "Print the command lines of a three-phase set and end: SPEC is the phase voltage, then optionally the "
         "first phase's angle (default 0) and the sequence abc or acb (default abc), and the words lines (the line "
         "voltages UAB, UBC, UCA drawn between the phases' tips) and load=I:PF:ind|cap|poj (a balanced load's "
         "currents IA, IB, IC of I amperes at the power factor PF), all separated by commas, for example "
         "230,0,abc,lines,load=10:0.8:ind. The phasors are named UA, UB, UC, UAB, UBC, UCA, IA, IB, IC.",
         "SPEC"},
        {"fit", "After the replay, set each scale to the smallest that shows all phasors of its kind, and repaint."},
        {"verbose",
         "After the replay, print to standard error what the window's status line would say: the phasors that "
         "lie outside the picture (and whether --fit brings them in), or the decimal separator that refused a "
         "number."},
        {"link", "Print a link to the page that carries the log (after the replay) and the panel's settings."},
        {"page-url", "The page's address in links the program makes (the window remembers it).", "URL",
         kDefaultPageUrl},
    });
    // This only describes FILE in the help text. The parser accepts any number of positional
    // arguments, so both callers check for more than one themselves.
    parser.addPositionalArgument("FILE",
                                 "A command log to replay, - for standard input, or a link (http:, https: or file: "
                                 "URL with #v1=) whose log and settings are opened.",
                                 "[FILE]");
}

// Works on the raw arguments, before any parser exists, so it must recognise the spellings itself.
// The first element is the program's name and is skipped.
bool IsHeadlessInvocation(const QStringList &arguments)
{
    for (const QString &argument : arguments.mid(1)) {
        // After "--" everything is positional, so a log file named "--json" does not make the run
        // headless.
        if (argument == QLatin1String("--"))
            return false;
        // kOutputOptions holds long names only, so the short forms of help and version are tested
        // apart.
        if (argument == QLatin1String("-h") || argument == QLatin1String("-v") || argument == QLatin1String("-?"))
            return true;
        for (const QString &option : kOutputOptions) {
            // Both "--export a.png" and "--export=a.png" must match. Comparing with the "="
            // included keeps a longer word that merely begins with the name, such as "--exported",
            // from matching.
            const QString flag = "--" + option;
            if (argument == flag || argument.startsWith(flag + "="))
                return true;
        }
    }
    return false;
}

// Output options are not refused here; IsHeadlessInvocation is what recognises them. The order of
// steps matters: the link is read before the settings are formed, and --angle and --values are
// applied after, since they replace what the link supplied.
std::optional<WindowArguments> ParseWindowArguments(const QStringList &arguments, QString &error)
{
    QCommandLineParser parser;
    AddCommandLineOptions(parser);
    // parse() only reports failure, for instance on an unknown option, whereas process() would
    // print the message and end the program itself.
    if (!parser.parse(arguments)) {
        error = parser.errorText() + QStringLiteral(" (see fazorys --help)");
        return std::nullopt;
    }
    // isSet() ignores defaults, so the default of --size does not trigger this refusal; only a
    // typed option does.
    for (const QString &option : kHeadlessOnlyOptions) {
        if (parser.isSet(option)) {
            error = QStringLiteral("--%1 needs an output option such as --export (see fazorys --help)").arg(option);
            return std::nullopt;
        }
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        error = QStringLiteral("at most one FILE may be given");
        return std::nullopt;
    }
    WindowArguments result;
    std::optional<ShareLink> link;
    // At most one of linkLog and file is set, and neither when no FILE is given.
    if (!files.isEmpty()) {
        try {
            link = ReadLinkArgument(files.first());
        } catch (const FazorysError &e) {
            error = QString::fromStdString(e.what());
            return std::nullopt;
        }
        if (link)
            result.linkLog = link->log;
        else
            result.file = files.first();
    }
    // Left empty unless typed, so the receiver can tell a chosen address from the default, which
    // parser.value() would return either way.
    if (parser.isSet("page-url"))
        result.pageUrl = parser.value("page-url");
    result.settings = SettingsFromArguments(parser, link ? &*link : nullptr);
    auto angles = ParseAngleOptions(parser.values("angle"), error);
    if (!angles)
        return std::nullopt;
    if (!angles->empty()) {
        result.settings.angles = std::move(*angles);
        result.settings.linkAngles = false;
    }
    if (parser.isSet("values")) { // replaces a link's
        // The string_view below borrows these bytes, so the array needs a name to outlive the
        // call.
        const QByteArray name = parser.value("values").toUtf8();
        const std::optional<PhasorValues> values =
            PhasorValuesOfName(std::string_view(name.constData(), static_cast<std::size_t>(name.size())));
        if (!values) {
            error = QStringLiteral("--values wants peak or rms");
            return std::nullopt;
        }
        result.settings.values = *values;
    }
    return result;
}

std::optional<ShareLink> ReadLinkArgument(const QString &argument)
{
    const QByteArray text = argument.toUtf8();
    // An existing file wins over the URL reading, so a log whose name looks like a link can still
    // be opened. The disk is consulted only for text that passes the URL test.
    if (!LooksLikeShareUrl(std::string_view(text.constData(), static_cast<std::size_t>(text.size()))) ||
        QFileInfo::exists(argument))
        return std::nullopt;
    return ReadShareUrl(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
}

// `link` may be null. The --angle and --values options are not read here, so a caller must apply
// them itself.
StartSettings SettingsFromArguments(const QCommandLineParser &parser, const ShareLink *link)
{
    StartSettings settings;
    // The switches can only turn something on: a link with its grid on keeps it, as no option
    // turns it off.
    settings.grid = parser.isSet("grid") || (link && link->grid);
    settings.axes = parser.isSet("axes") || (link && link->axes);
    settings.labels = parser.isSet("labels") || (link && link->labels);
    settings.labelValues = parser.isSet("label-values") || (link && link->labelValues);
    settings.fit = parser.isSet("fit");
    // A typed option comes first, then the link's text, then nothing, which leaves the default to
    // the caller. With a link's scale of 5, a typed "--scale-u 1" gives 1 although it equals the
    // default; without the option the result is 5, and without a link either it is empty.
    const auto text = [&](const char *name, const std::string *linked) -> std::optional<QString> {
        if (parser.isSet(name))
            return parser.value(name);
        if (linked)
            return QString::fromStdString(*linked);
        return std::nullopt;
    };
    settings.gridStepText = text("grid-step", link ? &link->gridStep : nullptr);
    settings.scaleU = text("scale-u", link ? &link->scaleU : nullptr);
    settings.scaleI = text("scale-i", link ? &link->scaleI : nullptr);
    if (link) {
        // These positions have no option of their own; without a link they keep the initial values
        // of StartSettings.
        settings.upDownU = link->upDownU;
        settings.upDownI = link->upDownI;
        settings.angles = link->angles; // --angle, read by the caller, replaces them
        settings.linkAngles = true;
        settings.values = link->values; // --values, read by the caller, replaces them
    }
    return settings;
}

} // namespace fazorys
