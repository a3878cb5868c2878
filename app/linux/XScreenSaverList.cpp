#include "app/linux/XScreenSaverList.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

struct Line {
    std::string text;    // without its line ending
    std::string ending;  // "\n", "\r\n", or "" for a last line without one
};

std::vector<Line> SplitLines(const std::string& file) {
    std::vector<Line> lines;
    size_t start = 0;
    while (start < file.size()) {
        const size_t end = file.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back({file.substr(start), ""});
            break;
        }
        const bool cr = end > start && file[end - 1] == '\r';
        lines.push_back({file.substr(start, end - start - (cr ? 1 : 0)), cr ? "\r\n" : "\n"});
        start = end + 1;
    }
    return lines;
}

std::string JoinLines(const std::vector<Line>& lines) {
    std::string out;
    for (const Line& l : lines) out += l.text + l.ending;
    return out;
}

bool Continued(const std::string& text) { return !text.empty() && text.back() == '\\'; }

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

bool Blank(const std::string& text) {
    for (char c : text)
        if (!IsSpace(c)) return false;
    return true;
}

std::string TrimEnd(const std::string& text) {
    size_t cut = text.size();
    while (cut > 0 && IsSpace(text[cut - 1])) --cut;
    return text.substr(0, cut);
}

// The list's first line as the settings tool writes it.
constexpr const char* kListHead = "programs:\t\t\t\t\t\t\t\t      \\";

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

// The settings tool closes the list with an empty line after a continued entry; that
// line is no entry.
bool Closed(const std::vector<Line>& lines, size_t first, size_t last) {
    return last > first && Blank(lines[last].text);
}

// Whether a list line closes its entry. Entries end in "\n"; the settings tool wraps a
// long one over further lines, each continued with a backslash.
bool EndsEntry(const std::string& text) {
    if (!Continued(text)) return true;
    const std::string body = TrimEnd(text.substr(0, text.size() - 1));
    return body.ends_with("\\n");
}

// The entries of the list after its first line, as first and last line.
std::vector<std::pair<size_t, size_t>> Entries(const std::vector<Line>& lines, size_t first,
                                               size_t last) {
    if (Closed(lines, first, last)) --last;
    std::vector<std::pair<size_t, size_t>> entries;
    for (size_t i = first + 1; i <= last;) {
        size_t end = i;
        while (end < last && !EndsEntry(lines[end].text)) ++end;
        entries.emplace_back(i, end);
        i = end + 1;
    }
    return entries;
}

bool Disabled(const std::string& entry) {
    size_t p = 0;
    while (p < entry.size() && IsSpace(entry[p])) ++p;
    return p < entry.size() && entry[p] == '-';
}

// What follows "programs:" on the list's first line.
std::string AfterHead(const std::string& head) { return head.substr(head.find("programs:") + 9); }

std::string FileEnding(const std::string& file) {
    const size_t nl = file.find('\n');
    return nl != std::string::npos && nl > 0 && file[nl - 1] == '\r' ? "\r\n" : "\n";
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
    size_t end = p;
    while (end < line.size() && !IsSpace(line[end]) && line[end] != '\\') ++end;
    const std::string command = line.substr(p, end - p);
    const size_t slash = command.rfind('/');
    return command.substr(slash == std::string::npos ? 0 : slash + 1) == "quorvane";
}

XScreenSaverList::Listed XScreenSaverList::Find(const std::string& file) {
    const std::vector<Line> lines = SplitLines(file);
    const auto list = FindList(lines);
    if (!list) return Listed::No;
    const auto [first, last] = *list;
    Listed found = Listed::No;
    // The first line may hold an entry of its own ("programs: maze --root").
    const std::string head = AfterHead(lines[first].text);
    if (IsOurEntry(head)) found = Disabled(head) ? Listed::Disabled : Listed::Enabled;
    for (const auto& [start, end] : Entries(lines, first, last)) {
        if (!IsOurEntry(lines[start].text)) continue;
        if (!Disabled(lines[start].text)) return Listed::Enabled;
        found = Listed::Disabled;
    }
    return found;
}

std::optional<std::string> XScreenSaverList::Add(const std::string& file) {
    if (Find(file) != Listed::No) return std::nullopt;
    std::vector<Line> lines = SplitLines(file);
    const auto list = FindList(lines);
    if (!list) {
        // No list of its own yet: the daemon uses its built-in one, and the settings tool
        // merges that in when it next writes the file. Ours starts a list in the tool's
        // layout, which Remove takes away whole again.
        const std::string eol = FileEnding(file);
        std::string out = file;
        if (!out.empty() && out.back() != '\n') out += eol;
        return out + kListHead + eol + kEntry + "\\" + eol + eol;
    }
    const auto [first, last] = *list;
    const std::string eol = lines[first].ending.empty() ? FileEnding(file) : lines[first].ending;
    if (Closed(lines, first, last)) {
        // Before the closing empty line, continued like every entry above it.
        Line& previous = lines[last - 1];
        const std::string body = TrimEnd(previous.text.substr(0, previous.text.size() - 1));
        const std::string content = last - 1 == first ? AfterHead(body) : body;
        if (!Blank(content) && !body.ends_with("\\n")) previous.text = body + " \\n\\";
        lines.insert(lines.begin() + static_cast<long>(last),
                     Line{kEntry + std::string("\\"), eol});
        return JoinLines(lines);
    }
    // The list's last line goes on to our entry. Its own bytes stay, so that Remove,
    // taking the backslash again, gives them back.
    Line& end = lines[last];
    const std::string kept = TrimEnd(end.text);
    if (Blank(last == first ? AfterHead(kept) : kept) || kept.ends_with("\\n"))
        end.text += "\\";
    else
        end.text = kept + " \\n\\";
    const Line entry{kEntry, end.ending};
    end.ending = eol;
    lines.insert(lines.begin() + static_cast<long>(last) + 1, entry);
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
        const std::string endEnding = lines[end].ending;
        lines.erase(lines.begin() + static_cast<long>(start),
                    lines.begin() + static_cast<long>(end) + 1);
        last -= end - start + 1;
        removed = true;
        // The line before now ends the list: no continuation.
        if (wasLast && Continued(lines[start - 1].text)) {
            lines[start - 1].text.pop_back();
            lines[start - 1].ending = endEnding;
        }
    }
    if (!removed) return std::nullopt;
    // Nothing left of a list in the tool's layout with an empty first line: the list Add
    // started where there was none.
    const std::string head = AfterHead(lines[first].text);
    if (last == first + 1 && Closed(lines, first, last) && Blank(head.substr(0, head.size() - 1)))
        lines.erase(lines.begin() + static_cast<long>(first),
                    lines.begin() + static_cast<long>(last) + 1);
    return JoinLines(lines);
}

