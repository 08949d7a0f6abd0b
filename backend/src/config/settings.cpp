#include "config/settings.hpp"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sodium.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#ifndef KELVORA_TRACKING_DIR_DEFAULT
#define KELVORA_TRACKING_DIR_DEFAULT "acompanhamento"
#endif

namespace kelvora::config {

namespace fs = std::filesystem;

namespace {

std::string env(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : fallback;
}

long env_long(const char* name, long fallback, long min, long max) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    long n = std::strtol(v, &end, 10);
    if (*end || n < min || n > max)
        throw std::runtime_error(std::string(name) + " must be a whole number from " + std::to_string(min) +
                                 " to " + std::to_string(max));
    return n;
}

bool env_bool(const char* name, bool fallback) {
    std::string v = env(name, "");
    if (v.empty()) return fallback;
    if (v == "1" || v == "on" || v == "true" || v == "yes") return true;
    if (v == "0" || v == "off" || v == "false" || v == "no") return false;
    throw std::runtime_error(std::string(name) + " must be on or off");
}

std::vector<std::string> split_list(const std::string& s) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= s.size()) {
        auto comma = s.find(',', start);
        auto item = s.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        while (!item.empty() && item.front() == ' ')
            item.erase(0, 1);
        while (!item.empty() && item.back() == ' ')
            item.pop_back();
        if (!item.empty()) out.push_back(item);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

} // namespace

