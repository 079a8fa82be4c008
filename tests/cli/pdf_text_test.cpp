// The window's PDF files (`--export`, `--waveform-export`) come from the
// core's writer: poppler reads back every character of the names, the
// values (the angle and degree signs) and the angle markers (phi and the
// minus sign), for Polish and Cyrillic names too.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Poppler's text of a PDF file; standard error appended when it complains.
std::string PdfText(const QString &path)
{
    QProcess process;
    process.start("pdftotext", {"-enc", "UTF-8", "-nopgbrk", path, "-"});
    if (!process.waitForFinished(60000))
        return "pdftotext did not run (poppler-utils)";
    return process.readAllStandardOutput().toStdString() + process.readAllStandardError().toStdString();
}

TEST(PdfText, ExportedPdfsReadBackTheNamesValuesAndMarkers)
{
    QTemporaryDir dir;
    QFile log(dir.filePath("names.fzr"));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.write("U1 230 0 b\nI\xD0\xA2\xD0\xBE\xD0\xBA 10 -30 b\nI\xC4\x85\xC4\x99 5 60 b\n"); // IТок, Iąę
    log.close();
    QProcess process;
    process.setWorkingDirectory(dir.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "C.UTF-8");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    process.start(FAZORYS_BINARY,
                  {"names.fzr", "--labels", "--label-values", "--angle", "U1,I\u0422\u043e\u043a", "--export", "d.pdf",
                   "--waveform-export", "w.pdf"});
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();

    const std::string diagram = PdfText(dir.filePath("d.pdf"));
    for (const char *line :
         {"U1 = 230.00\u22200.00\u00b0", "I\u0422\u043e\u043a = 10.00\u2220-30.00\u00b0",
          "I\u0105\u0119 = 5.00\u222060.00\u00b0", "\u03c6 = \u221230.00\u00b0", "cos \u03c6 = 0.87 (ind.)"})
        EXPECT_NE(diagram.find(std::string(line) + "\n"), std::string::npos) << line << " in\n" << diagram;
    EXPECT_EQ(diagram.find('?'), std::string::npos) << diagram;
    EXPECT_EQ(PdfText(dir.filePath("w.pdf")), "U1\nI\u0422\u043e\u043a\n\nI\u0105\u0119\n\n");
}

} // namespace
