/*
 * Builds the shared state and swaps schema caches: readers take a shared_ptr copy under the mutex,
 * so a cache in use outlives its replacement.
 */
#include "api/context.hpp"

namespace kelvora::api {

Context::Context(config::Settings s)
    : settings_(std::move(s)),
      // Request threads and password threads each hold at most one connection.
      pool_(settings_.database_url, settings_.db_pool_size + settings_.password_threads),
      sign_ins_({std::chrono::seconds(settings_.rate_window_seconds), settings_.rate_per_email}),
      mailer_(mail::make_mailer(settings_)) {}

std::shared_ptr<const rest::SchemaCache> Context::schema() const {
    std::lock_guard lock(schema_mutex_);
    return schema_;
}

void Context::reload_schema() {
    auto conn = pool_.acquire();
    // Loaded before locking, so readers don't wait for the database; a throw keeps the old cache.
    auto fresh = rest::SchemaCache::load(*conn, settings_.schemas);
    std::lock_guard lock(schema_mutex_);
    schema_ = std::move(fresh);
}

} // namespace kelvora::api
