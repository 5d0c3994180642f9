// Path data parser: a small tokenizer over commands and numbers; quadratic curves become cubic.
#include "runtime/art/PathData.hpp"

#include <cctype>
#include <charconv>
#include <string>

#include "runtime/art/ArtError.hpp"

namespace vimble {

namespace {

class PathReader {
public:
    explicit PathReader(std::string_view data) : data_(data) {}

    std::vector<PathOp> read() {
        char command = 0;
        while (skipSeparators()) {
            char c = data_[pos_];
            if (std::isalpha(static_cast<unsigned char>(c))) {
                command = c;
                ++pos_;
                if (command == 'Z' || command == 'z') {
                    closePath();
                    continue;
                }
            } else if (command == 0) {
                fail("path data must start with a command");
            }
            // A command letter may be followed by several coordinate groups.
            step(command);
            if (command == 'M') command = 'L';
            if (command == 'm') command = 'l';
        }
        ops_.shrink_to_fit();  // kept by the art library for the whole game
        return std::move(ops_);
    }

private:
    [[noreturn]] void fail(const std::string& what) const {
        throw ArtError("bad path data at character " + std::to_string(pos_) + ": " + what);
    }

    bool skipSeparators() {
        while (pos_ < data_.size() &&
               (std::isspace(static_cast<unsigned char>(data_[pos_])) || data_[pos_] == ','))
            ++pos_;
        return pos_ < data_.size();
    }

    double number() {
        if (!skipSeparators()) fail("a number is missing at the end");
        double value = 0;
        const char* begin = data_.data() + pos_;
        const char* first = *begin == '+' ? begin + 1 : begin;
        auto [end, ec] = std::from_chars(first, data_.data() + data_.size(), value);
        if (ec != std::errc()) fail(std::string("expected a number, found '") + *begin + "'");
        pos_ += static_cast<size_t>(end - begin);
        return value;
    }

    Point point(bool relative) {
        double px = number();
        double py = number();
        return relative ? Point{cur_.x + px, cur_.y + py} : Point{px, py};
    }

    void step(char command) {
        const bool rel = std::islower(static_cast<unsigned char>(command));
        switch (std::toupper(static_cast<unsigned char>(command))) {
            case 'M':
                cur_ = start_ = point(rel);
                ops_.push_back({PathOp::Kind::MoveTo, cur_, {}, {}});
                break;
            case 'L':
                lineTo(point(rel));
                break;
            case 'H': {
                double v = number();
                lineTo({rel ? cur_.x + v : v, cur_.y});
                break;
            }
            case 'V': {
                double v = number();
                lineTo({cur_.x, rel ? cur_.y + v : v});
                break;
            }
            case 'C': {
                Point c1 = point(rel), c2 = point(rel), end = point(rel);
                ops_.push_back({PathOp::Kind::CubicTo, c1, c2, end});
                cur_ = end;
                break;
            }
            case 'Q': {
                Point q = point(rel), end = point(rel);
                // The same curve as a cubic: controls two thirds of the way towards q.
                Point c1{cur_.x + 2.0 / 3 * (q.x - cur_.x), cur_.y + 2.0 / 3 * (q.y - cur_.y)};
                Point c2{end.x + 2.0 / 3 * (q.x - end.x), end.y + 2.0 / 3 * (q.y - end.y)};
                ops_.push_back({PathOp::Kind::CubicTo, c1, c2, end});
                cur_ = end;
                break;
            }
            default:
                --pos_;
                fail(std::string("unknown command '") + command + "'");
        }
    }

    void lineTo(Point p) {
        if (ops_.empty()) fail("a line needs a move first");
        ops_.push_back({PathOp::Kind::LineTo, p, {}, {}});
        cur_ = p;
    }

    void closePath() {
        if (ops_.empty()) fail("a close needs a move first");
        ops_.push_back({PathOp::Kind::Close, {}, {}, {}});
        cur_ = start_;
    }

    std::string_view data_;
    size_t pos_ = 0;
    Point cur_, start_;
    std::vector<PathOp> ops_;
};

}  // namespace

std::vector<PathOp> parsePathData(std::string_view data) {
    return PathReader(data).read();
}

}  // namespace vimble
