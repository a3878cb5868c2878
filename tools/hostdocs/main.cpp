// Writes what screen-saver hosts and the manual read about our options, from the one
// option table the program itself parses them with.
//   quorvane_hostdocs xml OUT.xml
//   quorvane_hostdocs man TEMPLATE OUT.6 VERSION
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "settings/OptionTable.h"

namespace {

// With real set, 5 becomes "5.0", otherwise "5"; 0.25 stays "0.25" either way. The general format
// keeps six significant digits, so 1000000 would come out as "1e+06".
std::string Number(double v, bool real) {
    char buffer[32];
    // XScreenSaver's settings tool makes a slider of reals only when a limit has a point.
    if (real && v == std::trunc(v))
        std::snprintf(buffer, sizeof buffer, "%.1f", v);
    else
        std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

// Works in one pass over the input, so the ampersands it adds are not escaped again. The double
// quote matters because the labels land inside double-quoted attributes. Other bytes pass
// unchanged and must therefore suit the ISO-8859-1 that Xml() declares.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

bool Real(const Option& o) { return o.kind == OptionKind::TextReal; }

// Returns one complete XML element for one option. The id goes in unescaped, so hostOption must
// hold no XML special characters.
std::string Control(const Option& o) {
    const std::string id = o.hostOption;
    std::ostringstream s;
    if (o.kind == OptionKind::Flag) {
        // Only a change from the default goes on the command line.
        s << "    <boolean id=\"" << id << "\" _label=\"" << Escaped(o.label) << "\" "
          << (o.defaultValue != 0 ? "arg-unset=\"--no-" : "arg-set=\"--") << id << "\"/>\n";
        return s.str();
    }
    if (o.hostControl == HostControl::FrameRate) {
        // As XScreenSaver's own hacks show their delay: more to the right is faster.
        s << "    <number id=\"" << id << "\" type=\"slider\" arg=\"--" << id << " %\"\n"
          << "            _label=\"" << Escaped(o.label)
          << "\" _low-label=\"Low\" _high-label=\"High\"\n"
          << "            low=\"" << Number(o.min, false) << "\" high=\"" << Number(o.max, false)
          << "\" default=\"" << Number(o.defaultValue, false) << "\"\n"
          << "            convert=\"invert\"/>\n";
        return s.str();
    }
    // Count gets a spin button; the kinds that reach this point otherwise get a slider.
    const bool spin = o.kind == OptionKind::Count;
    s << "    <number id=\"" << id << "\" type=\"" << (spin ? "spinbutton" : "slider")
      << "\" arg=\"--" << id << " %\"\n"
      << "            _label=\"" << Escaped(o.label) << "\"";
    // The end labels are for reading and drop a needless ".0", unlike the limits below: a TextReal
    // from 0.5 to 2 is labelled "0.5" and "2" but has low="0.5" and high="2.0".
    if (!spin)
        s << " _low-label=\"" << Number(o.min, false) << "\" _high-label=\"" << Number(o.max, false)
          << "\"";
    s << "\n            low=\"" << Number(o.min, Real(o)) << "\" high=\"" << Number(o.max, Real(o))
      << "\" default=\"" << Number(o.defaultValue, Real(o)) << "\"/>\n";
    return s.str();
}

// Goes through the option table twice: the first pass counts the plain numeric options, so that
// the second can split them over two columns in table order. Flags fill a third column.
std::string Xml() {
    std::string numbers[2], flags, frameRate;
    auto plain = [](const Option& o) { return o.hostControl == HostControl::Plain; };
    size_t count = 0;
    for (const Option& o : Options()) count += plain(o) && o.kind != OptionKind::Flag;
    // Counts the same options as the first pass. With count at 7 the split is (7 + 1) / 2 = 4, so
    // options 0 to 3 go to the first column and 4 to 6 to the second; an odd one lands in the
    // first.
    size_t seen = 0;
    for (const Option& o : Options()) {
        // Must be tested before plain(), which is false for the frame rate and would drop it.
        // Options with any other host control are left out here, though ManOptions() still lists
        // them.
        if (o.hostControl == HostControl::FrameRate)
            frameRate += Control(o);
        else if (!plain(o))
            continue;
        else if (o.kind == OptionKind::Flag)
            flags += Control(o);
        else
            numbers[seen++ < (count + 1) / 2 ? 0 : 1] += Control(o);
    }
    // The frame rate heads the first column, where XScreenSaver's hacks have it.
    numbers[0] = frameRate + numbers[0];
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n\n"
           "<screensaver name=\"quorvane\" _label=\"Quorvane\" gl=\"yes\">\n\n"
           "  <command arg=\"--root\"/>\n\n"
           "  <hgroup>\n"
           "   <vgroup>\n" +
           numbers[0] +
           "   </vgroup>\n"
           "   <vgroup>\n" +
           numbers[1] +
           "   </vgroup>\n"
           "   <vgroup>\n" +
           flags +
           "   </vgroup>\n"
           "  </hgroup>\n\n"
           "  <_description>\n"
           "Balls fly under gravity in a box over a stone floor that mirrors everything,\n"
           "bounce off each other, are joined by lightning when they come close and\n"
           "explode into glowing particles when they come to rest. Coloured lights wander\n"
           "on Lissajous paths in front of a turning sky full of stars.\n"
           "\n"
           "Settings left at their defaults come from Quorvane's own configuration\n"
           "dialog (quorvane /c).\n"
           "  </_description>\n"
           "</screensaver>\n";
}

// roff needs its hyphens and backslashes escaped.
std::string Roff(const std::string& text) {
    std::string out;
    // Characters go through one at a time, so the added backslashes are not escaped again. A
    // leading dot or apostrophe is not handled, so text placed at the start of a line must not
    // begin with one.
    for (char c : text) {
        if (c == '-')
            out += "\\-";
        else if (c == '\\')
            out += "\\e";
        else
            out += c;
    }
    return out;
}

// Emits one tagged paragraph per option, in table order. The macros alternate fonts between their
// arguments, so a space that should be printed has to sit inside a quoted argument, as in the
// comma between the two forms of a flag.
std::string ManOptions() {
    std::ostringstream s;
    for (const Option& o : Options()) {
        s << ".TP\n";
        if (o.kind == OptionKind::Flag) {
            s << ".BR \\-\\-" << Roff(o.hostOption) << " \", \" \\-\\-no\\-" << Roff(o.hostOption)
              << "\n"
              << Roff(o.help) << " Default: " << (o.defaultValue != 0 ? "on" : "off")
              << ". Stored as\n.BR " << o.setting << " .\n";
        } else {
            // Only the wording depends on this; the limits are printed the same way for both.
            const bool integer = o.kind == OptionKind::Count || o.kind == OptionKind::Channel;
            s << ".BI \\-\\-" << Roff(o.hostOption) << " \" N\"\n"
              << Roff(o.help) << " " << (integer ? "A whole number" : "A number") << " from "
              << Number(o.min, false) << " to " << Number(o.max, false) << "; default "
              << Number(o.defaultValue, false) << ". Stored as\n.BR " << o.setting << " .\n";
        }
    }
    return s.str();
}

// Binary mode keeps line ends as "\n" on Windows too. If the file cannot be opened, the stream is
// already failed, the write does nothing and the result is false.
bool WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

// The search resumes behind the inserted value, so a value that contains the key is not expanded
// again and the loop ends. The key must not be empty, as that would match at every position.
void Replace(std::string& text, const std::string& key, const std::string& value) {
    for (size_t p = text.find(key); p != std::string::npos; p = text.find(key, p + value.size()))
        text.replace(p, key.size(), value);
}

}  // namespace

// Exits with 0 on success, 1 when a file cannot be read or written, and 2 for wrong arguments.
int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "xml" && argc == 3) return WriteFile(argv[2], Xml()) ? 0 : 1;
    if (what == "man" && argc == 5) {
        std::ifstream in(argv[2], std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        std::string page = buffer.str();
        // A template that cannot be opened leaves the buffer empty, so this catches it along with
        // a file that is really empty.
        if (page.empty()) {
            std::fprintf(stderr, "quorvane_hostdocs: cannot read %s\n", argv[2]);
            return 1;
        }
        // The key takes in the line end because ManOptions() ends its text with its own. The
        // placeholder must therefore close its line with a bare "\n".
        Replace(page, "@OPTIONS@\n", ManOptions());
        Replace(page, "@VERSION@", argv[4]);
        return WriteFile(argv[3], page) ? 0 : 1;
    }
    std::fprintf(stderr,
                 "usage: quorvane_hostdocs xml OUT.xml\n"
                 "       quorvane_hostdocs man TEMPLATE OUT.6 VERSION\n");
    return 2;
}
