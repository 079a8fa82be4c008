#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Widget tests need no display; the discovery run at build time has none either.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef FAZORYS_TEST_SCALE_FACTOR
    // A screen of that many device pixels per pixel, set before Qt starts.
    qputenv("QT_SCALE_FACTOR", FAZORYS_TEST_SCALE_FACTOR);
#endif
    QApplication app(argc, argv);
    // Remembered settings (the page's address in links) go to a test folder,
    // never the user's.
    QStandardPaths::setTestModeEnabled(true);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
