// Peak or RMS values, the pairs' quantities and the three-phase lines, run
// through the real binary.
#include "tests/cli/binary_run.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace fazorys {
namespace {

using cli_testing::ReadAll;
using cli_testing::RunBinary;

// Each test runs the binary in a temporary directory of its own, which the fixture seeds with
// log.fzr, then judges exit codes, captured output and the files written there. Two runs with
// different options are often compared with each other, so files from one run stay in the
// directory under distinct names until the test ends. For waveform pictures, SplitCurves separates
// the curves' lines from the rest and TopOfCurves measures the curves, so that what RMS values
// change can be checked apart from what must stay equal.
bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class ValuesOnTheCommandLine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps googletest from running the test body, so the tests may take
        // the directory and log.fzr for granted.
        ASSERT_TRUE(m_dir.isValid());
        // The expected numbers below rest on this log: 5 V and 2 A give 2.5 Ω and 10 VA, and U2 is
        // there to form a pair of two voltages.
        ASSERT_TRUE(WriteFile(path("log.fzr"), "U1 5 90 b\r\nI1 2 0 b\r\nU2 1 1\r\n"));
    }
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // Takes standard output before standard error, while RunBinary takes them the other way round,
    // hence the swap in the call.
    int run(const QStringList &args, QByteArray *out = nullptr, QByteArray *err = nullptr)
    {
        return RunBinary(m_dir.path(), args, err, out);
    }

    QTemporaryDir m_dir;
};

TEST_F(ValuesOnTheCommandLine, PeakValuesWriteWhatTheDefaultWrites)
{
    const QStringList outputs = {"--listing", "--json", "--link", "--angle", "U1,I1", "--angle", "U1,U2", "--labels"};
    // The empty string stands for a run without --values at all.
    for (const QString &values : {QString(), QStringLiteral("peak")}) {
        const QString tag = values.isEmpty() ? "default" : values;
        QStringList args = {"log.fzr",          "--export",          tag + ".svg",
                            "--export",         tag + ".png",        "--waveform-export",
                            tag + "-waves.svg", "--waveform-export", tag + "-waves.png"};
        args << outputs;
        if (!values.isEmpty())
            args << "--values" << values;
        QByteArray out;
        ASSERT_EQ(run(args, &out), 0) << tag.toStdString();
        // Standard output is stored as a file too, so the loop below compares listing, JSON and
        // link just as it compares the pictures.
        ASSERT_TRUE(WriteFile(path(tag + ".out"), out));
    }
    for (const QString file : {".out", ".svg", ".png", "-waves.svg", "-waves.png"}) {
        const QByteArray before = ReadAll(path("default" + file));
        // Two empty results would compare equal, so the default's must first hold something.
        EXPECT_FALSE(before.isEmpty()) << file.toStdString();
        EXPECT_EQ(ReadAll(path("peak" + file)), before) << file.toStdString();
    }
}

// The SVG's lines with the curves' groups (the voltage's and the current's
// pens) taken out, and the curves' lines apart.
struct WaveformSvg
{
    QStringList rest, curves;
};

WaveformSvg SplitCurves(const QByteArray &svg)
{
    WaveformSvg split;
    bool inCurve = false;
    for (const QString &line : QString::fromUtf8(svg).split('\n')) {
        // Works line by line and expects each tag to start its line. The opening tag goes to the
        // curves, but "</g>" clears the flag before the line is stored, so closing tags land in
        // the rest. A group nested inside a curve's would end the curve early.
        if (line.startsWith("<g ") && (line.contains("stroke=\"#0000ff\"") || line.contains("stroke=\"#ff0000\"")))
            inCurve = true;
        else if (line == "</g>")
            inCurve = false;
        (inCurve ? split.curves : split.rest) << line;
    }
    return split;
}

// The highest row a curve's path reaches.
double TopOfCurves(const QStringList &curves)
{
    // Captures x and y of each move or line command; only the second group, y, is used.
    static const QRegularExpression point(QStringLiteral("[ML](-?[0-9.]+) (-?[0-9.]+)"));
    // SVG rows grow downwards, so the highest point has the smallest y. Without any point 1e9 is
    // returned, which no expected row matches.
    double top = 1e9;
    for (const QString &line : curves) {
        for (auto match = point.globalMatch(line); match.hasNext();)
            top = std::min(top, match.next().captured(2).toDouble());
    }
    return top;
}

