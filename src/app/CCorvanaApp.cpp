#include "app/CCorvanaApp.h"

#include "app/DesktopIdentity.h"
#include "app/InfoSwitches.h"
#include "app/MainWindowAssembly.h"
#include "app/StartupTiming.h"
#include "frame/CMainFrame.h"
#include "imaging/ColorConversion.h"
#include "platform/CTVMyReg.h"
#include "platform/NativeFiles.h"
#include "platform/NativeNames.h"
#include "platform/RootWindowProfile.h"
#include "settings/DesktopDefaults.h"
#include "settings/FileAssociation.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>

QString CCorvanaApp::CommandTail(const QStringList& arguments) {
    return arguments.mid(1).join(QLatin1Char(' '));
}

bool CCorvanaApp::IsUninstallSwitch(const QString& tail) {
    // Only the first 259 characters were ever looked at; the switch is a 12-character prefix.
    return tail.left(259).toUpper().startsWith(QStringLiteral("\"/UNINSTALL\""));
}

QString CCorvanaApp::StartupArgument(const QStringList& arguments) {
    // Switches in the Windows manner ("/UNINSTALL") are skipped like the framework's parser
    // does, unless such a name really exists; so are options.
    static const QRegularExpression windowsSwitch(QStringLiteral("^/[A-Za-z]+$"));
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument.isEmpty() || argument.startsWith(QLatin1Char('-')))
            continue;
        if (windowsSwitch.match(argument).hasMatch() && !PathExists(argument))
            continue;
        return argument;
    }
    return {};
}

QString CCorvanaApp::LongPath(const QString& path) {
    if (path.isEmpty())
        return path;
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

void CCorvanaApp::InstallKoreanTranslation() {
    // Qt's own texts (the message boxes' buttons, the file dialog) in Korean.
    static QTranslator qtTranslator;
    if (qtTranslator.isEmpty() &&
        qtTranslator.load(QLocale(QLocale::Korean), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTranslator);
}

int CCorvanaApp::Run(int argc, char** argv) {
    QStringList arguments;
    StartupTiming::MarkStart();
    for (int i = 0; i < argc; ++i)
        arguments << DecodeFileName(argv[i]);

    if (IsUninstallSwitch(CommandTail(arguments))) {
        // No window and no display connection: an uninstaller runs this on any machine.
        CTVMyReg reg;
        DesktopDefaults desktop;
        RestoreAssociations(reg, desktop);
        return 1;
    }
    // Answered without a display, like the uninstall switch.
    if (InfoSwitches::Answer(arguments))
        return 0;

    QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vimo"));
    ApplyDesktopIdentity();
    InstallKoreanTranslation();
    // Pictures are shown in the display's colours where a colour manager says what they are.
    ColorConversion::UseDisplayProfile(RootWindowProfile());

    // Qt has taken its own options out of argv by now. The path is taken from the bytes: Qt's
    // own list of the arguments has lost those of a name that is not UTF-8.
    QStringList remaining;
    for (int i = 0; i < argc; ++i)
        remaining << DecodeFileName(argv[i]);
    const QString startupPath = LongPath(StartupArgument(remaining));

    return Exec(startupPath);
}

int CCorvanaApp::Exec(const QString& startupPath) {
    MainWindowAssembly assembly;
    // The full view is a window of its own: the last-window rule alone would keep the process
    // alive without a main window.
    QObject::connect(assembly.Frame(), &QObject::destroyed, qApp, &QCoreApplication::quit);
    assembly.Start(startupPath);
    return QApplication::exec();
}
