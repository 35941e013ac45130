/*
 * Looks for a help or version switch on the command line and, if it finds one, prints the matching
 * text to standard output and flushes it, so the caller can end before any window is made. Find
 * decides which switch applies, Answer prints, and HelpText and VersionText build what is printed.
 */
#include "app/InfoSwitches.h"

#include <QFileInfo>

#include <cstdio>

InfoSwitches::Request InfoSwitches::Find(const QStringList& arguments) {
    // Index 0 is the program name and is skipped. "--" stops the scan, so "prog -- --help" gives
    // None and "--help" can then name a file.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--"))
            break;
        // The first switch met wins: "prog --version -h" gives Version.
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
            return Request::Help;
        if (argument == QLatin1String("--version"))
            return Request::Version;
    }
    return Request::None;
}

bool InfoSwitches::Answer(const QStringList& arguments) {
    const Request request = Find(arguments);
    if (request == Request::None)
        return false;
    // Find returns None unless the list has at least one argument after the program name, so the
    // program name is always there to read here.
    const QString text = request == Request::Help ? HelpText(arguments.value(0)) : VersionText();
    std::fputs(text.toUtf8().constData(), stdout);
    std::fflush(stdout);
    return true;
}

QString InfoSwitches::HelpText(const QString& programName) {
    // fileName keeps only the last part of the path: "/opt/x/prog" becomes "prog" in the usage
    // line.
    const QString name = QFileInfo(programName).fileName();
    return QStringLiteral(
               "사용법: %1 [파일 또는 폴더]\n"
               "테살리 VIMO: 그림을 훑어보고 크게 보는 프로그램입니다.\n"
               "파일을 주면 그 폴더를 열고 그림을 보여 줍니다.\n"
               "\n"
               "  -h, --help       이 도움말을 보여 주고 끝냅니다\n"
               "  --version        버전을 보여 주고 끝냅니다\n"
               "  '\"/UNINSTALL\"'   이전 파일 연결을 되돌리고 끝냅니다 (종료 코드 1)\n"
               "\n"
               "읽는 그림 형식: JPEG, PNG, GIF, BMP, TIFF, WebP, HEIC/HEIF, AVIF, JPEG XL,\n"
               "  카메라 RAW (CR2, CR3, NEF, ARW, DNG, ORF, RW2, RAF, PEF)\n"
               "\n"
               "Qt의 옵션(-platform wayland 등)도 받습니다.\n")
        .arg(name);
}

QString InfoSwitches::VersionText() {
    return QStringLiteral("Vimo " VIMO_VERSION "\n");
}
