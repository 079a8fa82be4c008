#include "app/cli/headless.h"

#include "app/cli/command_line_options.h"
#include "app/cli/option_values.h"
#include "app/log_file.h"
#include "i18n/catalog.h"
#include "model/ac_quantities.h"
#include "model/session.h"
#include "model/share_link.h"
#include "model/state_json.h"
#include "model/three_phase.h"
#include "text/errors.h"
#include "text/number_text.h"
#include "text/terminal_text.h"
#include "view/animation/animated_gif.h"
#include "view/diagram/diagram_renderer.h"
#include "view/diagram/fit_scales.h"
#include "view/diagram/status_line.h"
#include "view/panel_link.h"
#include "view/qt/frame_labels.h"
#include "view/qt/surface_export.h"
#include "view/scaled_canvas.h"
#include "view/triangles/triangles_renderer.h"
#include "view/waveform/waveform_renderer.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <QTranslator>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace fazorys {
namespace {

// Calls `each` with every line of `text` (without its newline).
template <class Each> void ForEachLine(std::string_view text, Each &&each)
{
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        each(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
}

} // namespace

int RunHeadless(const QStringList &arguments, const std::string &decimalSeparator, std::ostream &out, std::ostream &err,
                bool outIsTerminal, Language language)
{
    QCommandLineParser parser;
    AddCommandLineOptions(parser);
    if (!parser.parse(arguments)) {
        err << "fazorys: " << TerminalMessage(parser.errorText().toStdString()) << "\n";
        return 2;
    }
    if (parser.isSet("help")) {
        out << parser.helpText().toStdString();
        return 0;
    }
    if (parser.isSet("version")) {
        out << "fazorys " << FAZORYS_VERSION << "\n";
        return 0;
    }

    const auto fail = [&](const std::string &message) {
        err << "fazorys: " << TerminalMessage(message) << "\n";
        return 2;
    };
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return fail("at most one FILE may be given");
    if (parser.isSet("lang")) {
        const QByteArray code = parser.value("lang").toUtf8();
        const auto chosen = LanguageOfCode(std::string_view(code.constData(), static_cast<std::size_t>(code.size())));
        if (!chosen || !Speaks(*chosen)) {
            // "pl or en", "pl, en or fr": the languages this build speaks.
            const std::vector<Language> spoken = SpokenLanguages();
            std::string codes;
            for (std::size_t i = 0; i < spoken.size(); ++i)
                codes += (i == 0 ? "" : i + 1 == spoken.size() ? " or " : ", ") + spoken[i].code();
            return fail("--lang wants " + codes);
        }
        language = *chosen;
    }
    // The words the core says and draws in the language in force (the full
    // table's message, the markers' "(ind.)" and "(poj.)"), and in English,
    // the command line's own language, for the status line's words.
    QTranslator chosenFile, englishFile;
    const Catalog words = CoreCatalog(LoadCatalog(chosenFile, language) ? &chosenFile : nullptr);
    const Catalog english = CoreCatalog(LoadCatalog(englishFile, Language::English) ? &englishFile : nullptr);
    const auto said = [&words](const char *what) { return ErrorBoxText(std::string(words.Word(what))); };
    // A three-phase set's lines are printed alone, as a log to replay.
    if (parser.isSet("three-phase")) {
        for (const char *option : {"export", "waveform-export", "animation-export", "triangles-export", "listing",
                                   "json", "save", "link", "quantities"}) {
            if (parser.isSet(option))
                return fail(std::string("--three-phase prints command lines alone: give it no --") + option);
        }
        if (!files.isEmpty())
            return fail("--three-phase prints command lines alone: give it no FILE");
        std::string error;
        const auto set = ParseThreePhaseSpec(parser.value("three-phase"), error);
        if (!set)
            return fail(error);
        std::vector<std::string> lines;
        try {
            lines = ThreePhaseLines(*set, decimalSeparator);
        } catch (const FazorysError &e) {
            return fail("--three-phase: " + said(e.what()));
        }
        for (const std::string &line : lines)
            out << line << "\n";
        out.flush();
        return 0;
    }
    std::optional<PhasorValues> valuesOption;
    if (parser.isSet("values")) {
        const QByteArray name = parser.value("values").toUtf8();
        valuesOption = PhasorValuesOfName(std::string_view(name.constData(), static_cast<std::size_t>(name.size())));
        if (!valuesOption)
            return fail("--values wants peak or rms");
    }
    const auto size = ParseSize(parser.value("size"));
    if (!size)
        return fail("--size wants WxH in pixels up to 10000x10000, for example 1128x743");
    const auto waveformSize = ParseSize(parser.value("waveform-size"));
    if (!waveformSize)
        return fail("--waveform-size wants WxH in pixels up to 10000x10000, for example 942x822");
    const auto trianglesSize = ParseSize(parser.value("triangles-size"));
    if (!trianglesSize)
        return fail("--triangles-size wants WxH in pixels up to 10000x10000, for example 800x400");
    bool ratioIsNumber = false;
    const double pixelRatio = parser.value("pixel-ratio").toDouble(&ratioIsNumber);
    if (!ratioIsNumber || !(pixelRatio >= kMinPixelRatio && pixelRatio <= kMaxPixelRatio))
        return fail("--pixel-ratio wants a number from 1 to 4, for example 2 or 1.5");
    // The instant is read as a number in any locale: "135", "-22.5", "1e3".
    std::optional<double> phase;
    if (parser.isSet("phase")) {
        bool phaseIsNumber = false;
        const double degrees = parser.value("phase").toDouble(&phaseIsNumber);
        if (!phaseIsNumber || !std::isfinite(degrees))
            return fail("--phase wants a finite number of degrees, for example 135 or -22.5");
        phase = degrees;
    }
    const QString answer = parser.value("answer");
    if (answer != QLatin1String("yes") && answer != QLatin1String("no"))
        return fail("--answer wants yes or no");
    const QStringList exportPaths = parser.values("export");
    for (const QString &path : exportPaths) {
        if (!ImageFormatForPath(path))
            return fail("--export wants a path ending in .png, .svg or .pdf: " + path.toStdString());
    }
    const QStringList waveformPaths = parser.values("waveform-export");
    for (const QString &path : waveformPaths) {
        if (!ImageFormatForPath(path))
            return fail("--waveform-export wants a path ending in .png, .svg or .pdf: " + path.toStdString());
    }
    const QStringList trianglesPaths = parser.values("triangles-export");
    for (const QString &path : trianglesPaths) {
        if (!ImageFormatForPath(path))
            return fail("--triangles-export wants a path ending in .png, .svg or .pdf: " + path.toStdString());
    }
    const QStringList animationPaths = parser.values("animation-export");
    for (const QString &path : animationPaths) {
        if (!path.endsWith(QLatin1String(".gif"), Qt::CaseInsensitive))
            return fail("--animation-export wants a path ending in .gif: " + path.toStdString());
    }
    static const QRegularExpression wholeNumber(QStringLiteral("^\\d{1,4}$"));
    const QString framesText = parser.value("frames");
    const int frames = wholeNumber.match(framesText).hasMatch() ? framesText.toInt() : 0;
    if (frames < kMinAnimationFrames || frames > kMaxAnimationFrames)
        return fail("--frames wants a whole number from 1 to 3600, for example 72");
    // With --waveform-size the animation shows the waveforms beside the diagram.
    const bool animateWaveforms = parser.isSet("waveform-size");
    // A picture file's device pixels are bounded as a surface's are, so a
    // large size times the ratio is refused, not allocated.
    const auto fitsAtRatio = [&](int width, int height, double ratio) {
        return ScaledPixels(width, ratio) <= kMaxSurfaceSide && ScaledPixels(height, ratio) <= kMaxSurfaceSide;
    };
    const auto filesFit = [&](const QStringList &paths, int width, int height) {
        for (const QString &path : paths) {
            if (!fitsAtRatio(width, height, FilePixelRatio(*ImageFormatForPath(path), pixelRatio)))
                return false;
        }
        return true;
    };
    if (!filesFit(exportPaths, size->width, size->height) ||
        !filesFit(waveformPaths, waveformSize->width, waveformSize->height) ||
        !filesFit(trianglesPaths, trianglesSize->width, trianglesSize->height))
        return fail("--pixel-ratio makes a PNG larger than 10000x10000 pixels: give a smaller size or ratio");
    if (!animationPaths.isEmpty() &&
        (!fitsAtRatio(size->width, size->height, pixelRatio) ||
         (animateWaveforms && !fitsAtRatio(waveformSize->width, waveformSize->height, pixelRatio))))
        return fail(
            "--pixel-ratio makes a GIF's pictures larger than 10000x10000 pixels: give a smaller size or ratio");
    // The GIF's work is bounded before anything is drawn: frames times the
    // device pixels of a frame.
    DiagramSettings frameDiagram;
    frameDiagram.width = size->width;
    frameDiagram.height = size->height;
    frameDiagram.pixelRatio = pixelRatio;
    WaveformSettings frameWaveforms;
    frameWaveforms.width = waveformSize->width;
    frameWaveforms.height = waveformSize->height;
    frameWaveforms.pixelRatio = pixelRatio;
    if (!animationPaths.isEmpty() &&
        !AnimationWorkFits(frames, frameDiagram, animateWaveforms ? &frameWaveforms : nullptr))
        return fail("--frames times the device pixels of a GIF's frame must be at most 8000000000: give fewer frames, "
                    "a smaller size or ratio");
    QString angleError;
    auto angleOptions = ParseAngleOptions(parser.values("angle"), angleError);
    if (!angleOptions)
        return fail(angleError.toStdString());
    std::vector<AngleMarker> markers = std::move(*angleOptions);
    const QStringList savePaths = parser.values("save");
    std::vector<Output> outputs;
    for (const QString &path : exportPaths)
        outputs.push_back({"--export", path});
    for (const QString &path : waveformPaths)
        outputs.push_back({"--waveform-export", path});
    for (const QString &path : animationPaths)
        outputs.push_back({"--animation-export", path});
    for (const QString &path : trianglesPaths)
        outputs.push_back({"--triangles-export", path});
    for (const QString &path : savePaths)
        outputs.push_back({"--save", path});
    if (const auto clash = SharedOutput(outputs))
        return fail(*clash);
    if (savePaths.contains(QLatin1String("-"))) {
        for (const char *option : {"listing", "quantities", "json", "link"}) {
            if (parser.isSet(option))
                return fail(std::string("--save - and --") + option + " both write to standard output");
        }
    }

    // FILE written as a URL is a link: its log and its settings, where the
    // command line gives none.
    std::optional<ShareLink> link;
    if (!files.isEmpty()) {
        try {
            link = ReadLinkArgument(files.first());
        } catch (const FazorysError &e) {
            return fail(std::string(words.Word(e.what())));
        }
    }
    const StartSettings start = SettingsFromArguments(parser, link ? &*link : nullptr);
    const bool linkMarkers = markers.empty();
    if (linkMarkers)
        markers = start.angles; // a link's markers, unless --angle names others
    const std::string gridStepText = start.gridStepText.value_or(parser.value("grid-step")).toStdString();
    DiagramSettings settings;
    settings.width = size->width;
    settings.height = size->height;
    settings.grid = start.grid;
    settings.axes = start.axes;
    settings.gridStep = SpinValueFromText(gridStepText);
    settings.scaleU = start.scaleU.value_or(parser.value("scale-u")).toStdString();
    settings.scaleI = start.scaleI.value_or(parser.value("scale-i")).toStdString();
    settings.decimalSeparator = decimalSeparator;
    settings.labels = start.labels;
    settings.labelValues = start.labelValues;
    settings.angleMarkers = markers;
    settings.characterWords = CharacterWordsOf(words);
    if (phase)
        settings.phase = {true, *phase};
    settings.values = valuesOption.value_or(start.values);
    int upDownU = start.upDownU, upDownI = start.upDownI;

    Session session(decimalSeparator);
    const bool yes = answer == QLatin1String("yes");
    session.setConfirm([yes] { return yes; });

    // The picture and the listing a run ends with are those of its last
    // repaint: every repaint of the replay keeps its table and has its other
    // effects (each phasor's scale read, the error it stops at), and the last
    // one's listing and picture are formed once at the end.
    DeferredDiagram diagram(settings);
    const auto repaint = [&] { diagram.Repaint(session.table()); };
    repaint(); // the start-up picture

    std::optional<ReplayFailure> failure;
    if (!files.isEmpty()) {
        std::string text;
        try {
            text = link ? std::move(link->log) : ReadLogFile(files.first(), kLogCapacity, LogSource::AnyFile);
        } catch (const FazorysError &e) {
            return fail(std::string(words.Word(e.what())));
        }
        try {
            session.OpenLog(std::move(text), repaint, false);
        } catch (const FazorysError &e) {
            failure = ReplayFailure{session.failedLine(), said(e.what())};
            err << "line " << failure->line << ": " << TerminalMessage(failure->message) << "\n";
        }
    }

    // "Dopasuj skale": the fitted scales are written as an up-down step writes
    // them, and the diagram is repainted with them.
    if (parser.isSet("fit")) {
        // An animation shows every instant of a turn: its scales keep every
        // arrow inside at each of them, and the waveforms beside it, and the
        // pictures of the same run show the same scales.
        DiagramSettings fitFor = settings;
        std::optional<WaveformSettings> beside;
        if (!animationPaths.isEmpty()) {
            fitFor.phase.shown = true;
            if (animateWaveforms) {
                beside = WaveformSettingsFrom(settings, gridStepText);
                beside->width = waveformSize->width;
                beside->height = waveformSize->height;
            }
        }
        const FittedScales fitted = FitDiagramScales(session.table(), fitFor, beside ? &*beside : nullptr);
        fitted.ApplyTo(settings);
        if (fitted.voltage)
            upDownU = fitted.voltage->position;
        if (fitted.current)
            upDownI = fitted.current->position;
        try {
            repaint();
        } catch (const FazorysError &e) {
            if (!failure) {
                failure = ReplayFailure{0, said(e.what())};
                err << "fit: " << TerminalMessage(failure->message) << "\n";
            }
        }
    }

    // What the window's status line would say, in the command line's English.
    if (parser.isSet("verbose")) {
        const StatusLine status =
            FormStatusLine(session.note(), FindPhasorsOutside(session.table(), settings), english);
        ForEachLine(status.text,
                    [&](std::string_view line) { err << "fazorys: " << TerminalMessage(std::string(line)) << "\n"; });
        if (status.offersFit)
            err << "fazorys: --fit brings every arrow inside.\n";
    }

    // A marker follows its phasors by name to the end of the replay. A link's
    // marker that finds no active phasor of a name is left out, and said;
    // one given with --angle is an error of the options, reported before
    // anything is written.
    if (linkMarkers) {
        for (const MarkerWithoutPhasor &left : TakeMarkersWithoutPhasors(session.table(), markers))
            err << "fazorys: " << TerminalMessage(CommandNoteText(NoteOfMarkersLeftOut({left}), english)) << "\n";
    }
    for (const AngleMarker &marker : markers) {
        for (const std::string *name : {&marker.from, &marker.to}) {
            if (FindActiveVector(session.table(), *name) == 0)
                return fail("--angle " + marker.from + "," + marker.to + ": no active phasor is named " + *name);
        }
    }
    const std::vector<ResolvedMarker> angles = ResolveMarkers(session.table(), markers);
    std::optional<PairQuantities> trianglesPair;
    if (!trianglesPaths.isEmpty()) {
        trianglesPair = TrianglesPair(session.table(), angles, settings.values);
        if (!trianglesPair)
            return fail("--triangles-export needs an --angle marker between a voltage and a current");
    }

    const std::vector<std::string> listing = diagram.Listing();
    int status = failure ? 1 : 0;
    for (const QString &path : exportPaths) {
        const ImageFormat format = *ImageFormatForPath(path);
        const double ratio = FilePixelRatio(format, pixelRatio);
        const QString problem =
            ExportSurface(path, format, ScaledPixels(settings.width, ratio), ScaledPixels(settings.height, ratio),
                          [&](Canvas &canvas) { diagram.Draw(canvas, ratio); });
        if (!problem.isEmpty())
            status = fail(problem.toStdString());
    }
    // The waveforms are drawn from the state the replay ended in, with the
    // same boxes.
    WaveformSettings waveform = WaveformSettingsFrom(settings, gridStepText);
    waveform.width = waveformSize->width;
    waveform.height = waveformSize->height;
    bool waveformErrorShown = false;
    for (const QString &path : waveformPaths) {
        std::optional<std::string> waveformError;
        const ImageFormat format = *ImageFormatForPath(path);
        waveform.pixelRatio = FilePixelRatio(format, pixelRatio);
        const QString problem = ExportSurface(path, format, ScaledPixels(waveform.width, waveform.pixelRatio),
                                              ScaledPixels(waveform.height, waveform.pixelRatio), [&](Canvas &canvas) {
                                                  try {
                                                      RedrawWaveforms(session.table(), waveform, canvas);
                                                  } catch (const FazorysError &e) {
                                                      // The partial picture is written all the same.
                                                      waveformError = said(e.what());
                                                  }
                                              });
        if (waveformError && !waveformErrorShown) {
            // Every file stops at the same place: one message says it.
            waveformErrorShown = true;
            err << "waveform: " << TerminalMessage(*waveformError) << "\n";
            if (status != 2)
                status = 1;
        }
        if (!problem.isEmpty())
            status = fail(problem.toStdString());
    }
    for (const QString &path : trianglesPaths) {
        const ImageFormat format = *ImageFormatForPath(path);
        TrianglesSettings triangles = TrianglesSettingsFrom(settings);
        triangles.width = trianglesSize->width;
        triangles.height = trianglesSize->height;
        triangles.pixelRatio = FilePixelRatio(format, pixelRatio);
        const QString problem =
            ExportSurface(path, format, ScaledPixels(triangles.width, triangles.pixelRatio),
                          ScaledPixels(triangles.height, triangles.pixelRatio),
                          [&](Canvas &canvas) { RedrawTriangles(*trianglesPair, triangles, canvas); });
        if (!problem.isEmpty())
            status = fail(problem.toStdString());
    }
    if (!animationPaths.isEmpty()) {
        // The frames of the picture --export writes, turning: the table of
        // the last repaint, the waveforms from the state the replay ended in.
        // Each file is written as its GIF is formed; a GIF that cannot be
        // formed (too little memory for its frames) fails that file alone.
        const AnimationChoice gif =
            ChooseAnimation(settings, animateWaveforms ? &waveform : nullptr, pixelRatio, frames);
        for (const QString &path : animationPaths) {
            const QString problem = ExportAnimationFile(path, [&](const GifByteSink &sink) {
                WriteAnimatedGif(diagram.Painted(), gif.diagram, gif.beside(), gif.frames, sink, PaintFrameLabels);
            });
            if (!problem.isEmpty())
                status = fail(problem.toStdString());
        }
    }
    for (const QString &path : savePaths) {
        const std::string &text = session.log().Text();
        if (path == QLatin1String("-")) {
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
            out.flush();
            if (!out)
                status = fail(ErrorBoxText("Stream write error"));
            continue;
        }
        try {
            WriteLogFile(path, text);
        } catch (const FazorysError &e) {
            status = fail(said(e.what()));
        }
    }
    if (parser.isSet("listing")) {
        // Raw into a pipe or a file; on a terminal a name cannot send it
        // control sequences.
        for (const std::string &line : listing)
            out << (outIsTerminal ? EscapedControls(line) : line) << "\n";
    }
    if (parser.isSet("quantities")) {
        const std::vector<PairQuantities> pairs = MarkedPairQuantities(session.table(), angles, settings.values);
        if (pairs.empty())
            err << "fazorys: --quantities: no --angle marker pairs a voltage with a current\n";
        const std::string text =
            QuantitiesText(session.table(), pairs, settings.decimalSeparator, settings.characterWords);
        // A name's control characters are written out on a terminal, line by
        // line, as the listing's are.
        ForEachLine(text, [&](std::string_view line) {
            out << (outIsTerminal ? EscapedControls(line) : std::string(line)) << "\n";
        });
    }
    if (parser.isSet("json"))
        out << StateJson(session.table(), session.log(), listing, failure, markers.empty() ? nullptr : &angles,
                         settings.values);
    if (parser.isSet("link")) {
        const ShareLink made = PanelLink(session.log().Text(), settings, gridStepText, upDownU, upDownI);
        try {
            out << MakeShareUrl(parser.value("page-url").toStdString(), made) << "\n";
        } catch (const FazorysError &e) {
            status = fail(said(e.what()));
        }
    }
    out.flush();
    return status;
}

} // namespace fazorys
