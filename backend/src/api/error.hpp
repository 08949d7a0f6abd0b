#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

namespace kelvora::api {

// The one error type of the REST side: a status and PostgREST's {code, message, details, hint}.
struct ApiError {
    int status = 500;
    std::string code;
    std::string message;
    nlohmann::json details = nullptr;
    nlohmann::json hint = nullptr;

    std::string body() const;
};

// Thrown by the planning and building stages; caught once, at the handler.
struct ApiException : std::runtime_error {
    ApiError error;
    explicit ApiException(ApiError e) : std::runtime_error(e.message), error(std::move(e)) {}
};

[[noreturn]] inline void fail(int status, std::string code, std::string message,
                              nlohmann::json details = nullptr, nlohmann::json hint = nullptr) {
    throw ApiException(
        ApiError{status, std::move(code), std::move(message), std::move(details), std::move(hint)});
}

// PostgREST's SQLSTATE -> HTTP status table. `anon` decides 401 or 403 for insufficient privilege.
int status_for_sqlstate(const std::string& sqlstate, const std::string& message, bool anon);

} // namespace kelvora::api
