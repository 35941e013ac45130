/*
 * Checks that a status bar pane shows a name holding line breaks on one line: each break character
 * becomes a single space, and the pane label's height hint stays that of a plain one-line name.
 */
#include "frame/CColorStatusBar.h"

#include <QLabel>
#include <gtest/gtest.h>

TEST(ColorStatusBar, NamesWithLineBreaksShowOnOneLine) {
    CColorStatusBar bar;
    bar.resize(900, 30);
    bar.SetPaneText(0, "plain.jpg");
    const QLabel* pane = bar.findChild<QLabel*>("pane0");
    ASSERT_NE(pane, nullptr);
    const int oneLine = pane->sizeHint().height();
    struct Case {
        const char* what;
        QString name;
        QString shown;
    } cases[] = {
        {"line feed", "a\nb.jpg", "a b.jpg"},
        {"carriage return", "a\rb.jpg", "a b.jpg"},
        {"both", "a\r\nb.jpg", "a  b.jpg"},
        {"line separator", QString("a") + QChar::LineSeparator + "b.jpg", "a b.jpg"},
        {"paragraph separator", QString("a") + QChar::ParagraphSeparator + "b.jpg", "a b.jpg"},
        {"several", "\n1\n2\n", " 1 2 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bar.SetPaneText(0, c.name);
        // Each break character is replaced on its own, so "\r\n" yields two spaces, not one.
        EXPECT_EQ(bar.PaneText(0), c.shown);
        EXPECT_EQ(pane->sizeHint().height(), oneLine);
    }
}
