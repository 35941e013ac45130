/*
 * Checks that, for each icon class IconClasses gives, ListIcons has an icon and a 30x30
 * placeholder with at least one drawn pixel. It also checks how KeyFor groups names: by extension
 * regardless of case, by the kind passed in, and with the parent entry apart from other folders.
 */
#include "listview/ListIcons.h"
#include "resources/Texts.h"

#include <gtest/gtest.h>

TEST(ListIconsTest, EveryIconClassHasAnIconAndNamesShareTheirClass) {
    IconClasses classes;
    ListIcons icons(classes);
    const RecordKind image = RecordKind::Image;
    const RecordKind other = RecordKind::Other;
    const RecordKind folder = RecordKind::Folder;
    struct Case {
        const char* name;
        RecordKind kind;
    } cases[] = {
        {"..", folder},       {"sub", folder},      {"a.jpg", image},  {"a.png", image},
        {"photo.txt", image}, {"notes.txt", other}, {"README", other}, {"x.qqz", other},
    };
    // photo.txt is passed with the image kind, so the key depends on the kind as well as on the
    // name.
    for (const auto& c : cases) {
        const int key = classes.KeyFor(c.name, c.kind);
        EXPECT_FALSE(icons.Icon(key).isNull()) << c.name;
        const QPixmap placeholder = icons.Placeholder(key);
        EXPECT_EQ(placeholder.size(), QSize(30, 30)) << c.name;
        // Not blank: some pixel is drawn.
        const QImage pixels = placeholder.toImage();
        bool drawn = false;
        // Stops at the first pixel with any alpha.
        for (int y = 0; y < 30 && !drawn; ++y)
            for (int x = 0; x < 30 && !drawn; ++x)
                drawn = qAlpha(pixels.pixel(x, y)) > 0;
        EXPECT_TRUE(drawn) << c.name;
    }
    EXPECT_EQ(classes.KeyFor("a.jpg", image), classes.KeyFor("B.JPG", image));
    EXPECT_EQ(classes.KeyFor("sub", folder), classes.KeyFor("other", folder));
    EXPECT_NE(classes.KeyFor("..", folder), classes.KeyFor("sub", folder));
    EXPECT_NE(classes.KeyFor("a.jpg", image), classes.KeyFor("a.jpg", other));
    EXPECT_NE(icons.Placeholder(classes.KeyFor("..", folder)).toImage(),
              icons.Placeholder(classes.KeyFor("sub", folder)).toImage());
}
