#include <gtest/gtest.h>

#include <string>

#include "app/XScreenSaverList.h"

namespace {

// As XScreenSaver's settings tool writes the file, around its list.
const std::string kHead = "# XScreenSaver Preferences File\ntimeout:\t0:10:00\n";
const std::string kTail = "\n\npointerHysteresis:\t10\n";
const std::string kList =
    "programs:\t\t\t\t\t\t\t\t      \\\n"
    "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
    "  GL: \t\t\t\tsuperquadrics --root\t\t\t    \\n\\\n"
    "-\t\t\t\tattraction --root\t\t\t    \\n\n";

TEST(XScreenSaverListTest, AddAppendsOneGlEntryAndKeepsEveryOtherByte) {
    const std::string file = kHead + kList + kTail;
    const auto added = XScreenSaverList::Add(file);
    ASSERT_TRUE(added.has_value());
    const std::string expected = kHead +
                                 "programs:\t\t\t\t\t\t\t\t      \\\n"
                                 "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
                                 "  GL: \t\t\t\tsuperquadrics --root\t\t\t    \\n\\\n"
                                 "-\t\t\t\tattraction --root\t\t\t    \\n\\\n" +
                                 XScreenSaverList::kEntry + "\n" + kTail;
    EXPECT_EQ(*added, expected);
    // Once listed, never twice; and removing gives back the file byte for byte.
    EXPECT_FALSE(XScreenSaverList::Add(*added).has_value());
    const auto removed = XScreenSaverList::Remove(*added);
    ASSERT_TRUE(removed.has_value());
    EXPECT_EQ(*removed, file);
    EXPECT_FALSE(XScreenSaverList::Remove(file).has_value());
}

TEST(XScreenSaverListTest, ListsWithoutEntriesOrWithoutAList) {
    // An empty list, a list at the very end without a final newline, no list at all.
    for (const std::string& file :
         {kHead + "programs:\n" + kTail, kHead + "programs:\t\\\n  maze --root \\n", kHead}) {
        SCOPED_TRACE(file);
        const auto added = XScreenSaverList::Add(file);
        ASSERT_TRUE(added.has_value());
        EXPECT_TRUE(added->starts_with(kHead));
        EXPECT_NE(added->find(std::string(XScreenSaverList::kEntry)), std::string::npos);
        EXPECT_FALSE(XScreenSaverList::Add(*added).has_value());
        // Every line of the list but its last is continued.
        const size_t list = added->find("programs:");
        const size_t entry = added->find(XScreenSaverList::kEntry);
        for (size_t nl = added->find('\n', list); nl < entry; nl = added->find('\n', nl + 1))
            EXPECT_EQ((*added)[nl - 1], '\\') << "line ending at " << nl;
        const auto removed = XScreenSaverList::Remove(*added);
        ASSERT_TRUE(removed.has_value());
        EXPECT_EQ(removed->find("quorvane"), std::string::npos);
    }
}

TEST(XScreenSaverListTest, RecognisesOurEntryInEveryForm) {
    struct Case {
        const char* line;
        bool ours;
    } cases[] = {
        {"  GL: \t\t\t\tquorvane --root\t\t\t\t    \\n\\", true},
        {"-\t\tquorvane --root --balls 20 \\n\\", true},
        {"- GL: \"Quorvane (many balls)\" quorvane --root --balls 500 \\n\\", true},
        {"\t\t/usr/libexec/xscreensaver/quorvane --root \\n", true},
        {"  default-n: quorvane -root\\n\\", true},
        {"\t\tquorvane-old --root \\n\\", false},
        {"\t\tmaze --root --name quorvane \\n\\", false},
        {"  GL: \"quorvane\" superquadrics --root \\n\\", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(XScreenSaverList::IsOurEntry(c.line), c.ours) << c.line;
}

TEST(XScreenSaverListTest, RemoveTakesEveryEntryOfOursAndMendsTheLastLine) {
    const std::string file =
        "programs:\t\\\n"
        "  maze --root \\n\\\n"
        "- quorvane --root --fps \\n\\\n"
        "  GL: quorvane --root \\n\n"
        "timeout: 1\n";
    const auto removed = XScreenSaverList::Remove(file);
    ASSERT_TRUE(removed.has_value());
    EXPECT_EQ(*removed, "programs:\t\\\n  maze --root \\n\ntimeout: 1\n");
}

TEST(XScreenSaverListTest, EntriesWrappedOverSeveralLines) {
    // The settings tool wraps a long command line; the continuation is part of the entry.
    const std::string wrapped =
        "  GL: \t\t\t\tquorvane --root --balls 12 --gravity 50\t      \\\n"
        "\t\t\t\t  --fps\t\t\t\t\t    \\n\\\n";
    const std::string before = "programs:\t\\\n  maze --root \\n\\\n";
    const std::string after = "  GL: \t\t\t\tgears --root \\n\\\n  qix -root \\n\n";
    const auto removed = XScreenSaverList::Remove(kHead + before + wrapped + after + kTail);
    ASSERT_TRUE(removed.has_value());
    EXPECT_EQ(*removed, kHead + before + after + kTail);
    EXPECT_FALSE(XScreenSaverList::Add(kHead + before + wrapped + after + kTail).has_value());
    // Wrapped and last in the list: the entry before it now ends the list.
    const std::string lastWrapped = before + "  GL: quorvane --root --balls 12 \\\n  --fps \\n\n";
    const auto mended = XScreenSaverList::Remove(kHead + lastWrapped + kTail);
    ASSERT_TRUE(mended.has_value());
    EXPECT_EQ(*mended, kHead + "programs:\t\\\n  maze --root \\n\n" + kTail);
    // A wrapped entry of another program that mentions us on its next line is not ours.
    const std::string other = before + "  maze --root \\\n  --name quorvane \\n\n";
    EXPECT_FALSE(XScreenSaverList::Remove(kHead + other + kTail).has_value());
    EXPECT_TRUE(XScreenSaverList::Add(kHead + other + kTail).has_value());
}

}  // namespace