Settings from_environment() {
    Settings s;
    fs::path state = fs::absolute(env("KELVORA_STATE_DIR", ".local"));
    auto in_state = [&](const char* var, const char* rel) {
        return fs::absolute(env(var, (state / rel).string())).string();
    };

    std::string listen = env("KELVORA_LISTEN", "127.0.0.1:54321");
    auto colon = listen.rfind(':');
    if (colon == std::string::npos) throw std::runtime_error("KELVORA_LISTEN must be address:port");
    s.listen_address = listen.substr(0, colon);
    char* end = nullptr;
    long port = std::strtol(listen.c_str() + colon + 1, &end, 10);
    if (*end || port < 0 || port > 65535) throw std::runtime_error("KELVORA_LISTEN has a bad port");
    s.listen_port = static_cast<unsigned short>(port);

    std::string db = env("KELVORA_DB_NAME", "kelvora");
    s.database_url = env("KELVORA_DATABASE_URL", "host=" + (state / "pg" / "run").string() +
                                                     " port=54322 user=authenticator dbname=" + db);
    s.publishable_key = env("KELVORA_PUBLISHABLE_KEY", s.publishable_key);
    if (s.publishable_key.size() < 20) throw std::runtime_error("KELVORA_PUBLISHABLE_KEY is too short");
    s.jwt_secret_file = in_state("KELVORA_JWT_SECRET_FILE", "jwt-secret");
    s.jwt_expiry_seconds = env_long("KELVORA_JWT_EXPIRY", 3600, 300, 7 * 24 * 3600);
    s.public_url = env("KELVORA_PUBLIC_URL", "http://" + listen);
    s.site_url = env("KELVORA_SITE_URL", s.site_url);
    s.email_confirmation = env_bool("KELVORA_EMAIL_CONFIRMATION", false);
    s.signups_enabled = env_bool("KELVORA_SIGNUPS", true);
    s.password_min_length = static_cast<size_t>(env_long("KELVORA_PASSWORD_MIN_LENGTH", 8, 6, 72));
    s.otp_lifetime_seconds = env_long("KELVORA_OTP_LIFETIME", s.otp_lifetime_seconds, 60, 7 * 24 * 3600);
    s.email_interval_seconds = env_long("KELVORA_EMAIL_INTERVAL", 60, 0, 86400);
    s.rate_window_seconds = env_long("KELVORA_RATE_WINDOW", 300, 1, 86400);
    s.rate_per_address = env_long("KELVORA_RATE_PER_ADDRESS", 600, 1, 1000000);
    s.rate_per_email = env_long("KELVORA_RATE_PER_EMAIL", 30, 1, 1000000);
    s.refresh_reuse_seconds = env_long("KELVORA_REFRESH_REUSE", 10, 0, 3600);
    s.mail_dir = in_state("KELVORA_MAIL_DIR", "mail");
    s.mail_from = env("KELVORA_MAIL_FROM", s.mail_from);
    s.smtp_host = env("KELVORA_SMTP_HOST", "");
    s.smtp_port = static_cast<unsigned short>(env_long("KELVORA_SMTP_PORT", 25, 1, 65535));
    s.storage_dir = in_state("KELVORA_STORAGE_DIR", "storage");
    s.storage_max_bytes =
        static_cast<size_t>(env_long("KELVORA_STORAGE_MAX_BYTES", 10L * 1024 * 1024, 1, 1L << 30));
    s.backup_dir = in_state("KELVORA_BACKUP_DIR", "backups");
    std::string origins = env("KELVORA_CORS_ORIGINS", "");
    if (!origins.empty()) s.cors_origins = split_list(origins);
    s.db_pool_size = static_cast<size_t>(env_long("KELVORA_DB_POOL_SIZE", 10, 1, 100));
    s.per_caller_requests = static_cast<size_t>(
        env_long("KELVORA_PER_CALLER_REQUESTS", static_cast<long>(std::min<size_t>(4, s.db_pool_size)), 1,
                 static_cast<long>(s.db_pool_size)));
    s.password_threads = static_cast<size_t>(env_long("KELVORA_PASSWORD_THREADS", 2, 1, 32));
    s.password_queue = static_cast<size_t>(env_long("KELVORA_PASSWORD_QUEUE", 32, 1, 10000));
    s.max_connections = static_cast<size_t>(env_long("KELVORA_MAX_CONNECTIONS", 512, 4, 100000));
    s.statement_timeout_ms = env_long("KELVORA_STATEMENT_TIMEOUT_MS", 8000, 100, 600000);
    s.max_rows = env_long("KELVORA_MAX_ROWS", 1000, 0, 100000000);
    // The schemas the REST API exposes (PostgREST's db-schemas); the first is the default.
    if (auto schemas = split_list(env("KELVORA_SCHEMAS", "")); !schemas.empty()) s.schemas = schemas;
    s.db_aggregates = env_bool("KELVORA_DB_AGGREGATES", false);
    s.tracking_dir = fs::absolute(env("KELVORA_TRACKING_DIR", KELVORA_TRACKING_DIR_DEFAULT)).string();
    // Set but empty turns tracking off, so it is told apart from unset here.
    const char* tracking = std::getenv("KELVORA_TRACKING_PUBLIC_URL");
    s.tracking_public_url = tracking ? std::string(tracking) : s.public_url + "/acompanhar";
    while (!s.tracking_public_url.empty() && s.tracking_public_url.back() == '/')
        s.tracking_public_url.pop_back();
    s.tracking_rate_per_minute = env_long("KELVORA_TRACKING_RATE", 300, 0, 1000000);
    return s;
}

std::string load_or_create_secret(const std::string& path) {
    if (!fs::exists(path)) {
        fs::create_directories(fs::path(path).parent_path());
        unsigned char raw[48];
        randombytes_buf(raw, sizeof raw);
        char b64[sodium_base64_ENCODED_LEN(sizeof raw, sodium_base64_VARIANT_URLSAFE_NO_PADDING)];
        sodium_bin2base64(b64, sizeof b64, raw, sizeof raw, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd >= 0) {
            std::string text = std::string(b64) + "\n";
            bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
            ::close(fd);
            if (!ok) throw std::runtime_error("could not write the JWT secret file " + path);
        } else if (errno != EEXIST) {
            throw std::runtime_error("could not create the JWT secret file " + path);
        }
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && (st.st_mode & 077) != 0)
        throw std::runtime_error("the JWT secret file " + path +
                                 " must be readable by its owner only (chmod 600)");
    std::ifstream in(path);
    std::string secret;
    std::getline(in, secret);
    if (secret.size() < 32)
        throw std::runtime_error("the JWT secret in " + path + " is shorter than 32 characters");
    return secret;
}

} // namespace kelvora::config
