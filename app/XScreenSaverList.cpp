/*
 * Adds or removes the saver's entry in the `programs:` list of ~/.xscreensaver.
 * RegisterWithXScreenSaver reads the file whole, lets Add or Remove build the new text in memory,
 * and writes a backup and then the result. Both edits work on split lines: FindList bounds the
 * list, Entries groups its wrapped lines, and IsOurEntry recognises the command. An empty optional
 * from them means there is nothing to change, and then nothing is written.
 */
#include "app/XScreenSaverList.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

struct Line {
    std::string text;  // without its newline
    bool newline;      // the file has a newline after it
};

// Keeps whether each line had a newline, so JoinLines gives back the same bytes: "a\nb" becomes a
// with a newline and b without, and a final newline adds no empty line.
std::vector<Line> SplitLines(const std::string& file) {
    std::vector<Line> lines;
    size_t start = 0;
    while (start < file.size()) {
        const size_t end = file.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back({file.substr(start), false});
            break;
        }
        lines.push_back({file.substr(start, end - start), true});
        start = end + 1;
    }
    return lines;
}

std::string JoinLines(const std::vector<Line>& lines) {
    std::string out;
    for (const Line& l : lines) out += l.text + (l.newline ? "\n" : "");
    return out;
}

bool Continued(const std::string& text) { return !text.empty() && text.back() == '\\'; }

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// The `programs:` resource: its first line and its last line (the first one not
// continued). Nothing when the file has none.
std::optional<std::pair<size_t, size_t>> FindList(const std::vector<Line>& lines) {
    for (size_t i = 0; i < lines.size(); ++i) {
        size_t p = 0;
        while (p < lines[i].text.size() && IsSpace(lines[i].text[p])) ++p;
        if (lines[i].text.compare(p, 9, "programs:") != 0) continue;
        size_t last = i;
        while (last + 1 < lines.size() && Continued(lines[last].text)) ++last;
        return std::make_pair(i, last);
    }
    return std::nullopt;
}

// Whether a list line closes its entry. Entries end in "\n"; the settings tool wraps a
// long one over further lines, each continued with a backslash.
bool EndsEntry(const std::string& text) {
    if (!Continued(text)) return true;
    // Looks before the final backslash and the blanks in front of it: `maze --root \n\` closes its
    // entry, while `maze --root \` goes on in the next line.
    size_t end = text.size() - 1;
    while (end > 0 && IsSpace(text[end - 1])) --end;
    return end >= 2 && text.compare(end - 2, 2, "\\n") == 0;
}

// The entries of the list after its first line, as first and last line.
std::vector<std::pair<size_t, size_t>> Entries(const std::vector<Line>& lines, size_t first,
                                               size_t last) {
    std::vector<std::pair<size_t, size_t>> entries;
    for (size_t i = first + 1; i <= last;) {
        // The list's last line closes an entry even when its text does not, so each line after the
        // first belongs to exactly one entry.
        size_t end = i;
        while (end < last && !EndsEntry(lines[end].text)) ++end;
        entries.emplace_back(i, end);
        i = end + 1;
    }
    return entries;
}

}  // namespace

bool XScreenSaverList::IsOurEntry(const std::string& line) {
    // [-] [visual:] ["Label"] command args
    size_t p = 0;
    auto skipSpace = [&] {
        while (p < line.size() && IsSpace(line[p])) ++p;
    };
    skipSpace();
    if (p < line.size() && line[p] == '-') {
        ++p;
        skipSpace();
    }
    size_t word = p;
    while (word < line.size() && !IsSpace(line[word]) && line[word] != '"') ++word;
    if (word > p && line[word - 1] == ':') {
        p = word;
        skipSpace();
    }
    if (p < line.size() && line[p] == '"') {
        const size_t close = line.find('"', p + 1);
        if (close == std::string::npos) return false;
        p = close + 1;
        skipSpace();
    }
    // The backslash ends the command too, so `quorvane\n\` without a blank still matches. Only the
    // last path part is compared, and as a whole: /usr/bin/quorvane matches, quorvane-old does
    // not.
    size_t end = p;
    while (end < line.size() && !IsSpace(line[end]) && line[end] != '\\') ++end;
    const std::string command = line.substr(p, end - p);
    const size_t slash = command.rfind('/');
    return command.substr(slash == std::string::npos ? 0 : slash + 1) == "quorvane";
}

