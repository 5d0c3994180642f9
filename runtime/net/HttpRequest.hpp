// What a request asks for and what comes back, and the encoding of query strings.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace vimble {

using Ms = std::chrono::milliseconds;

// Every request fails as an input/output error when one of these runs out.
struct HttpTimeouts {
    Ms connect{3000};  // name lookup and the TCP and TLS handshakes
    Ms total{6000};    // the whole request, the answer included
};

// One field of a URL-encoded form. A secret field's value is masked wherever the request is shown.
struct FormField {
    std::string name;
    std::string value;
    bool secret = false;
};

struct HttpRequest {
    std::string method = "GET";  // "GET" or "HEAD"
    std::string url;             // an http:// or https:// address
    // The address as it may be logged or shown, with secrets masked. Left empty, the address is shown
    // without its query and user information, which is where secrets travel.
    std::string logUrl;

    // A GET of base with the fields URL-encoded in its query; secret values are masked in logUrl.
    static HttpRequest get(const std::string& base, const std::vector<FormField>& query);
    static HttpRequest head(const std::string& url);
};

struct HttpResponse {
    // An HTTP answer arrived, whatever its status. False is an input/output error (no connection, a
    // failed name lookup or handshake, a time-out): `error` then says what went wrong.
    bool answered = false;
    int status = 0;  // the HTTP status, when answered
    std::string body;
    std::string error;
};

// Percent-encodes everything but the unreserved characters (letters, digits, - . _ ~), byte by byte.
std::string urlEncode(std::string_view text);
// "name=value&name=value", each side URL-encoded; masked, secret values read as kMasked.
std::string formEncode(const std::vector<FormField>& fields, bool masked = false);
// The address without its query, fragment and user information.
std::string addressWithoutSecrets(std::string_view url);

inline constexpr std::string_view kMasked = "***";

}  // namespace vimble
