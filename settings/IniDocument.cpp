/*
 * Turns settings text into a list of lines and back. Parse splits the text and gives each line a
 * kind, and header and value lines also get decoded fields next to their raw text. Get and Set
 * search the decoded fields, while Serialize joins only the raw text, so a line nobody set comes
 * back as it was read. Both searches run from the end, so among duplicate keys the last one is
 * read and replaced.
 */
#include "settings/IniDocument.h"

#include <algorithm>

namespace {

// The result is a view into the argument, so the text behind it must outlive it. Only spaces and
// tabs count as blank.
std::string_view Trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

IniDocument IniDocument::Parse(std::string_view text) {
    IniDocument doc;
    // The mark must go before the first line is looked at: in front of a "[" it would hide the
    // header and the line would count as damaged.
    if (text.starts_with(kByteOrderMark)) {
        doc.byteOrderMark_ = true;
        text.remove_prefix(kByteOrderMark.size());
    }
    doc.finalNewline_ = text.empty() || text.back() == '\n';
    std::string group(kTopGroup);
    while (!text.empty()) {
        // Without a further newline substr takes the whole rest, and the emptied text ends the
        // loop. "a\nb" gives two lines, "a\n" only one.
        const size_t end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);

        Line line;
        // A carriage return is a line end only before a newline; a last line without
        // one keeps it as text, or saving would drop it.
        if (end != std::string_view::npos && !raw.empty() && raw.back() == '\r') {
            line.crlf = true;
            raw.remove_suffix(1);
        }
        line.text = std::string(raw);
        const std::string_view body = Trim(raw);
        // Tested first, so a line with a NUL byte is damaged even when it looks like a comment or
        // a header, and such a header does not change the current group.
        if (raw.find('\0') != std::string_view::npos) {
            line.kind = Kind::Damaged;
        } else if (body.empty() || body.front() == ';' || body.front() == '#') {
            line.kind = Kind::Other;
        } else if (body.front() == '[') {
            // An unclosed header still names the group below it, so its values read;
            // the line counts as damaged all the same.
            const bool closed = body.back() == ']' && body.size() > 1;
            // The length leaves out the brackets that are there: "[Abc]" has 5 characters and
            // takes 3 from index 1, and the unclosed "[Abc" has 4 and also takes 3.
            group = std::string(Trim(body.substr(1, body.size() - (closed ? 2 : 1))));
            if (group.empty()) group = kTopGroup;
            line.kind = Kind::Header;
            line.group = group;
            if (!closed) ++doc.damaged_;
        } else if (const size_t eq = body.find('='); eq != std::string_view::npos && eq > 0) {
            // The first "=" splits the line, so "a=b=c" has the key "a" and the value "b=c". A
            // line that starts with "=" has no key and counts as damaged.
            line.kind = Kind::Value;
            line.group = group;
            line.key = std::string(Trim(body.substr(0, eq)));
            // Trimming comes before unquoting, so blanks inside quotes survive.
            line.value = Unquote(Trim(body.substr(eq + 1)));
        } else {
            line.kind = Kind::Damaged;
        }
        if (line.kind == Kind::Damaged) ++doc.damaged_;
        doc.lines_.push_back(std::move(line));
    }
    return doc;
}

// Names are compared exactly, upper and lower case included.
std::optional<std::string> IniDocument::Get(std::string_view group, std::string_view key) const {
    for (auto it = lines_.rbegin(); it != lines_.rend(); ++it)
        if (it->kind == Kind::Value && it->group == group && it->key == key) return it->value;
    return std::nullopt;
}

void IniDocument::Set(std::string_view group, std::string_view key, std::string_view value) {
    // New lines take the line end of the first line; an empty document gets plain newlines.
    const bool crlf = !lines_.empty() && lines_.front().crlf;
    Line line;
    line.crlf = crlf;
    line.kind = Kind::Value;
    line.group = std::string(group);
    line.key = std::string(key);
    line.value = std::string(value);
    // Both forms must be set together: Get answers from value, Serialize writes text.
    line.text = line.key + "=" + Quote(value);
    finalNewline_ = true;

    for (auto it = lines_.rbegin(); it != lines_.rend(); ++it) {
        if (it->kind == Kind::Value && it->group == group && it->key == key) {
            // A replaced line keeps its own line end, which may differ from the first line's in a
            // mixed file.
            line.crlf = it->crlf;
            *it = std::move(line);
            return;
        }
    }
    // After the last value (or the header) of the group's last block.
    for (size_t i = lines_.size(); i-- > 0;) {
        const Line& l = lines_[i];
        if (l.kind == Kind::Header && l.group == group) {
            // Starts right below the header and moves past each value of the block, so blank lines
            // and comments after the last value stay below the new line. With the header at 0, a
            // value at 1 and a blank at 2, the new line goes in at 2.
            size_t at = i + 1;
            for (size_t j = i + 1; j < lines_.size() && lines_[j].kind != Kind::Header; ++j)
                if (lines_[j].kind == Kind::Value) at = j + 1;
            lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
            return;
        }
    }
    // A blank line sets the new group apart, unless the document is empty or already ends with
    // one.
    if (!lines_.empty() && !Trim(lines_.back().text).empty()) {
        Line blank;
        blank.crlf = crlf;
        lines_.push_back(std::move(blank));
    }
    // Also reached for the top group when its keys stand above the first header: the new header
    // carries the same group name, so old and new keys still read as one group.
    Line header;
    header.crlf = crlf;
    header.kind = Kind::Header;
    header.group = std::string(group);
    header.text = "[" + header.group + "]";
    lines_.push_back(std::move(header));
    lines_.push_back(std::move(line));
}

std::string IniDocument::Serialize() const {
    std::string out(byteOrderMark_ ? kByteOrderMark : std::string_view());
    for (size_t i = 0; i < lines_.size(); ++i) {
        out += lines_[i].text;
        // Between lines an end is always written; after the last one only if the text had it or
        // Set was called.
        if (i + 1 < lines_.size() || finalNewline_) out += lines_[i].crlf ? "\r\n" : "\n";
    }
    return out;
}

std::string IniDocument::Unquote(std::string_view raw) {
    std::string out;
    bool quoted = false;
    for (size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '"') {
            // Quotes may open and close in mid-value and are dropped: a"b c"d gives ab cd. An
            // unclosed quote runs to the end.
            quoted = !quoted;
        } else if (quoted && c == '\\' && i + 1 < raw.size()) {
            // Escapes count only inside quotes. An unknown one gives the character itself, and a
            // backslash at the very end stays as text.
            const char e = raw[++i];
            out += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
        } else {
            out += c;
        }
    }
    return out;
}

std::string IniDocument::Quote(std::string_view value) {
    // Blanks at either end need quotes because Parse trims them away. The cast keeps UTF-8 bytes
    // from 0x80 up, negative where char is signed, from passing for control characters.
    const bool plain =
        Trim(value).size() == value.size() && std::none_of(value.begin(), value.end(), [](char c) {
            return c == '"' || c == '\\' || c == ';' || c == ',' || c == '=' ||
                   static_cast<unsigned char>(c) < 0x20;
        });
    if (plain) return std::string(value);
    std::string out = "\"";
    for (char c : value) {
        // Must mirror Unquote. A newline has to be escaped, because Parse would split the line
        // there.
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else
            out += c;
    }
    return out + "\"";
}
