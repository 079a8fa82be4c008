#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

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
    // Remembered settings (the page's address in links, the language) go to
    // a test folder, never the user's: a temporary one of this run's own, as
    // the tests run side by side.
    QStandardPaths::setTestModeEnabled(true);
    const QTemporaryDir settings;
    if (!settings.isValid())
        return 1;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
