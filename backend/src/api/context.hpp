#pragma once
#include "auth/rate_limit.hpp"
#include "auth/signin_throttle.hpp"
#include "config/settings.hpp"
#include "db/pool.hpp"
#include "mail/mailer.hpp"
#include "rest/schema_cache.hpp"

#include <memory>
#include <mutex>

namespace kelvora::api {

// What every handler shares: settings, the pool, the current schema cache, limits and mail.
class Context {
  public:
    explicit Context(config::Settings s);

    const config::Settings& settings() const { return settings_; }
    db::Pool& pool() { return pool_; }
    auth::RateLimiter& limiter() { return limiter_; }
    auth::SignInThrottle& sign_ins() { return sign_ins_; }
    mail::Mailer& mailer() { return *mailer_; }

    std::shared_ptr<const rest::SchemaCache> schema() const;
    // Reads the catalogue again and swaps the cache in whole (start, SIGHUP).
    void reload_schema();

  private:
    config::Settings settings_;
    db::Pool pool_;
    auth::RateLimiter limiter_;
    auth::SignInThrottle sign_ins_;
    std::unique_ptr<mail::Mailer> mailer_;
    mutable std::mutex schema_mutex_;
    std::shared_ptr<const rest::SchemaCache> schema_;
};

} // namespace kelvora::api