TEST_F(ValuesOnTheCommandLine, RmsWaveformsDifferOnlyByTheCrestsAndTheCorner)
{
    ASSERT_EQ(run({"log.fzr", "--waveform-export", "peak.svg"}), 0);
    ASSERT_EQ(run({"log.fzr", "--waveform-export", "rms.svg", "--values", "rms"}), 0);
    const WaveformSvg peak = SplitCurves(ReadAll(path("peak.svg")));
    WaveformSvg rms = SplitCurves(ReadAll(path("rms.svg")));
    const auto corner =
        std::find_if(rms.rest.begin(), rms.rest.end(), [](const QString &line) { return line.startsWith("<text"); });
    // Must stay fatal: the iterator is dereferenced and erased below, which is invalid at the end.
    ASSERT_NE(corner, rms.rest.end());
    EXPECT_TRUE(corner->endsWith(">RMS</text>")) << corner->toStdString();
    // With the corner's text gone, the remaining lines must match one for one and in order.
    rms.rest.erase(corner);
    EXPECT_EQ(rms.rest, peak.rest);
    // 5 V at 1 V per 40 px: a crest of 200 px, and of 283 px for RMS values,
    // above the time axis at 411.
    EXPECT_EQ(TopOfCurves(peak.curves), 411 - 200 + 0.5);
    // 5 V RMS has a crest of 5 × √2 = 7.07 V, at 40 px per volt 282.8 px, rounded to 283; the
    // expected row is 128.5, against 211.5 for peak values.
    EXPECT_EQ(TopOfCurves(rms.curves), 411 - 283 + 0.5);
}

TEST_F(ValuesOnTheCommandLine, RmsValuesRoundTripThroughALink)
{
    QByteArray link, again, json;
    ASSERT_EQ(run({"log.fzr", "--values", "rms", "--link"}, &link), 0);
    const QString url = QString::fromUtf8(link).trimmed();
    // The link takes the log's place as input, and must come out again byte for byte.
    ASSERT_EQ(run({url, "--link"}, &again), 0);
    EXPECT_EQ(again, link);
    ASSERT_EQ(run({url, "--json"}, &json), 0);
    // The line breaks and the indent are part of the match, so the key must stand on a line of its
    // own at that depth.
    EXPECT_TRUE(json.contains("\n  \"values\": \"rms\",\n"));
    // --values stands over the link's.
    ASSERT_EQ(run({url, "--json", "--values", "peak"}, &json), 0);
    EXPECT_FALSE(json.contains("\"values\""));
    // A link made with peak values holds none, and is read as peak.
    QByteArray plain;
    ASSERT_EQ(run({"log.fzr", "--link"}, &plain), 0);
    EXPECT_NE(plain, link);
    ASSERT_EQ(run({QString::fromUtf8(plain).trimmed(), "--json"}, &json), 0);
    EXPECT_FALSE(json.contains("\"values\""));
}

TEST_F(ValuesOnTheCommandLine, QuantitiesWithoutAVoltageCurrentMarkerSaySo)
{
    QByteArray out, err;
    // A missing pair is reported but is no failure: exit code 0, unlike the 2 of the last run
    // here.
    EXPECT_EQ(run({"log.fzr", "--quantities", "--angle", "U1,U2"}, &out, &err), 0);
    EXPECT_TRUE(out.isEmpty());
    EXPECT_EQ(err, "fazorys: --quantities: no --angle marker pairs a voltage with a current\n");
    EXPECT_EQ(run({"log.fzr", "--quantities", "--save", "-"}, &out, &err), 2);
}

