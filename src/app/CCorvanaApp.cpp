#include "app/CCorvanaApp.h"

#include "app/DesktopIdentity.h"
#include "app/InfoSwitches.h"
#include "app/StartupPathHandler.h"
#include "document/CCorvanaDoc.h"
#include "frame/CMainFrame.h"
#include "listview/CSarvo_ThumbNailView.h"
#include "platform/CTVMyReg.h"
#include "platform/RecentFileList.h"
#include "settings/FileAssociation.h"
#include "tree/CSarvo_SystemTreeView.h"
#include "viewer/CSarvo_FullPreView.h"
#include "viewer/CSarvo_PreView.h"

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
        if (windowsSwitch.match(argument).hasMatch() && !QFileInfo::exists(argument))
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

int CCorvanaApp::Run(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    if (IsUninstallSwitch(CommandTail(arguments))) {
        // No window and no display connection: an uninstaller runs this on any machine.
        CTVMyReg reg;
        RestoreAssociations(reg);
        return 1;
    }
    // Answered without a display, like the uninstall switch.
    if (InfoSwitches::Answer(arguments))
        return 0;

    QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vimo"));
    ApplyDesktopIdentity();

    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::Korean), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    // Qt has taken its own options out of the arguments by now.
    const QString startupPath = LongPath(StartupArgument(QApplication::arguments()));

    CCorvanaDoc doc;
    doc.startupPath = startupPath;
    if (!startupPath.isEmpty())
        RecentFileList::Add(startupPath);
    auto* tree = new CSarvo_SystemTreeView(&doc);
    auto* list = new CSarvo_ThumbNailView(&doc);
    auto* frame = new CMainFrame(&doc, tree, list, list);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    doc.SetPanes({list, tree, frame, frame->PreviewPane(), frame->ImageViewPane()});
    frame->ConnectPanes(list, tree);

    StartupPathHandler startup(&doc, frame, tree);
    startup.applySavedSettings = [list] { list->ApplySavedSettings(); };
    startup.enterFullView = [frame] { frame->ImageViewPane()->ToggleFullView(); };
    QObject::connect(frame, &CMainFrame::OpenPathRequested, frame, [&](const QString& path) {
        doc.startupPath = LongPath(path);
        RecentFileList::Add(doc.startupPath);
        startup.Run();
        // Every view takes its initial update again after an open: the view re-reads its fit
        // mode.
        list->OnInitialUpdate();
        frame->ImageViewPane()->LoadFitMode();
    });
    // Handled before the window shows: a tree without a selection would select its first item
    // when it gains the focus.
    startup.Run();
    list->OnInitialUpdate();
    frame->show();
    const int code = app.exec();
    doc.SetPanes({});
    return code;
}
