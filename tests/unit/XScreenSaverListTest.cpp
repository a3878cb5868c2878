/*
 * Exercises the saver's entry in XScreenSaver's preferences at two levels. The first tests pass
 * text to Add, Remove, Find and IsOurEntry; Add and Remove give back the whole new text, or no
 * value when there is nothing to change. They start from short hand-written lists and go on to
 * fixture files, which small helpers turn into variants and expected results. The RegisterTest
 * cases then run RegisterWithXScreenSaver on a temporary home folder and check its exit code, its
 * output, the file and the backup.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/linux/XScreenSaverList.h"

namespace {

namespace fs = std::filesystem;

// As XScreenSaver's settings tool writes the file, around its list.
const std::string kHead = "# XScreenSaver Preferences File\ntimeout:\t0:10:00\n";
const std::string kTail = "\n\npointerHysteresis:\t10\n";
// An entry closes with the two characters backslash and n; one more backslash before the line end
// continues the list. The attraction line has no such backslash, so the list ends there.
const std::string kList =
    "programs:\t\t\t\t\t\t\t\t      \\\n"
    "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
    "  GL: \t\t\t\tsuperquadrics --root\t\t\t    \\n\\\n"
    "-\t\t\t\tattraction --root\t\t\t    \\n\n";

TEST(XScreenSaverListTest, AddAppendsOneGlEntryAndKeepsEveryOtherByte) {
    const std::string file = kHead + kList + kTail;
    const auto added = XScreenSaverList::Add(file);
    ASSERT_TRUE(added.has_value());
    // Two places differ from the input: the attraction line gains a continuation backslash, and
    // the new entry follows without one, as it is now the last.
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
        // A newline right after programs: is checked too, so the empty list must gain a backslash
        // there. When no newline is left, find gives npos, which is larger than entry and ends the
        // loop.
        for (size_t nl = added->find('\n', list); nl < entry; nl = added->find('\n', nl + 1))
            EXPECT_EQ((*added)[nl - 1], '\\') << "line ending at " << nl;
        // Remove has to undo all that Add put in, down to the missing final newline of the second
        // case and the missing programs: line of the third.
        const auto removed = XScreenSaverList::Remove(*added);
        ASSERT_TRUE(removed.has_value());
        EXPECT_EQ(*removed, file);
    }
}

TEST(XScreenSaverListTest, RecognisesOurEntryInEveryForm) {
    // The base name of the command's program decides. A leading dash, a visual such as GL:, a
    // quoted title and a directory are passed over, so /usr/libexec/xscreensaver/quorvane counts,
    // while quorvane-old, a quorvane among maze's arguments and a title on superquadrics do not.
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
    // Both entries go, the disabled and the enabled one. The maze line then ends the list, so it
    // must lose its continuation backslash, or timeout: would be taken for part of the list.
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
    // The first wrapped line ends in a lone backslash, without the backslash and n that close an
    // entry, so both lines must go while gears and qix stay.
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
    // Here quorvane is an argument on maze's second line and starts no entry, so Remove finds
    // nothing to take out and Add still sees the program as unlisted.
    EXPECT_FALSE(XScreenSaverList::Remove(kHead + other + kTail).has_value());
    EXPECT_TRUE(XScreenSaverList::Add(kHead + other + kTail).has_value());
}

// Files as XScreenSaver's settings tool wrote them (tests/unit/xscreensaver/regenerate.sh):
// every entry continued, the list closed by an empty line.
std::string Fixture(const std::string& name) {
    // A file that cannot be opened also ends up as empty text, so the check below catches a wrong
    // name or folder.
    std::ifstream in(std::string(QUORVANE_SOURCE_DIR) + "/tests/unit/xscreensaver/" + name,
                     std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_FALSE(text.str().empty()) << name;
    return text.str();
}

// The tool's second line says when it wrote the file.
std::string WithoutDateLine(const std::string& file) {
    const size_t second = file.find('\n') + 1;
    return file.substr(0, second) + file.substr(file.find('\n', second) + 1);
}

std::string WithoutLines(const std::string& file, const std::string& needle, int count) {
    // Cuts count whole lines, starting with the one that holds the first match. In the very first
    // line rfind gives npos, and adding 1 wraps to 0. The needle must occur in the file.
    const size_t start = file.rfind('\n', file.find(needle)) + 1;
    size_t end = start;
    for (int i = 0; i < count; ++i) end = file.find('\n', end) + 1;
    return file.substr(0, start) + file.substr(end);
}

std::string Crlf(const std::string& file) {
    std::string out;
    // Input must have bare newlines; an existing carriage return would be doubled.
    for (char c : file) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

TEST(XScreenSaverListTest, RoundTripsOnTheSettingsToolsFiles) {
    const std::string written = Fixture("written.xscreensaver");
    // Our entry as the tool writes it, where it puts it: the tool, reading the file we
    // wrote, wrote it again unchanged.
    const auto added = XScreenSaverList::Add(written);
    ASSERT_TRUE(added.has_value());
    EXPECT_EQ(WithoutDateLine(*added), WithoutDateLine(Fixture("registered.xscreensaver")));

    const size_t list = written.find("programs:");
    // Cuts from programs: through the empty line that closes the list; the 2 skips both newlines,
    // so what follows the list joins straight on to what came before it.
    const std::string noList =
        written.substr(0, list) + written.substr(written.find("\n\n", list) + 2);
    struct Case {
        const char* name;
        std::string file;
    } cases[] = {{"written", written},
                 {"no list", noList},
                 {"CRLF", Crlf(written)},
                 {"CRLF, no list", Crlf(noList)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto in = XScreenSaverList::Add(c.file);
        ASSERT_TRUE(in.has_value());
        EXPECT_EQ(XScreenSaverList::Find(*in), XScreenSaverList::Listed::Enabled);
        EXPECT_FALSE(XScreenSaverList::Add(*in).has_value());
        // On a line of its own, continued, with the file's own line ends.
        const std::string eol = c.file.find("\r\n") != std::string::npos ? "\r\n" : "\n";
        // Unlike the hand-written list above, these files continue their last entry as well and
        // close the list with an empty line. Add must keep to that form, even where it has to
        // start the list itself.
        EXPECT_NE(in->find(eol + XScreenSaverList::kEntry + "\\" + eol + eol), std::string::npos);
        const auto out = XScreenSaverList::Remove(*in);
        ASSERT_TRUE(out.has_value());
        EXPECT_EQ(*out, c.file);
    }
}

TEST(XScreenSaverListTest, EntriesTheToolWroteAreFoundAndTakenOutWhole) {
    const std::string disabled = Fixture("disabled.xscreensaver");
    const std::string wrapped = Fixture("wrapped.xscreensaver");
    EXPECT_EQ(XScreenSaverList::Find(Fixture("written.xscreensaver")),
              XScreenSaverList::Listed::No);
    EXPECT_EQ(XScreenSaverList::Find(disabled), XScreenSaverList::Listed::Disabled);
    EXPECT_EQ(XScreenSaverList::Find(wrapped), XScreenSaverList::Listed::Enabled);
    // A disabled entry counts as listed too, so Add neither enables it nor puts a second one
    // beside it.
    EXPECT_FALSE(XScreenSaverList::Add(disabled).has_value());
    EXPECT_FALSE(XScreenSaverList::Add(wrapped).has_value());
    // An empty optional compares unequal to any string, so no has_value check is needed first.
    EXPECT_EQ(XScreenSaverList::Remove(disabled), WithoutLines(disabled, "quorvane", 1));
    EXPECT_EQ(XScreenSaverList::Remove(wrapped), WithoutLines(wrapped, "quorvane", 2));
    // An enabled entry of ours beside the disabled one: listed, and run.
    std::string both = disabled;
    // In the middle of the list the entry needs its continuation backslash, or the list would stop
    // there.
    both.insert(both.find("  GL: \t\t\t\tnakagin"), std::string(XScreenSaverList::kEntry) + "\\\n");
    EXPECT_EQ(XScreenSaverList::Find(both), XScreenSaverList::Listed::Enabled);
}

// --register and --unregister on a home folder of their own.
class RegisterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep simultaneous runs apart. Clearing the folder first covers
        // leftovers of a run that never reached TearDown.
        home = fs::temp_directory_path() /
               ("quorvane-register-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(home);
        fs::create_directories(home);
    }
    void TearDown() override { fs::remove_all(home); }
    // Returns the exit code and leaves this call's output in out and err, replacing that of the
    // call before. Both captures end here, so the next call can start new ones.
    int Run(bool add) {
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        const int code = RegisterWithXScreenSaver(add, home.c_str());
        out = ::testing::internal::GetCapturedStdout();
        err = ::testing::internal::GetCapturedStderr();
        return code;
    }
    static void Write(const fs::path& path, const std::string& text) {
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before the code under test opens it.
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    fs::path home;
    std::string out, err;
};

TEST_F(RegisterTest, WhatIsNotAFileItCanEditIsLeftAlone) {
    const std::string written = Fixture("written.xscreensaver");
    const fs::path file = home / ".xscreensaver";
    const fs::path backup = home / ".xscreensaver.quorvane.bak";
    // Read-only, though the folder would let a new file replace it (and root may write).
    Write(file, written);
    ::chmod(file.c_str(), 0444);
    EXPECT_EQ(Run(true), 1);
    EXPECT_NE(err.find("read-only"), std::string::npos) << err;
    EXPECT_EQ(Read(file), written);
    EXPECT_EQ(fs::status(file).permissions(), static_cast<fs::perms>(0444));
    EXPECT_FALSE(fs::exists(backup));
    fs::remove(file);

    // A directory or a FIFO: said what it is, never opened, no backup.
    for (const bool fifo : {false, true}) {
        SCOPED_TRACE(fifo ? "FIFO" : "directory");
        if (fifo)
            ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
        else
            fs::create_directory(file);
        // Opening a FIFO with nobody at its other end would block, so the file's type has to be
        // settled before any open, for adding and removing alike.
        for (const bool add : {true, false}) {
            EXPECT_EQ(Run(add), 1);
            EXPECT_NE(err.find(fifo ? "is not a regular file" : "is a directory"),
                      std::string::npos)
                << err;
            EXPECT_FALSE(fs::exists(backup));
        }
        fs::remove(file);
    }
}

TEST_F(RegisterTest, ASymlinkedFileIsEditedWhereItLivesAndBackedUpBesideTheLink) {
    const std::string written = Fixture("written.xscreensaver");
    fs::create_directory(home / "dotfiles");
    const fs::path target = home / "dotfiles" / "xscreensaver";
    Write(target, written);
    fs::create_symlink("dotfiles/xscreensaver", home / ".xscreensaver");
    ASSERT_EQ(Run(true), 0) << err;
    EXPECT_TRUE(fs::is_symlink(home / ".xscreensaver"));
    EXPECT_EQ(Read(target), *XScreenSaverList::Add(written));
    EXPECT_EQ(Read(home / ".xscreensaver.quorvane.bak"), written);
    EXPECT_FALSE(fs::exists(home / "dotfiles" / "xscreensaver.quorvane.bak"));
    ASSERT_EQ(Run(false), 0) << err;
    EXPECT_EQ(Read(target), written);
}

TEST_F(RegisterTest, ADisabledEntryIsReportedAsDisabled) {
    const std::string disabled = Fixture("disabled.xscreensaver");
    Write(home / ".xscreensaver", disabled);
    // Finding the entry already there is a success: exit code 0, a message on stdout and an
    // unchanged file.
    EXPECT_EQ(Run(true), 0);
    EXPECT_NE(out.find("disabled"), std::string::npos) << out;
    EXPECT_EQ(Read(home / ".xscreensaver"), disabled);
    EXPECT_EQ(Run(false), 0);
    EXPECT_EQ(Read(home / ".xscreensaver"), WithoutLines(disabled, "quorvane", 1));
}

}  // namespace
