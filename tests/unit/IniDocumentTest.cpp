#include <gtest/gtest.h>

#include <string>

#include "settings/IniDocument.h"

using namespace std::string_literals;

// Whatever a file holds, reading it and writing it back without changes gives the same
// bytes: a save never rewrites lines it does not own.
TEST(IniDocument, UnchangedDocumentsRoundTripByteForByte) {
    const std::string texts[] = {
        "",
        "no newline at the end",
        "[A]\nk=v",
        "[A]\r\nk=v\r\n\r\n[B]\r\n",
        "bin\0ary\n\xff\xfe\n"s,
        "[open\n=novalue\n  ; comment\n# other\nk = \"quoted \\\" value\" \n",
        "\n\n\n",
        "[A]\nk=v\r",  // a last line ending in a lone carriage return
        "k=1.5ay\0\0\r"s,
        "\xEF\xBB\xBF[A]\r\nk=v\r\n",
        "\xEF\xBB\xBF",
    };
    for (const std::string& text : texts)
        EXPECT_EQ(IniDocument::Parse(text).Serialize(), text) << text;
}

TEST(IniDocument, ReadsEveryReadableValue) {
    const IniDocument doc = IniDocument::Parse(
        "top=1\n[A]\nk=first\nbroken line\nk = last \n[B\nk=b\n[C]\ns=\"a\\\\b\\\"c\"\n");
    EXPECT_EQ(doc.Get(IniDocument::kTopGroup, "top"), "1");
    EXPECT_EQ(doc.Get("A", "k"), "last");
    EXPECT_EQ(doc.Get("B", "k"), "b");
    EXPECT_EQ(doc.Get("C", "s"), "a\\b\"c");
    EXPECT_EQ(doc.Get("A", "missing"), std::nullopt);
    EXPECT_EQ(doc.DamagedLines(), 2);
}

TEST(IniDocument, SetValuesReadBackThroughAParse) {
    IniDocument doc = IniDocument::Parse("[A]\nk=1\n");
    const std::string odd[] = {"plain", " padded ", "a;b", "x=y", "q\"uote", "line\nbreak", ""};
    for (size_t i = 0; i < std::size(odd); ++i) doc.Set("A", "k" + std::to_string(i), odd[i]);
    doc.Set("New", "k", "v");
    const IniDocument again = IniDocument::Parse(doc.Serialize());
    for (size_t i = 0; i < std::size(odd); ++i)
        EXPECT_EQ(again.Get("A", "k" + std::to_string(i)), odd[i]) << i;
    EXPECT_EQ(again.Get("A", "k"), "1");
    EXPECT_EQ(again.Get("New", "k"), "v");
    EXPECT_EQ(again.DamagedLines(), 0);
}

// A byte-order mark, as some editors write one, is not part of the first line: the group
// it stands before reads, and saving changes that group instead of adding another.
TEST(IniDocument, ByteOrderMarkIsSkippedAndKept) {
    IniDocument doc =
        IniDocument::Parse("\xEF\xBB\xBF[Configuration]\nNoBalls=12\n\n[Other]\nx=1\n");
    EXPECT_EQ(doc.DamagedLines(), 0);
    EXPECT_EQ(doc.Get("Configuration", "NoBalls"), "12");
    doc.Set("Configuration", "NoBalls", "20");
    doc.Set("Configuration", "NoLights", "4");
    EXPECT_EQ(doc.Serialize(),
              "\xEF\xBB\xBF[Configuration]\nNoBalls=20\nNoLights=4\n\n[Other]\nx=1\n");

    IniDocument bare = IniDocument::Parse("\xEF\xBB\xBFtop=1\n");
    EXPECT_EQ(bare.Get(IniDocument::kTopGroup, "top"), "1");
    // Only at the very start: elsewhere the same bytes are the line's own.
    EXPECT_EQ(IniDocument::Parse("[A]\n\xEF\xBB\xBFk=v\n").Get("A", "k"), std::nullopt);
}
