// A forgiving parser for the rich-text subset: never fails, whatever the markup.
#include "runtime/display/RichText.hpp"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <optional>

namespace vimble {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The text of an entity body ("amp", "#8364", "#x20AC"), or nothing when it is not one we know.
std::optional<std::string> entityText(std::string_view body) {
    if (body == "amp") return "&";
    if (body == "lt") return "<";
    if (body == "gt") return ">";
    if (body == "quot") return "\"";
    if (body == "apos") return "'";
    if (body == "nbsp") return "\xC2\xA0";
    if (body.size() < 2 || body[0] != '#') return std::nullopt;
    bool hex = body[1] == 'x' || body[1] == 'X';
    std::string_view digits = body.substr(hex ? 2 : 1);
    std::uint32_t cp = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), cp, hex ? 16 : 10);
    bool valid = ec == std::errc{} && end == digits.data() + digits.size() && !digits.empty();
    if (!valid || cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    std::string out;
    appendUtf8(out, cp);
    return out;
}

// Replaces the entities in s; anything that is not an entity stays as written.
std::string decodeEntities(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&') {
            size_t semi = s.find(';', i + 1);
            if (semi != std::string_view::npos && semi - i <= 10) {
                if (auto text = entityText(s.substr(i + 1, semi - i - 1))) {
                    out += *text;
                    i = semi;
                    continue;
                }
            }
        }
        out += s[i];
    }
    return out;
}

struct Tag {
    std::string name;  // lower case, without '/'
    bool closing = false;
    std::vector<std::pair<std::string, std::string>> attributes;

    std::optional<std::string> attribute(std::string_view key) const {
        for (const auto& [k, v] : attributes)
            if (k == key) return v;
        return std::nullopt;
    }
};

bool isSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The inside of <...> read as a tag.
Tag readTag(std::string_view inside) {
    Tag tag;
    size_t i = 0;
    if (i < inside.size() && inside[i] == '/') {
        tag.closing = true;
        ++i;
    }
    size_t start = i;
    while (i < inside.size() && !isSpace(inside[i]) && inside[i] != '/') ++i;
    tag.name = lower(inside.substr(start, i - start));
    while (i < inside.size()) {
        while (i < inside.size() && (isSpace(inside[i]) || inside[i] == '/')) ++i;
        start = i;
        while (i < inside.size() && !isSpace(inside[i]) && inside[i] != '=' && inside[i] != '/') ++i;
        std::string key = lower(inside.substr(start, i - start));
        if (key.empty()) {
            ++i;
            continue;
        }
        std::string value;
        while (i < inside.size() && isSpace(inside[i])) ++i;
        if (i < inside.size() && inside[i] == '=') {
            ++i;
            while (i < inside.size() && isSpace(inside[i])) ++i;
            if (i < inside.size() && (inside[i] == '"' || inside[i] == '\'')) {
                char quote = inside[i++];
                start = i;
                while (i < inside.size() && inside[i] != quote) ++i;
                value = decodeEntities(inside.substr(start, i - start));
                if (i < inside.size()) ++i;
            } else {
                start = i;
                while (i < inside.size() && !isSpace(inside[i])) ++i;
                value = decodeEntities(inside.substr(start, i - start));
            }
        }
        tag.attributes.emplace_back(std::move(key), std::move(value));
    }
    return tag;
}

std::optional<Colour> parseColour(std::string_view s) {
    if (s.size() != 7 || s[0] != '#') return std::nullopt;
    std::uint32_t rgb = 0;
    auto [end, ec] = std::from_chars(s.data() + 1, s.data() + 7, rgb, 16);
    if (ec != std::errc{} || end != s.data() + 7) return std::nullopt;
    return Colour::hex(rgb);
}

// "19" sets the size; "+2" and "-2" change the current one.
std::optional<double> parseSize(std::string_view s, double current) {
    bool relative = !s.empty() && (s[0] == '+' || s[0] == '-');
    std::string_view digits = s.substr(relative ? 1 : 0);
    double value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc{} || end != digits.data() + digits.size() || digits.empty()) return std::nullopt;
    double size = relative ? current + (s[0] == '-' ? -value : value) : value;
    if (size <= 0 || size > 1000) return std::nullopt;
    return size;
}

std::optional<TextAlign> parseAlign(std::string_view s) {
    std::string a = lower(s);
    if (a == "left") return TextAlign::Left;
    if (a == "center" || a == "centre") return TextAlign::Center;
    if (a == "right") return TextAlign::Right;
    return std::nullopt;
}