int RegisterWithXScreenSaver(bool add, const char* home) {
    if (!home || !*home) {
        std::fprintf(stderr, "quorvane: HOME is not set; cannot find ~/.xscreensaver\n");
        return 1;
    }
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path link = fs::path(home) / ".xscreensaver";
    struct stat status {};
    if (::stat(link.c_str(), &status) != 0 && errno == ENOENT && !fs::is_symlink(link, error)) {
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
    // A symlinked file is edited where it lives; its backup goes beside the link, where
    // the user looks for it.
    const fs::path path = fs::canonical(link, error);
    if (error) {
        std::fprintf(stderr, "quorvane: cannot resolve %s: %s\n", link.c_str(),
                     error.message().c_str());
        return 1;
    }
    if (::stat(path.c_str(), &status) != 0) {
        std::fprintf(stderr, "quorvane: cannot read %s: %s\n", path.c_str(), std::strerror(errno));
        return 1;
    }
    // Opening a FIFO would wait for a writer, and a directory reads as an error.
    if (S_ISDIR(status.st_mode) || !S_ISREG(status.st_mode)) {
        std::fprintf(stderr,
                     "quorvane: %s is %s, not XScreenSaver's settings file; nothing was "
                     "changed\n",
                     path.c_str(), S_ISDIR(status.st_mode) ? "a directory" : "not a regular file");
        return 1;
    }
    std::string original;
    {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        bool ok = fd >= 0;
        char chunk[8192];
        for (ssize_t n = 1; ok && n > 0;) {
            n = ::read(fd, chunk, sizeof chunk);
            ok = n >= 0;
            if (n > 0) original.append(chunk, static_cast<size_t>(n));
        }
        const int readError = errno;
        if (fd >= 0) ::close(fd);
        if (!ok) {
            std::fprintf(stderr, "quorvane: cannot read %s: %s\n", path.c_str(),
                         std::strerror(readError));
            return 1;
        }
    }
    const auto changed = add ? XScreenSaverList::Add(original) : XScreenSaverList::Remove(original);
    if (!changed) {
        if (!add)
            std::printf("Quorvane is not in XScreenSaver's list.\n");
        else if (XScreenSaverList::Find(original) == XScreenSaverList::Listed::Disabled)
            std::printf(
                "Quorvane is in XScreenSaver's list in %s, but disabled: tick it in "
                "xscreensaver-settings to let it run.\n",
                path.c_str());
        else
            std::printf("Quorvane is already in XScreenSaver's list.\n");
        return 0;
    }
    // Replacing the file by a new one would succeed in a writable folder: a file the user
    // made read-only stays as it is (root, whom access() lets write anything, included).
    if ((status.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0) {
        std::fprintf(stderr, "quorvane: %s is read-only; it is unchanged\n", path.c_str());
        return 1;
    }

    const mode_t mode = status.st_mode & 07777;
    auto writeFile = [&](const fs::path& target, const std::string& text) {
        const fs::path temporary = target.string() + ".quorvane-new";
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
        if (fd < 0) return false;
        bool ok = ::fchmod(fd, mode) == 0;
        size_t done = 0;
        while (ok && done < text.size()) {
            const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
            ok = n > 0;
            if (ok) done += static_cast<size_t>(n);
        }
        ok = ::fsync(fd) == 0 && ok;
        ok = ::close(fd) == 0 && ok;
        ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
        if (!ok) ::unlink(temporary.c_str());
        return ok;
    };
    const fs::path backup = link.string() + ".quorvane.bak";
    if (!writeFile(backup, original) || !writeFile(path, *changed)) {
        std::fprintf(stderr, "quorvane: cannot write %s; it is unchanged\n", path.c_str());
        return 1;
    }
    std::printf(add ? "Added Quorvane to XScreenSaver's list in %s (the old file is in %s).\n"
                    : "Removed Quorvane from XScreenSaver's list in %s (the old file is in %s).\n",
                path.c_str(), backup.c_str());
    return 0;
}

int RegisterWithXScreenSaver(bool add) {
    return RegisterWithXScreenSaver(add, std::getenv("HOME"));
}
