#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Widget tests need no display; the discovery run at build time has none
    // either. The plain offscreen platform gets a screen large enough for the
    // windows' designed sizes (its own is 800 x 800); a run that names a
    // screen of its own keeps it.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" FAZORYS_TEST_SCREENS "/screen_3840x2160.json");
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
