// Query-string encoding and the masked form of addresses shown in logs.
#include "runtime/net/HttpRequest.hpp"

namespace vimble {

namespace {

bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

std::string withQuery(const std::string& base, const std::string& query) {
    if (query.empty()) return base;
    return base + (base.find('?') == std::string::npos ? '?' : '&') + query;
}

}  // namespace

std::string urlEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (unreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::string formEncode(const std::vector<FormField>& fields, bool masked) {
    std::string out;
    for (const FormField& f : fields) {
        if (!out.empty()) out += '&';
        out += urlEncode(f.name);
        out += '=';
        out += masked && f.secret ? std::string(kMasked) : urlEncode(f.value);
    }
    return out;
}

std::string addressWithoutSecrets(std::string_view url) {
    url = url.substr(0, url.find_first_of("?#"));
    size_t scheme = url.find("://");
    size_t hostStart = scheme == std::string_view::npos ? 0 : scheme + 3;
    size_t hostEnd = url.find('/', hostStart);
    size_t at = url.substr(0, hostEnd).rfind('@');
    if (at == std::string_view::npos || at < hostStart) return std::string(url);
    return std::string(url.substr(0, hostStart)) + std::string(url.substr(at + 1));
}

HttpRequest HttpRequest::get(const std::string& base, const std::vector<FormField>& query) {
    return {"GET", withQuery(base, formEncode(query)),
            withQuery(addressWithoutSecrets(base), formEncode(query, true))};
}

HttpRequest HttpRequest::head(const std::string& url) {
    return {"HEAD", url, ""};
}

}  // namespace vimble
