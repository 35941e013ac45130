#include "app/CCorvanaApp.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QTemporaryDir home;
    IsolateTestEnvironment(home);
    QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));
    QApplication app(argc, argv);
    CCorvanaApp::InstallKoreanTranslation();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
