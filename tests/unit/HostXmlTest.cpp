/*
 * Checks that the installed XML settings description and the program's option table describe the
 * same options. The XML is read as plain text and picked apart with regular expressions; the id of
 * a matched control leads to its Option, and the control's own argument is then run through the
 * real command-line parser. Counting the controls per option closes the loop, so an option with no
 * control, or with two, fails as well.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/HostCommandLine.h"
#include "settings/OptionTable.h"

namespace {

std::string ReadFile(const std::string& path) {
    // A file that can't be opened yields an empty string here, which the test's first assertion
    // turns into a failure naming the path.
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Attribute(const std::string& element, const std::string& name) {
    std::smatch m;
    // The leading whitespace and the "=" directly after the name keep "arg" from matching inside
    // "arg-set". A missing attribute and an empty one both come back as "".
    if (std::regex_search(element, m, std::regex("\\s" + name + "=\"([^\"]*)\""))) return m[1];
    return "";
}

HostCommandLine Parse(std::vector<std::string> args) {
    std::vector<const char*> argv{"quorvane", "--root"};
    // The pointers refer to the strings in args, which is this function's own copy and outlives
    // the parse.
    for (const auto& a : args) argv.push_back(a.c_str());
    return HostCommandLine::Parse(static_cast<int>(argv.size()), argv.data(), nullptr);
}

// The installed settings description and the program read the same options: every
// control's argument, at its limits and default, is what the program accepts and means.
TEST(HostXmlTest, EveryControlMatchesTheOptionTheProgramParses) {
    const std::string xml = ReadFile(QUORVANE_HOST_XML);
    ASSERT_FALSE(xml.empty()) << QUORVANE_HOST_XML;
    EXPECT_NE(xml.find("<command arg=\"--root\"/>"), std::string::npos);
    EXPECT_NE(xml.find("gl=\"yes\""), std::string::npos);

    std::map<std::string, int> seen;
    const std::regex element("<(number|boolean)\\s[^>]*/>");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), element);
         it != std::sregex_iterator(); ++it) {
        const std::string e = (*it)[0];
        SCOPED_TRACE(e);
        const Option* o = FindHostOption(Attribute(e, "id"));
        ASSERT_NE(o, nullptr);
        ++seen[o->hostOption];
        if ((*it)[1] == "boolean") {
            const std::string set = Attribute(e, "arg-set"), unset = Attribute(e, "arg-unset");
            // Exactly one of the two attributes must be present: arg-unset belongs to a box that
            // is on by default, arg-set to one that is off.
            ASSERT_NE(set.empty(), unset.empty());
            // The tool passes the argument only when the box differs from the default.
            const HostCommandLine r = Parse({set.empty() ? unset : set});
            ASSERT_TRUE(r.error.empty()) << r.error;
            ASSERT_EQ(r.overrides.size(), 1u);
            EXPECT_EQ(r.overrides[0].option, o);
            EXPECT_EQ(r.overrides[0].value, set.empty() ? 0 : 1);
            EXPECT_EQ(o->defaultValue, set.empty() ? 1 : 0);
            continue;
        }
        // XScreenSaver's frame-rate slider runs backwards over the delay.
        EXPECT_EQ(Attribute(e, "convert"),
                  o->hostControl == HostControl::FrameRate ? "invert" : "");
        if (o->hostControl == HostControl::FrameRate) {
            EXPECT_EQ(Attribute(e, "_label"), "Frame rate");
        }
        const std::string arg = Attribute(e, "arg");
        ASSERT_EQ(arg, std::string("--") + o->hostOption + " %");
        EXPECT_EQ(std::stod(Attribute(e, "low")), o->min);
        EXPECT_EQ(std::stod(Attribute(e, "high")), o->max);
        EXPECT_EQ(std::stod(Attribute(e, "default")), o->defaultValue);
        // Drops the trailing " %", so "--delay %" becomes "--delay" and the value follows as an
        // argument of its own.
        const std::string name = arg.substr(0, arg.size() - 2);
        for (const char* limit : {"low", "high", "default"}) {
            const HostCommandLine r = Parse({name, Attribute(e, limit)});
            ASSERT_TRUE(r.error.empty()) << limit << ": " << r.error;
            ASSERT_EQ(r.overrides.size(), 1u);
            EXPECT_EQ(r.overrides[0].value, std::stod(Attribute(e, limit)));
        }
    }
    // Indexing the map creates a zero for an option no element named, so a control missing from
    // the XML shows up as 0 against 1.
    for (const Option& o : Options())
        EXPECT_EQ(seen[o.hostOption], o.hostControl == HostControl::None ? 0 : 1) << o.hostOption;
    EXPECT_EQ(seen["delay"], 1);
}

}  // namespace
