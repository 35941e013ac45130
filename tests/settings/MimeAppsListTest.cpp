/*
 * Tests the byte-level helpers for mimeapps.list text. DefaultValue reads one type's line from the
 * Default Applications group. WithDefault and WithoutDefault return the text with that line set or
 * removed and every other byte kept. DesktopIds splits a value into entry ids.
 */
#include "settings/MimeAppsList.h"

#include <gtest/gtest.h>

using namespace mimeapps;

TEST(MimeAppsList, ReadsOnlyTheDefaultGroup) {
    struct Case {
        const char* content;
        const char* expected; // nullptr: no line
    } cases[] = {
        {"", nullptr},
        {"[Default Applications]\nimage/jpeg=eog.desktop;\n", "eog.desktop;"},
        {"[Added Associations]\nimage/jpeg=gimp.desktop;\n", nullptr},
        {"[Added Associations]\nimage/jpeg=gimp.desktop;\n[Default Applications]\n"
         "image/png=a.desktop\nimage/jpeg = b.desktop ; c.desktop\n",
         "b.desktop ; c.desktop"},
        {"[Default Applications]\nimage/jpeg=first.desktop\nimage/jpeg=second.desktop\n",
         "first.desktop"},
        {"[Default Applications]\r\nimage/jpeg=crlf.desktop\r\n", "crlf.desktop"},
        {"[Default Applications]\n#image/jpeg=commented.desktop\n", nullptr},
        {"[Default Applications]\nimage/jpeg2=other.desktop\n", nullptr},
        {"[Default Applications]\nimage/jpeg=\n", ""},
    };
    for (const Case& c : cases) {
        // Traced through the cases: other groups are ignored, and the first of two lines wins.
        // Spaces around the = sign and the line end, \r included, are trimmed, but spaces inside
        // the value stay. Comments and keys that merely start with the type do not match. An empty
        // value is an empty string, not nullopt.
        const std::optional<QString> value = DefaultValue(c.content, u"image/jpeg");
        if (c.expected)
            EXPECT_EQ(value, QString(c.expected)) << c.content;
        else
            EXPECT_EQ(value, std::nullopt) << c.content;
    }
}

TEST(MimeAppsList, ChangesOnlyTheTypesLine) {
    struct Case {
        const char* before;
        const char* set;   // after WithDefault(..., "v.desktop;")
        const char* unset; // after WithoutDefault
    } cases[] = {
        {"", "[Default Applications]\nimage/jpeg=v.desktop;\n", ""},
        {"[Default Applications]\nimage/png=p.desktop\nimage/jpeg=old.desktop;\n# note\n",
         "[Default Applications]\nimage/png=p.desktop\nimage/jpeg=v.desktop;\n# note\n",
         "[Default Applications]\nimage/png=p.desktop\n# note\n"},
        // Added at the end of the group, before its trailing blank lines and the next group.
        {"[Default Applications]\ntext/plain=t.desktop\n\n[Added Associations]\nx=y\n",
         "[Default Applications]\ntext/plain=t.desktop\nimage/jpeg=v.desktop;\n\n"
         "[Added Associations]\nx=y\n",
         "[Default Applications]\ntext/plain=t.desktop\n\n[Added Associations]\nx=y\n"},
        // A file without the group gets it at its end; a missing final line break is added.
        {"[Added Associations]\nx=y",
         "[Added Associations]\nx=y\n\n[Default Applications]\n"
         "image/jpeg=v.desktop;\n",
         "[Added Associations]\nx=y"},
        // Line breaks of the file are kept.
        {"[Default Applications]\r\nimage/jpeg=old\r\nimage/gif=g\r\n",
         "[Default Applications]\r\nimage/jpeg=v.desktop;\r\nimage/gif=g\r\n",
         "[Default Applications]\r\nimage/gif=g\r\n"},
        {"[Default Applications]\r\nimage/gif=g",
         "[Default Applications]\r\nimage/gif=g\r\n"
         "image/jpeg=v.desktop;\r\n",
         "[Default Applications]\r\nimage/gif=g"},
    };
    for (const Case& c : cases) {
        // WithDefault replaces the line in place or adds it at the end of the group, before its
        // trailing blank lines. With no group, it appends one after a blank line. It uses the
        // file's own line break and adds a missing final break before appending.
        EXPECT_EQ(WithDefault(c.before, u"image/jpeg", "v.desktop;"), QByteArray(c.set))
            << c.before;
        // WithoutDefault drops the whole line with its break and leaves the rest as it was, adding
        // no final break. With no line the text comes back unchanged, so empty stays empty.
        EXPECT_EQ(WithoutDefault(c.before, u"image/jpeg"), QByteArray(c.unset)) << c.before;
    }
}

TEST(MimeAppsList, SplitsDesktopIds) {
    EXPECT_EQ(DesktopIds(u"a.desktop;b.desktop;"), (QStringList{"a.desktop", "b.desktop"}));
    // Ids are trimmed, and empty ones between or after semicolons are dropped.
    EXPECT_EQ(DesktopIds(u" a.desktop ;; "), (QStringList{"a.desktop"}));
    // An empty value gives an empty list.
    EXPECT_EQ(DesktopIds(u""), QStringList());
}