class Builder {
public:
    explicit Builder(const TextFormat& base) : base_(base) {
        stack_.push_back({"", base, ""});
        paragraphs_.push_back({base.align, {}});
    }

    void text(std::string_view raw) {
        std::string t = decodeEntities(raw);
        for (char& c : t)
            if (c == '\n' || c == '\r' || c == '\t') c = ' ';
        append(t);
    }

    void tag(const Tag& tag) {
        if (tag.name == "br") {
            if (!tag.closing) append("\n");
            return;
        }
        if (tag.name == "p") {
            tag.closing ? closeParagraph() : openParagraph(tag);
            return;
        }
        if (tag.name != "b" && tag.name != "font" && tag.name != "a") return;
        if (tag.closing) {
            pop(tag.name);
            return;
        }
        Frame f = stack_.back();
        f.tag = tag.name;
        if (tag.name == "b") f.format.bold = true;
        if (tag.name == "font") {
            if (auto s = tag.attribute("size"))
                if (auto size = parseSize(*s, f.format.size)) f.format.size = *size;
            if (auto c = tag.attribute("color"))
                if (auto colour = parseColour(*c)) f.format.colour = *colour;
            if (auto face = tag.attribute("face"); face && !face->empty()) f.format.font = *face;
        }
        if (tag.name == "a") f.href = tag.attribute("href").value_or("");
        stack_.push_back(std::move(f));
    }

    std::vector<RichParagraph> finish() { return std::move(paragraphs_); }

private:
    struct Frame {
        std::string tag;
        TextFormat format;
        std::string href;
    };

    void append(const std::string& t) {
        if (t.empty()) return;
        if (closed_) startParagraph(base_.align);
        auto& runs = paragraphs_.back().runs;
        const Frame& f = stack_.back();
        if (!runs.empty() && runs.back().format == f.format && runs.back().href == f.href) {
            runs.back().text += t;
        } else {
            runs.push_back({t, f.format, f.href});
        }
    }

    void openParagraph(const Tag& tag) {
        if (closed_ || !paragraphs_.back().runs.empty() || opened_) startParagraph(base_.align);
        opened_ = true;
        if (auto a = tag.attribute("align"))
            if (auto align = parseAlign(*a)) paragraphs_.back().align = *align;
        Frame f = stack_.back();
        f.tag = "p";
        stack_.push_back(std::move(f));
    }

    void closeParagraph() {
        pop("p");
        closed_ = true;
    }

    void startParagraph(TextAlign align) {
        paragraphs_.push_back({align, {}});
        closed_ = false;
        opened_ = false;
    }

    // Closes the latest open tag of that name and whatever was left open inside it.
    void pop(const std::string& name) {
        for (size_t i = stack_.size(); i-- > 1;) {
            if (stack_[i].tag == name) {
                stack_.resize(i);
                return;
            }
        }
    }

    TextFormat base_;
    std::vector<Frame> stack_;
    std::vector<RichParagraph> paragraphs_;
    bool closed_ = false;  // the last paragraph ended with </p>: the next text starts a new one
    bool opened_ = false;  // the last paragraph was opened by <p>
};

}  // namespace

std::vector<RichParagraph> parseRichText(std::string_view html, const TextFormat& base) {
    Builder b(base);
    size_t i = 0;
    while (i < html.size()) {
        size_t lt = html.find('<', i);
        if (lt == std::string_view::npos) {
            b.text(html.substr(i));
            break;
        }
        if (html.compare(lt, 4, "<!--") == 0) {
            b.text(html.substr(i, lt - i));
            size_t end = html.find("-->", lt + 4);
            i = end == std::string_view::npos ? html.size() : end + 3;
            continue;
        }
        size_t gt = html.find('>', lt + 1);
        char next = lt + 1 < html.size() ? html[lt + 1] : ' ';
        bool looksLikeTag = std::isalpha(static_cast<unsigned char>(next)) || next == '/';
        if (gt == std::string_view::npos || !looksLikeTag) {
            // A '<' that opens no tag is part of the text.
            b.text(html.substr(i, lt + 1 - i));
            i = lt + 1;
            continue;
        }
        b.text(html.substr(i, lt - i));
        b.tag(readTag(html.substr(lt + 1, gt - lt - 1)));
        i = gt + 1;
    }
    return b.finish();
}

std::vector<RichParagraph> plainParagraphs(std::string_view text, const TextFormat& base) {
    std::string t;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            t += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            t += text[i];
        }
    }
    RichParagraph p{base.align, {}};
    if (!t.empty()) p.runs.push_back({std::move(t), base, ""});
    return {std::move(p)};
}

std::string escapeRichText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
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
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace vimble