std::optional<std::string> XScreenSaverList::Add(const std::string& file) {
    std::vector<Line> lines = SplitLines(file);
    const auto list = FindList(lines);
    if (!list) {
        // No list of its own yet: the daemon uses its built-in one. Ours starts a list;
        // XScreenSaver merges its own hacks in when it next writes the file.
        std::string out = file;
        if (!out.empty() && out.back() != '\n') out += '\n';
        return out + "programs:\t\\\n" + kEntry + "\n";
    }
    auto [first, last] = *list;
    for (const auto& [start, end] : Entries(lines, first, last))
        if (IsOurEntry(lines[start].text)) return std::nullopt;
    // The first line may hold an entry of its own ("programs: maze --root").
    const std::string& head = lines[first].text;
    if (IsOurEntry(head.substr(head.find("programs:") + 9))) return std::nullopt;

    Line& end = lines[last];
    size_t cut = end.text.size();
    while (cut > 0 && IsSpace(end.text[cut - 1])) --cut;
    const std::string kept = end.text.substr(0, cut);
    // True for a bare `programs:` with nothing after it: there is no earlier entry to close, so it
    // gets a tab and the continuation only.
    const bool emptyList = last == first && kept.size() == head.find("programs:") + 9;
    // An entry needs both its `\n` mark and a continuation before another can follow: `maze
    // --root` becomes `maze --root \n\`, and a line already ending in `\n` gets just the
    // backslash.
    if (emptyList || kept.ends_with("\\n"))
        end.text = kept + (emptyList ? "\t" : "") + "\\";
    else
        end.text = kept + " \\n\\";
    // The old last line may have ended the file without a newline; the new entry must start on its
    // own line.
    end.newline = true;
    // head and end refer into lines, and inserting may move its elements, so neither may be used
    // after this.
    lines.insert(lines.begin() + static_cast<long>(last) + 1, Line{kEntry, true});
    return JoinLines(lines);
}

std::optional<std::string> XScreenSaverList::Remove(const std::string& file) {
    std::vector<Line> lines = SplitLines(file);
    const auto list = FindList(lines);
    if (!list) return std::nullopt;
    auto [first, last] = *list;
    bool removed = false;
    const auto entries = Entries(lines, first, last);
    // From the end, so that erasing keeps the earlier entries' lines where they are.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        const auto [start, end] = *entry;
        if (!IsOurEntry(lines[start].text)) continue;
        const bool wasLast = end == last;
        const bool endNewline = lines[end].newline;
        lines.erase(lines.begin() + static_cast<long>(start),
                    lines.begin() + static_cast<long>(end) + 1);
        last -= end - start + 1;
        removed = true;
        // The line before now ends the list: no continuation.
        if (wasLast && Continued(lines[start - 1].text)) {
            // Entries start after the `programs:` line, so start - 1 exists. Only the backslash
            // goes, and the newline state of the erased end moves here, so a file that ended
            // without a newline still does.
            lines[start - 1].text.pop_back();
            lines[start - 1].newline = endNewline;
        }
    }
    if (!removed) return std::nullopt;
    return JoinLines(lines);
}

int RegisterWithXScreenSaver(bool add) {
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        std::fprintf(stderr, "quorvane: HOME is not set; cannot find ~/.xscreensaver\n");
        return 1;
    }
    namespace fs = std::filesystem;
    std::error_code error;
    // A symlinked file is edited where it lives.
    fs::path path = fs::path(home) / ".xscreensaver";
    if (!fs::exists(path, error)) {
        if (!add) {
            std::printf("Quorvane is not in XScreenSaver's list (there is no ~/.xscreensaver).\n");
            return 0;
        }
        std::fprintf(stderr,
                     "quorvane: there is no ~/.xscreensaver yet. Start XScreenSaver once "
                     "(xscreensaver &), open its settings (xscreensaver-settings) and close "
                     "them, then run quorvane --register again.\n");
        return 1;
    }
    path = fs::canonical(path, error);
    if (error) {
        std::fprintf(stderr, "quorvane: cannot resolve ~/.xscreensaver: %s\n",
                     error.message().c_str());
        return 1;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    if (!in.good() && !in.eof()) {
        std::fprintf(stderr, "quorvane: cannot read %s\n", path.c_str());
        return 1;
    }
    const std::string original = buffer.str();
    const auto changed = add ? XScreenSaverList::Add(original) : XScreenSaverList::Remove(original);
    if (!changed) {
        std::printf(add ? "Quorvane is already in XScreenSaver's list.\n"
                        : "Quorvane is not in XScreenSaver's list.\n");
        return 0;
    }

    struct stat status {};
    const mode_t mode = ::stat(path.c_str(), &status) == 0 ? (status.st_mode & 07777) : 0644;
    auto writeFile = [&](const fs::path& target, const std::string& text) {
        const fs::path temporary = target.string() + ".quorvane-new";
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
        if (fd < 0) return false;
        // The umask can narrow the mode given to open, and a leftover temporary file keeps its old
        // one, so the mode is set again.
        bool ok = ::fchmod(fd, mode) == 0;
        size_t done = 0;
        while (ok && done < text.size()) {
            const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
            ok = n > 0;
            if (ok) done += static_cast<size_t>(n);
        }
        // The calls stand before `&& ok` so that the file is closed after a failed write as well.
        // Flushing before the rename keeps the new name from pointing at data not yet on disk.
        ok = ::fsync(fd) == 0 && ok;
        ok = ::close(fd) == 0 && ok;
        ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
        if (!ok) ::unlink(temporary.c_str());
        return ok;
    };
    const fs::path backup = path.string() + ".quorvane.bak";
    // The backup comes first, and when it fails the list is not touched. A failure on the list
    // itself leaves the old file, since the rename is the last step.
    if (!writeFile(backup, original) || !writeFile(path, *changed)) {
        std::fprintf(stderr, "quorvane: cannot write %s; it is unchanged\n", path.c_str());
        return 1;
    }
    std::printf(add ? "Added Quorvane to XScreenSaver's list in %s (the old file is in %s).\n"
                    : "Removed Quorvane from XScreenSaver's list in %s (the old file is in %s).\n",
                path.c_str(), backup.c_str());
    return 0;
}
