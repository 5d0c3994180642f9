// What the browser build's C and C++ libraries (emscripten's libc++ and musl) lack, filled in with
// the answers glibc and libstdc++ give, so identifiers, stored values and screenshots are the same
// as the desktop's. The web toolchain includes this header in every source file.
#pragma once

#ifdef __cplusplus

#include <malloc.h>

#include <atomic>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>

// The browser's heap never shrinks, and there is one arena: there is nothing to trim or to share.
#ifndef M_ARENA_MAX
#define M_ARENA_MAX (-8)
#endif
inline int malloc_trim(size_t) {
    return 0;
}

namespace std {

#ifndef __cpp_lib_bit_cast
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
#endif

// A stop request shared by a source and its tokens.
class stop_token {
public:
    stop_token() = default;
    bool stop_requested() const noexcept { return flag_ && flag_->load(); }
    bool stop_possible() const noexcept { return flag_ != nullptr; }

private:
    friend class stop_source;
    explicit stop_token(shared_ptr<atomic<bool>> flag) : flag_(std::move(flag)) {}
    shared_ptr<atomic<bool>> flag_;
};

class stop_source {
public:
    stop_source() : flag_(make_shared<atomic<bool>>(false)) {}
    bool request_stop() noexcept { return flag_ && !flag_->exchange(true); }
    bool stop_requested() const noexcept { return flag_ && flag_->load(); }
    stop_token get_token() const noexcept { return stop_token(flag_); }

private:
    shared_ptr<atomic<bool>> flag_;
};

// A thread that asks to stop and joins when it is destroyed.
class jthread {
public:
    jthread() noexcept = default;
    template <class F, class... Args, class = enable_if_t<!is_same_v<remove_cvref_t<F>, jthread>>>
    explicit jthread(F&& f, Args&&... args) {
        if constexpr (is_invocable_v<decay_t<F>, stop_token, decay_t<Args>...>)
            thread_ = thread(std::forward<F>(f), stop_.get_token(), std::forward<Args>(args)...);
        else
            thread_ = thread(std::forward<F>(f), std::forward<Args>(args)...);
    }
    jthread(jthread&&) noexcept = default;
    jthread& operator=(jthread&& other) noexcept {
        stopAndJoin();
        thread_ = std::move(other.thread_);
        stop_ = std::move(other.stop_);
        return *this;
    }
    ~jthread() { stopAndJoin(); }

    bool joinable() const noexcept { return thread_.joinable(); }
    void join() { thread_.join(); }
    void detach() { thread_.detach(); }
    bool request_stop() noexcept { return stop_.request_stop(); }
    stop_token get_stop_token() const noexcept { return stop_.get_token(); }
    thread::id get_id() const noexcept { return thread_.get_id(); }

private:
    void stopAndJoin() {
        if (!thread_.joinable()) return;
        stop_.request_stop();
        thread_.join();
    }
    stop_source stop_;
    thread thread_;
};

namespace web_standins {

// The longest text from_chars reads as a real: [-] digits [. digits] [e [+-] digits], or inf/nan.
inline const char* realTextEnd(const char* first, const char* last) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    auto word = [&](const char* w) {
        size_t n = strlen(w);
        if (static_cast<size_t>(last - p) < n) return false;
        for (size_t i = 0; i < n; ++i)
            if ((p[i] | 0x20) != w[i]) return false;
        p += n;
        return true;
    };
    if (word("infinity") || word("inf")) return p;
    if (word("nan")) {
        const char* q = p;
        if (q != last && *q == '(') {
            ++q;
            while (q != last && (isalnum(static_cast<unsigned char>(*q)) || *q == '_')) ++q;
            if (q != last && *q == ')') p = q + 1;
        }
        return p;
    }
    auto digits = [&] {
        const char* start = p;
        while (p != last && *p >= '0' && *p <= '9') ++p;
        return p != start;
    };
    bool whole = digits();
    bool fraction = false;
    if (p != last && *p == '.') {
        ++p;
        fraction = digits();
    }
    if (!whole && !fraction) return first;
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* mark = p++;
        if (p != last && (*p == '+' || *p == '-')) ++p;
        if (!digits()) p = mark;
    }
    return p;
}

}  // namespace web_standins

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    const char* end = web_standins::realTextEnd(first, last);
    if (end == first) return {first, errc::invalid_argument};
    string text(first, end);
    errno = 0;
    double parsed = strtod(text.c_str(), nullptr);
    // Out of range is an overflow or an underflow to zero; a denormal is a value like any other.
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0.0)) return {end, errc::result_out_of_range};
    value = parsed;
    return {end, errc{}};
}

inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format format = chars_format::general) {
    double wide = 0;
    auto result = from_chars(first, last, wide, format);
    if (result.ec == errc{}) value = static_cast<float>(wide);
    return result;
}

// The shortest text that reads back to the same double, fixed or exponent form, whichever is
// shorter (fixed on a tie), as libstdc++ writes it.
inline to_chars_result to_chars(char* first, char* last, double value) {
    char text[64];
    int length = 0;
    if (std::isnan(value)) {
        length = snprintf(text, sizeof text, "%s", std::signbit(value) ? "-nan" : "nan");
    } else if (std::isinf(value)) {
        length = snprintf(text, sizeof text, "%s", value < 0 ? "-inf" : "inf");
    } else if (value == 0) {
        length = snprintf(text, sizeof text, "%s", std::signbit(value) ? "-0" : "0");
    } else {
        // The fewest significant digits that read back exactly.
        char exp[40];
        for (int precision = 0; precision < 17; ++precision) {
            snprintf(exp, sizeof exp, "%.*e", precision, value);
            if (strtod(exp, nullptr) == value) break;
        }
        // exp is "[-]d[.ddd]e±XX": its digits and its decimal exponent.
        const char* e = strchr(exp, 'e');
        int exponent = atoi(e + 1);
        string digitsText;
        for (const char* c = exp; c != e; ++c)
            if (*c >= '0' && *c <= '9') digitsText += *c;
        string scientific(exp, static_cast<size_t>(e - exp));
        char exponentText[8];
        snprintf(exponentText, sizeof exponentText, "e%c%02d", exponent < 0 ? '-' : '+', abs(exponent));
        scientific += exponentText;
        string fixed = value < 0 ? "-" : "";
        int count = static_cast<int>(digitsText.size());
        if (exponent < 0) {
            fixed += "0." + string(static_cast<size_t>(-exponent - 1), '0') + digitsText;
        } else if (exponent + 1 >= count) {
            // A whole number is written with every digit of its exact value, as %.0f does.
            char whole[320];
            snprintf(whole, sizeof whole, "%.0f", value);
            fixed = whole;
        } else {
            fixed += digitsText.substr(0, static_cast<size_t>(exponent + 1)) + "." +
                     digitsText.substr(static_cast<size_t>(exponent + 1));
        }
        const string& chosen = fixed.size() <= scientific.size() ? fixed : scientific;
        length = snprintf(text, sizeof text, "%s", chosen.c_str());
    }
    if (last - first < length) return {last, errc::value_too_large};
    memcpy(first, text, static_cast<size_t>(length));
    return {first + length, errc{}};
}

}  // namespace std

#endif
