/*
 * Builds HttpResponse values whose outcome, status code and error text agree. Ok and FromStatus
 * cover replies that carry a status, while ConnectionFailure covers requests that ended without a
 * usable one and leaves statusCode at its default.
 */
#include "engine/net/HttpResponse.h"

#include <utility>

namespace engine {

namespace {

// Null means no phrase is known; FromStatus then leaves the phrase out.
const char* ReasonPhrase(long statusCode) {
    switch (statusCode) {
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 410:
            return "Gone";
        case 429:
            return "Too Many Requests";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        case 504:
            return "Gateway Timeout";
        default:
            return nullptr;
    }
}

}  // namespace

HttpResponse HttpResponse::Ok(std::string body) {
    return FromStatus(200, std::move(body));
}

HttpResponse HttpResponse::FromStatus(long statusCode, std::string body) {
    HttpResponse response;
    response.statusCode = statusCode;
    response.body = std::move(body);
    // Anything below 400 counts as Success, so a 304 does as well, and its error text is left
    // untouched.
    if (statusCode < 400) {
        response.outcome = HttpOutcome::Success;
        return response;
    }
    response.outcome = HttpOutcome::HttpError;
    // 404 gives "HTTP/1.1 404 Not Found"; 418, which has no phrase here, gives "HTTP/1.1 418". The
    // body is kept either way.
    response.error = "HTTP/1.1 " + std::to_string(statusCode);
    if (const char* reason = ReasonPhrase(statusCode)) {
        response.error += ' ';
        response.error += reason;
    }
    return response;
}

HttpResponse HttpResponse::ConnectionFailure(std::string error) {
    HttpResponse response;
    response.outcome = HttpOutcome::ConnectionError;
    // An empty reason is replaced, so a ConnectionError built here carries some text.
    response.error = error.empty() ? std::string("connection failed") : std::move(error);
    return response;
}

}  // namespace engine
