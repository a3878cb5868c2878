/*
 * Tests RegistryProfileStore against the real HKEY_CURRENT_USER. Writes collect in a store until
 * Commit puts them into the registry, so the tests read them back through a second store or, with
 * Stored, straight from the API. Plant goes the other way and puts raw values in place for the
 * store to read. Each test works under a program key of its own, deleted before and after it, and
 * the values go into one section below that key.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/RegistryProfileStore.h"
#include "platform/win32/WinApi.h"

namespace {

const std::string kSection = "Configuration";

// Right for ASCII only, as each byte becomes one wide character; the cases with other text spell
// out their wide form.
std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

// Each test gets a program name of its own and leaves no key behind.
class RegistryProfileStoreTest : public testing::Test {
protected:
    void SetUp() override {
        program_ = "quorvane-test-" + std::to_string(GetCurrentProcessId()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name();
        // Clears what a run that was cut short may have left under the same name.
        DeleteProgramKey();
    }
    void TearDown() override { DeleteProgramKey(); }

    std::wstring ProgramPath() const {
        return Wide(std::string("Software\\") + RegistryProfileStore::kCompany + "\\" + program_);
    }
    std::wstring SectionPath() const { return ProgramPath() + L"\\" + Wide(kSection); }
    // The result is ignored: before a test the key is normally not there, and that is no failure.
    void DeleteProgramKey() { RegDeleteTreeW(HKEY_CURRENT_USER, ProgramPath().c_str()); }

    static bool Exists(const std::wstring& path) {
        HKEY key = nullptr;
        // Any failure to open counts as absent.
        if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
        return true;
    }

    // Puts any bytes of any type in the section, as another program could.
    void Plant(const std::string& name, DWORD type, const void* bytes, DWORD size) {
        // RegCreateKeyExW makes the missing keys along the path, so Plant works before anything
        // has been committed.
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, SectionPath().c_str(), 0, nullptr, 0,
                                  KEY_SET_VALUE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        // EXPECT rather than ASSERT, since an early return here would leave the key open.
        EXPECT_EQ(
            RegSetValueExW(key, Wide(name).c_str(), 0, type, static_cast<const BYTE*>(bytes), size),
            ERROR_SUCCESS);
        RegCloseKey(key);
        // RegSetValueExW may store a terminator that the size left out, so the count is read back;
        // a case about an odd shape would otherwise check a different one.
        DWORD storedType = 0;
        std::vector<BYTE> stored;
        ASSERT_TRUE(Stored(name, storedType, stored)) << name;
        EXPECT_EQ(stored.size(), size) << name << " was stored with other bytes";
    }

    // The value's type and bytes exactly as stored, or false when it is missing.
    bool Stored(const std::string& name, DWORD& type, std::vector<BYTE>& bytes) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, SectionPath().c_str(), 0, KEY_QUERY_VALUE, &key) !=
            ERROR_SUCCESS)
            return false;
        DWORD size = 0;
        // The first call only asks for type and size. A value of no bytes is then complete and the
        // second call is skipped. For a missing value this call fails, and the result is false.
        LONG status = RegQueryValueExW(key, Wide(name).c_str(), nullptr, &type, nullptr, &size);
        bytes.resize(size);
        if (status == ERROR_SUCCESS && size > 0)
            status = RegQueryValueExW(key, Wide(name).c_str(), nullptr, &type, bytes.data(), &size);
        RegCloseKey(key);
        return status == ERROR_SUCCESS;
    }

    std::string program_;
};

TEST_F(RegistryProfileStoreTest, IntegersAndStringsComeBackAsWrittenAndAreStoredNatively) {
    struct IntCase {
        const char* name;
        int32_t value;
        uint32_t readBack;
    };
    // A negative value comes back as its 32-bit pattern: -1 reads as 4294967295 and INT32_MIN as
    // 2147483648.
    const IntCase ints[] = {
        {"NoBalls", 8, 8u},
        {"Zero", 0, 0u},
        {"DisplayFrequency", -1, 4294967295u},
        {"Lowest", INT32_MIN, 2147483648u},
        {"Highest", INT32_MAX, 2147483647u},
    };
    struct TextCase {
        const char* name;
        std::string value;
        std::wstring stored;
    };
    // The Umlauts literal is split because an e right after the escape x9F would be taken for
    // another hex digit. Clef is one character of four UTF-8 bytes and must become the surrogate
    // pair D834 DD1E.
    const TextCase texts[] = {
        {"BaRadMin", "5.000000", L"5.000000"},
        {"Empty", "", L""},
        {"Umlauts",
         "Gr\xC3\xBC\xC3\x9F"
         "e",
         L"Gr\u00FC\u00DFe"},
        {"Clef", "\xF0\x9D\x84\x9E", L"\xD834\xDD1E"},
    };

    RegistryProfileStore writer(program_);
    for (const IntCase& c : ints) writer.WriteProfileInt(kSection, c.name, c.value);
    for (const TextCase& c : texts) writer.WriteProfileString(kSection, c.name, c.value);
    ASSERT_TRUE(writer.Commit()) << writer.LastError();
    EXPECT_EQ(writer.LastError(), "");

    // A new store has no pending writes, so these values can only come from the registry. The
    // default 77 is none of the expected results.
    RegistryProfileStore reader(program_);
    for (const IntCase& c : ints) {
        EXPECT_EQ(reader.GetProfileInt(kSection, c.name, 77), c.readBack) << c.name;
        DWORD type = 0;
        std::vector<BYTE> bytes;
        ASSERT_TRUE(Stored(c.name, type, bytes)) << c.name;
        EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD)) << c.name;
        ASSERT_EQ(bytes.size(), 4u) << c.name;
    }
    for (const TextCase& c : texts) {
        EXPECT_EQ(reader.GetProfileString(kSection, c.name, "default"), c.value) << c.name;
        DWORD type = 0;
        std::vector<BYTE> bytes;
        ASSERT_TRUE(Stored(c.name, type, bytes)) << c.name;
        EXPECT_EQ(type, static_cast<DWORD>(REG_SZ)) << c.name;
        // The stored size must count the terminator: BaRadMin takes 9 wide characters, 18 bytes,
        // and Empty takes one.
        const std::wstring withTerminator = c.stored + L'\0';
        EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()),
                               bytes.size() / sizeof(wchar_t)),
                  withTerminator)
            << c.name;
    }
    // Reading a value as the other kind gives the default, as a text is no double word.
    EXPECT_EQ(reader.GetProfileInt(kSection, "BaRadMin", 3), 3u);
    EXPECT_EQ(reader.GetProfileString(kSection, "NoBalls", "none"), "none");
}

TEST_F(RegistryProfileStoreTest, NothingReachesTheRegistryBeforeCommit) {
    RegistryProfileStore store(program_);
    store.WriteProfileInt(kSection, "NoBalls", 12);
    store.WriteProfileString(kSection, "BaExp", "4.000000");
    // The writer sees its own writes; nobody else does yet.
    EXPECT_EQ(store.GetProfileInt(kSection, "NoBalls", 8), 12u);
    EXPECT_EQ(store.GetProfileString(kSection, "BaExp", "3"), "4.000000");
    EXPECT_FALSE(Exists(ProgramPath()));
    EXPECT_EQ(RegistryProfileStore(program_).GetProfileInt(kSection, "NoBalls", 8), 8u);

    ASSERT_TRUE(store.Commit()) << store.LastError();
    RegistryProfileStore other(program_);
    EXPECT_EQ(other.GetProfileInt(kSection, "NoBalls", 8), 12u);
    EXPECT_EQ(other.GetProfileString(kSection, "BaExp", "3"), "4.000000");
}

TEST_F(RegistryProfileStoreTest, ReadingAMissingKeyGivesTheDefaultsAndCreatesNothing) {
    RegistryProfileStore store(program_);
    EXPECT_EQ(store.GetProfileInt(kSection, "NoBalls", 8), 8u);
    // The signed default is returned as unsigned, so -1 arrives as 4294967295.
    EXPECT_EQ(store.GetProfileInt(kSection, "Number", -1), 4294967295u);
    EXPECT_EQ(store.GetProfileString(kSection, "BaRadMax", "15"), "15");
    EXPECT_FALSE(Exists(ProgramPath()));

    // A section that exists without the value reads the same, and stays as it was.
    Plant("Other", REG_SZ, L"", sizeof(wchar_t));
    EXPECT_EQ(store.GetProfileInt(kSection, "NoBalls", 8), 8u);
    EXPECT_EQ(store.GetProfileString(kSection, "BaRadMax", "15"), "15");
    DWORD type = 0;
    std::vector<BYTE> bytes;
    EXPECT_FALSE(Stored("NoBalls", type, bytes));
    EXPECT_FALSE(Stored("BaRadMax", type, bytes));
}

TEST_F(RegistryProfileStoreTest, ValuesOfTheWrongTypeOrShapeReadAsTheDefault) {
    const BYTE four[4] = {1, 0, 0, 0};
    const BYTE eight[8] = {1, 0, 0, 0, 0, 0, 0, 0};
    const BYTE two[2] = {1, 0};
    const DWORD allOnes = 0xFFFFFFFFu;
    Plant("Binary", REG_BINARY, four, sizeof four);
    Plant("QWord", REG_QWORD, eight, sizeof eight);
    Plant("ShortDWord", REG_DWORD, two, sizeof two);
    Plant("LongDWord", REG_DWORD, eight, sizeof eight);
    Plant("Text", REG_SZ, L"12", 3 * sizeof(wchar_t));
    Plant("AllOnes", REG_DWORD, &allOnes, sizeof allOnes);

    // Huge is longer than the limit and must be refused. Longest fills it exactly: kMaxStringBytes
    // / 2 - 1 characters and a terminator make kMaxStringBytes bytes, which must still be read.
    std::wstring huge(RegistryProfileStore::kMaxStringBytes, L'7');
    std::wstring longest(RegistryProfileStore::kMaxStringBytes / sizeof(wchar_t) - 1, L'5');
    Plant("Huge", REG_SZ, huge.c_str(), static_cast<DWORD>((huge.size() + 1) * sizeof(wchar_t)));
    Plant("Longest", REG_SZ, longest.c_str(),
          static_cast<DWORD>((longest.size() + 1) * sizeof(wchar_t)));
    // The API adds a terminator the count left out only when one follows in memory.
    Plant("Unterminated", REG_SZ, L"abcd", 3 * sizeof(wchar_t));
    // Five bytes are two and a half characters; the half is dropped and ab remains.
    Plant("OddBytes", REG_SZ, L"abcd", 2 * sizeof(wchar_t) + 1);
    // All six characters are stored, but the text read back stops at the first NUL.
    Plant("EmbeddedNul", REG_SZ, L"ab\0cd", 6 * sizeof(wchar_t));
    // A value of no bytes is an empty string, not a missing one, so the default is not used.
    Plant("NoBytes", REG_SZ, nullptr, 0);
    Plant("Expandable", REG_EXPAND_SZ, L"1.5", 4 * sizeof(wchar_t));
    Plant("Number", REG_DWORD, &allOnes, sizeof allOnes);
    // An octal escape takes at most three digits, so the 2 is a character of its own: 1, NUL, 2,
    // NUL, NUL.
    Plant("Multi", REG_MULTI_SZ, L"1\0002\0\0", 5 * sizeof(wchar_t));

    RegistryProfileStore store(program_);
    struct IntCase {
        const char* name;
        uint32_t expected;
    };
    // AllOnes shows that a valid double word with every bit set is not mistaken for a failed read.
    for (const IntCase& c :
         {IntCase{"Binary", 99u}, IntCase{"QWord", 99u}, IntCase{"ShortDWord", 99u},
          IntCase{"LongDWord", 99u}, IntCase{"Text", 99u}, IntCase{"AllOnes", 4294967295u}})
        EXPECT_EQ(store.GetProfileInt(kSection, c.name, 99), c.expected) << c.name;

    struct TextCase {
        const char* name;
        std::string expected;
    };
    for (const TextCase& c :
         {TextCase{"Huge", "default"}, TextCase{"Longest", std::string(longest.size(), '5')},
          TextCase{"Unterminated", "abc"}, TextCase{"OddBytes", "ab"},
          TextCase{"EmbeddedNul", "ab"}, TextCase{"NoBytes", ""}, TextCase{"Expandable", "default"},
          TextCase{"Number", "default"}, TextCase{"Multi", "default"}}) {
        // Compared whole but reported short: the planted texts run to 64 KiB.
        const std::string got = store.GetProfileString(kSection, c.name, "default");
        EXPECT_TRUE(got == c.expected)
            << c.name << " gave " << got.size() << " bytes: " << got.substr(0, 20);
    }
}

TEST_F(RegistryProfileStoreTest, AFailedCommitSaysWhyAndKeepsTheWritesForTheNextTry) {
    // A volatile key cannot hold the stable section key: the program's key is made so.
    HKEY blocker = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, ProgramPath().c_str(), 0, nullptr,
                              REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &blocker, nullptr),
              ERROR_SUCCESS);
    // A volatile key outlives the handle that made it, so the obstacle is still in place for
    // Commit.
    RegCloseKey(blocker);

    RegistryProfileStore store(program_);
    store.WriteProfileInt(kSection, "NoBalls", 12);
    store.WriteProfileString(kSection, "BaExp", "4.000000");
    EXPECT_FALSE(store.Commit());
    const std::string error = store.LastError();
    EXPECT_NE(error.find("HKEY_CURRENT_USER\\Software\\Tessary Screen Savers.\\" + program_ +
                         "\\Configuration: "),
              std::string::npos)
        << error;
    // The system's own words, not a number.
    EXPECT_NE(error.find("volatile"), std::string::npos) << error;
    EXPECT_FALSE(Exists(SectionPath()));

    // With the obstacle gone, the same store commits again without new Write calls, so both values
    // must have been kept. Success also clears the old error text.
    DeleteProgramKey();
    ASSERT_TRUE(store.Commit()) << store.LastError();
    EXPECT_EQ(store.LastError(), "");
    RegistryProfileStore reader(program_);
    EXPECT_EQ(reader.GetProfileInt(kSection, "NoBalls", 8), 12u);
    EXPECT_EQ(reader.GetProfileString(kSection, "BaExp", "3"), "4.000000");
}

TEST_F(RegistryProfileStoreTest, AValueTheRegistryRefusesFailsTheCommit) {
    RegistryProfileStore store(program_);
    // Longer than any value name the registry takes.
    store.WriteProfileInt(kSection, std::string(20000, 'n'), 1);
    EXPECT_FALSE(store.Commit());
    EXPECT_NE(store.LastError().find("cannot write nnnn"), std::string::npos) << store.LastError();
}

}  // namespace
