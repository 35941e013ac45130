/*
 * Tests the helpers that fill the desktop entry template. DesktopExecProgram turns a program path
 * into the word written after Exec=, and FillDesktopEntryTemplate substitutes the Exec and TryExec
 * placeholders. The tests also check that the built-in template matches the source tree's copy
 * and, where desktop-file-validate is installed, that filled entries pass it.
 */
#include "settings/DesktopEntryTemplate.h"
#include "resources/DesktopIds.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(DesktopEntryTemplate, ExecWordIsQuotedAndEscapedOnlyWhenNeeded) {
    struct Case {
        const char* program;
        const char* expected; // as written in the file
    } cases[] = {
        {"Vimo", "Vimo"},
        {"/usr/bin/Vimo", "/usr/bin/Vimo"},
        {"/home/u/내 프로그램/Vimo", "\"/home/u/내 프로그램/Vimo\""},
        {"/opt/a$b/Vimo", "\"/opt/a\\\\$b/Vimo\""},
        {"/opt/say \"hi\"/Vimo", "\"/opt/say \\\\\"hi\\\\\"/Vimo\""},
        {"/opt/back\\slash/Vimo", "\"/opt/back\\\\\\\\slash/Vimo\""},
        {"/opt/tick`/Vimo", "\"/opt/tick\\\\`/Vimo\""},
        {"/opt/it's/Vimo", "\"/opt/it's/Vimo\""},
        {"/opt/100%/Vimo", "/opt/100%%/Vimo"},
        {"/opt/100% off/Vimo", "\"/opt/100%% off/Vimo\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesktopExecProgram(QString::fromUtf8(c.program)), QString::fromUtf8(c.expected))
            << c.program;
}

TEST(DesktopEntryTemplate, FillsExecAndTryExec) {
    const QString text = FillDesktopEntryTemplate("Exec=@VIMO_EXEC@ %F\nTryExec=@VIMO_TRYEXEC@\n",
                                                  "/home/u/my apps\\x/Vimo");
    // TryExec gets the path unquoted, with only the string escaping, so one backslash becomes two.
    // Exec gets the quoted, twice-escaped word, with four.
    EXPECT_EQ(text,
              "Exec=\"/home/u/my apps\\\\\\\\x/Vimo\" %F\nTryExec=/home/u/my apps\\\\x/Vimo\n");
}

namespace {

QString BuiltInTemplate() {
    QFile file(desktop::EntryTemplate.toString());
    // An empty string means the template could not be opened.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

TEST(DesktopEntryTemplate, TheBuiltInTemplateIsTheSourceTreeOne) {
    // VIMO_SOURCE_DIR is supplied at build time, so the built-in template is compared with the
    // file in the source tree.
    QFile source(VIMO_SOURCE_DIR "/data/kr.tessaly.Vimo.desktop.in");
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    EXPECT_EQ(BuiltInTemplate(), QString::fromUtf8(source.readAll()));
}

// A user entry for an executable in an awkward folder is still a valid entry.
TEST(DesktopEntryTemplate, FilledEntriesValidate) {
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    if (validator.isEmpty())
        GTEST_SKIP() << "desktop-file-validate is not installed";
    const QString templateText = BuiltInTemplate();
    ASSERT_FALSE(templateText.isEmpty());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* program : {"Vimo", "/usr/local/bin/Vimo", "/home/u/내 프로그램 (2)/Vimo",
                                "/opt/a$b \"c\"\\d/Vimo"}) {
        const QString path = dir.filePath(desktop::EntryFileName.toString());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The same file name is rewritten for each program.
        file.write(FillDesktopEntryTemplate(templateText, QString::fromUtf8(program)).toUtf8());
        file.close();
        QProcess validate;
        validate.start(validator, {path});
        // Waits at most 30 seconds for the validator.
        ASSERT_TRUE(validate.waitForFinished(30000));
        EXPECT_EQ(validate.exitCode(), 0) << program;
        // Any output from the validator fails the case, even when it exits with 0.
        EXPECT_EQ(validate.readAllStandardOutput() + validate.readAllStandardError(), "")
            << program;
    }
}
