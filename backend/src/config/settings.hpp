#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace kelvora::config {

// Everything the server can be told, from KELVORA_* environment variables with local defaults.
struct Settings {
    std::string listen_address = "127.0.0.1";
    unsigned short listen_port = 54321;
    std::string database_url; // libpq connection string or URL
    std::string publishable_key = "sb_publishable_kelvoraLocal_0123456789abcdefgh";
    std::string jwt_secret_file; // created on first start, mode 0600
    std::string jwt_secret;      // read from the file; never logged
    long jwt_expiry_seconds = 3600;
    std::string public_url = "http://127.0.0.1:54321"; // how clients reach this server (links, issuer)
    std::string site_url = "http://127.0.0.1:5173";    // where e-mail links lead
    bool email_confirmation = false;
    bool signups_enabled = true;
    size_t password_min_length = 8;
    long otp_lifetime_seconds = 24 * 3600;
    long email_interval_seconds = 60; // one mail per address per interval
    long rate_window_seconds = 300;
    long rate_per_address = 600; // auth requests per client address per window
    long rate_per_email =
        30; // failed sign-ins per e-mail and address, and code checks per e-mail, per window
    long refresh_reuse_seconds = 10;
    std::string mail_dir; // the outbox (.eml files) when no SMTP server is set
    std::string mail_from = "Kelvora <nao-responda@kelvora.local>";
    std::string smtp_host; // optional
    unsigned short smtp_port = 25;
    std::string storage_dir;
    size_t storage_max_bytes = 10 * 1024 * 1024;
    std::string backup_dir; // kelvora-admin's archives and its "ultimo-backup" line
    std::vector<std::string> cors_origins{"kelvora://app", "http://127.0.0.1:5173", "http://localhost:5173"};
    std::vector<std::string> schemas{"public"};
    bool db_aggregates = false;     // aggregates in select, as PostgREST's db-aggregates-enabled
    size_t db_pool_size = 10;       // request threads, each with its connection
    size_t per_caller_requests = 4; // of those, at most this many for one user (or address) at once
    size_t password_threads = 2;    // password hashing, apart (with a connection each)
    size_t password_queue = 32;     // sign-ins waiting for those; more are told to try again
    size_t max_connections = 512;   // open sockets; idle keep-alive ones are closed first
    long statement_timeout_ms = 8000;
    long max_rows = 1000; // rows a read returns at most, as hosted's "max rows" (0: no cap)
    // The customer's tracking page: the built files served at /acompanhar/, the base address the
    // program's links use (empty: tracking off), and requests per client address and minute to its
    // files and its two procedures (0: no limit).
    std::string tracking_dir;
    std::string tracking_public_url;
    long tracking_rate_per_minute = 300;
};

// Reads the environment; relative paths are taken from `state_dir` (KELVORA_STATE_DIR, ".local").
// Throws std::runtime_error with a readable text on a bad value.
Settings from_environment();

// Reads the JWT secret file, creating it (random, 0600) when missing.
std::string load_or_create_secret(const std::string& path);

} // namespace kelvora::config
