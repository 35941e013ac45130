#include "app/CCorvanaApp.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QLocale>
#include <QSettings>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QTemporaryDir home;
    IsolateTestEnvironment(home);
    QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));
    QApplication app(argc, argv);
    // Qt fixes the folder of its own settings (the file dialog's) once per process: this run's,
    // not that of the first test that changes XDG_CONFIG_HOME, which is gone when they are written.
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, home.filePath("xdg_config_home"));
    CCorvanaApp::InstallKoreanTranslation();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