TEST_F(ValuesOnTheCommandLine, TrianglesOfTheFirstVoltageCurrentMarker)
{
    // U1,U2 holds two voltages and is passed over. I1,U1 names the current first, yet φ is
    // expected as +90°, the voltage's angle less the current's.
    ASSERT_EQ(run({"log.fzr", "--angle", "U1,U2", "--angle", "I1,U1", "--values", "rms", "--triangles-export", "t.svg",
                   "--triangles-export", "t.png", "--triangles-export", "t.pdf", "--pixel-ratio", "2",
                   "--triangles-size", "600x300"}),
              0);
    // U1 5 V at 90 degrees, I1 2 A at 0: wholly reactive, 10 var with RMS values.
    const QByteArray svg = ReadAll(path("t.svg"));
    EXPECT_TRUE(svg.contains("<svg width=\"600\" height=\"300\""));
    // S = 5 × 2 = 10 VA and |Z| = 5 / 2 = 2.5 Ω; at 90° the cosine is 0 and the sine 1, so P and R
    // vanish while Q = S and X = |Z|.
    for (const char *text : {">P = 0.00 W<", ">Q = 10.00 var<", ">S = 10.00 VA<", ">R = 0.00 Ω<", ">X = 2.50 Ω<",
                             ">|Z| = 2.50 Ω<", ">φ = 90.00°<"})
        EXPECT_TRUE(svg.contains(text)) << text;
    const QImage png(path("t.png"));
    // The pixel ratio of 2 doubles the PNG's sides, while the SVG above keeps 600x300.
    EXPECT_EQ(png.size(), QSize(1200, 600));
    EXPECT_TRUE(ReadAll(path("t.pdf")).startsWith("%PDF-"));

    // Without a voltage-current marker nothing is written.
    QByteArray err;
    EXPECT_EQ(run({"log.fzr", "--angle", "U1,U2", "--triangles-export", "none.svg", "--listing"}, nullptr, &err), 2);
    EXPECT_EQ(err, "fazorys: --triangles-export needs an --angle marker between a voltage and a current\n");
    EXPECT_FALSE(QFile::exists(path("none.svg")));
    EXPECT_EQ(run({"log.fzr", "--angle", "U1,I1", "--triangles-export", "t.gif"}, nullptr, &err), 2);
    EXPECT_EQ(
        run({"log.fzr", "--angle", "U1,I1", "--triangles-export", "a.svg", "--triangles-size", "0"}, nullptr, &err), 2);
}

TEST_F(ValuesOnTheCommandLine, ThreePhaseLinesReplayAsATypedLog)
{
    QByteArray lines, json;
    ASSERT_EQ(run({"--three-phase", "230,0,abc,lines"}, &lines), 0);
    // Appended to a log of one line, as a typed log holds them.
    QByteArray log = "I0 1 0\r\n";
    // The split leaves an empty piece after the last line break; it is skipped so that no blank
    // line enters the log.
    for (const QByteArray &line : lines.split('\n'))
        if (!line.isEmpty())
            log += line + "\r\n";
    ASSERT_TRUE(WriteFile(path("three.fzr"), log));
    ASSERT_EQ(run({"three.fzr", "--json"}, &json), 0);
    QJsonObject phasors;
    for (const QJsonValue &slot : QJsonDocument::fromJson(json).object()["slots"].toArray()) {
        // Inactive slots are left out, so the count below covers just the phasors in use: I0 and
        // six from the three-phase lines.
        if (slot.toObject()["active"].toBool())
            phasors[slot.toObject()["name"].toString()] = slot;
    }
    ASSERT_EQ(phasors.size(), 7);
    // A missing name or key reads as 0, which none of the expected angles and magnitudes is.
    const auto field = [&](const char *name, const char *key) { return phasors[name].toObject()[key].toDouble(); };
    EXPECT_EQ(field("UB", "angle"), -120);
    EXPECT_EQ(field("UC", "angle"), 120);
    EXPECT_EQ(field("UAB", "angle"), 30);
    // 230 × √3 = 398.3717, compared after rounding to two decimals.
    EXPECT_EQ(std::round(field("UAB", "magnitude") * 100) / 100, 398.37);
    // UAB = UA - UB, so drawn from the tip of UB it ends at the tip of UA.
    EXPECT_EQ(field("UAB", "originX"), field("UB", "re"));
    EXPECT_EQ(field("UAB", "originY"), field("UB", "im"));
}

} // namespace
} // namespace fazorys
