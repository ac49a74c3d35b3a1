#pragma once

#include <string>

namespace engine {

enum class HttpOutcome { ConnectionError, HttpError, Success };

// The outcome of one GET. A status of 400 or more is an HttpError that still carries its code
// and body; anything that kept a status from arriving (refused, timed out, TLS, cancelled) is a
// ConnectionError with status 0.
struct HttpResponse {
    HttpOutcome outcome = HttpOutcome::ConnectionError;
    long statusCode = 0;
    std::string body;
    std::string error;  // empty on success; otherwise a line for the log

    bool IsSuccess() const { return outcome == HttpOutcome::Success; }

    static HttpResponse Ok(std::string body);
    // Classifies a final status: below 400 is Success, from 400 on an HttpError.
    static HttpResponse FromStatus(long statusCode, std::string body);
    static HttpResponse ConnectionFailure(std::string error);
};

}  // namespace engine
