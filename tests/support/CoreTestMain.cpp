// The tests of the layers below the widgets: they link the core alone, so a widget used there
// fails the build.
#include "support/TestEnvironment.h"

#include <QGuiApplication>
#include <QLocale>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QTemporaryDir home;
    IsolateTestEnvironment(home);
    QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
