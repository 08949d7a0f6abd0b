#include "storage/handler.hpp"

#include "api/gateway.hpp"
#include "api/transaction.hpp"
#include "auth/jwt.hpp"
#include "auth/password.hpp"
#include "http/multipart.hpp"
#include "http/url.hpp"
#include "log.hpp"
#include "storage/object_name.hpp"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace kelvora::storage {

namespace fs = std::filesystem;
using http::Request;
using http::Response;
using nlohmann::json;

namespace {

// The Storage API's error: HTTP 400 (500 for ours), the real status as a string in the body.
struct StorageError {
    int http_status;
    std::string status_code, code, error, message;
};

[[noreturn]] void fail(std::string status_code, std::string code, std::string error, std::string message,
                       int http = 400) {
    throw StorageError{http, std::move(status_code), std::move(code), std::move(error), std::move(message)};
}

[[noreturn]] void not_found() {
    fail("404", "NoSuchKey", "not_found", "Object not found");
}

Response error_response(const StorageError& e) {
    json body{{"statusCode", e.status_code}, {"code", e.code}, {"error", e.error}, {"message", e.message}};
    return Response::json(e.http_status, body.dump(-1, ' ', false, json::error_handler_t::replace));
}

long now_seconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Signed-URL tokens use their own key, so that they can never pass as access tokens.
std::string url_key(const config::Settings& s) {
    return s.jwt_secret + ":storage-url";
}

[[noreturn]] void database_failure(const db::PgError& e) {
    if (e.sqlstate == "23505") fail("409", "KeyAlreadyExists", "Duplicate", "The resource already exists");
    if (e.sqlstate == "42501") fail("403", "AccessDenied", "Unauthorized", e.message);
    if (e.sqlstate == "23503") fail("404", "NoSuchBucket", "Bucket not found", "Bucket not found");
    log::line("storage: database error " + e.sqlstate + ": " + e.message);
    fail("500", "DatabaseError", "internal", "Database error", 500);
}

// The stored object for a download: id (its file), metadata and its Last-Modified text.
constexpr const char* kObjectRow =
    "select id::text, coalesce(metadata, '{}')::text, to_char(updated_at at time zone 'UTC', "
    "'Dy, DD Mon YYYY HH24:MI:SS \"GMT\"') from storage.objects where bucket_id = $1 and name = $2";

struct Target {
    std::string bucket, name;
};

// "<bucket>/<name>" from the decoded path; the name must be a safe object name.
Target split_target(std::string_view rest) {
    auto slash = rest.find('/');
    Target t{std::string(rest.substr(0, slash)),
             slash == std::string_view::npos ? "" : std::string(rest.substr(slash + 1))};
    if (!valid_bucket_id(t.bucket)) fail("404", "NoSuchBucket", "Bucket not found", "Bucket not found");
    if (!valid_object_name(t.name)) fail("400", "InvalidKey", "Invalid Input", "Invalid key: " + t.name);
    return t;
}

class Storage {
  public:
    Storage(const Request& req, api::Context& ctx) : req_(req), ctx_(ctx), s_(ctx.settings()) {}

    Response dispatch(std::string_view sub) {
        const std::string& m = req_.method;
        auto starts = [&](std::string_view p) { return sub.rfind(p, 0) == 0; };
        if (starts("object/sign/")) {
            std::string_view rest = sub.substr(12);
            if (m == "GET" || m == "HEAD") return download(split_target(rest));
            if (m == "POST" && rest.find('/') == std::string_view::npos) return sign_many(std::string(rest));
            if (m == "POST") return sign_one(split_target(rest));
        } else if (starts("object/authenticated/") && (m == "GET" || m == "HEAD")) {
            return download_as_caller(split_target(sub.substr(21)));
        } else if (starts("object/")) {
            std::string_view rest = sub.substr(7);
            if (m == "DELETE" && rest.find('/') == std::string_view::npos) return remove(std::string(rest));
            if (m == "POST" || m == "PUT") return upload(split_target(rest), m == "PUT");
            if (m == "GET" || m == "HEAD") return download_as_caller(split_target(rest));
        }
        fail("404", "not_found", "not_found", "Route not found");
    }

  private:
    api::Caller caller() {
        auto c = api::caller_of(req_, s_, now_seconds());
        if (std::holds_alternative<Response>(c))
            fail("403", "InvalidJWT", "Unauthorized", "invalid or expired token");
        return std::get<api::Caller>(c);
    }

    template <class F> auto as(const api::Caller& who, F&& fn) {
        api::TxOptions opts{false, s_.statement_timeout_ms, "storage"};
        try {
            return api::in_transaction(ctx_.pool(), who, req_, opts, std::forward<F>(fn));
        } catch (const db::PgError& e) {
            database_failure(e);
        }
    }
    template <class F> auto as_admin(F&& fn) {
        return as(api::Caller{"supabase_storage_admin", json::object()}, std::forward<F>(fn));
    }

    json body_json() {
        auto j = json::parse(req_.body.empty() ? "{}" : req_.body, nullptr, false);
        if (!j.is_object())
            fail("400", "InvalidRequest", "Invalid Input", "The request body must be a JSON object");
        return j;
    }

    long expires_in(const json& body) {
        auto it = body.find("expiresIn");
        if (it == body.end() || !it->is_number_integer() || it->get<long>() < 1 ||
            it->get<long>() > 365L * 24 * 3600)
            fail("400", "InvalidRequest", "Invalid Input",
                 "expiresIn must be a whole number of seconds from 1 to one year");
        return it->get<long>();
    }

    std::string signed_url(const std::string& bucket, const std::string& name, long seconds) {
        long iat = now_seconds();
        std::string token = auth::sign_hs256(
            {{"url", bucket + "/" + name}, {"iat", iat}, {"exp", iat + seconds}}, url_key(s_));
        return "/object/sign/" + bucket + "/" + name + "?token=" + token;
    }

    Response upload(const Target& t, bool is_update) {
        api::Caller who = caller();
        bool upsert = is_update || (req_.header("x-upsert") && *req_.header("x-upsert") == "true");
        std::string_view data = req_.body;
        std::string mime =
            req_.header("content-type") ? *req_.header("content-type") : "application/octet-stream";
        std::string cache_control = req_.header("cache-control") ? *req_.header("cache-control") : "no-cache";
        if (mime.rfind("multipart/form-data", 0) == 0) {
            auto parts = http::parse_multipart(mime, req_.body);
            if (!parts) fail("400", "InvalidRequest", "Invalid Input", "Malformed multipart body");
            const http::Part* file = nullptr;
            std::string field_type;
            cache_control = "no-cache";
            for (auto& p : *parts) {
                if (p.filename || p.name.empty())
                    file = file ? file : &p;
                else if (p.name == "cacheControl")
                    cache_control = "max-age=" + std::string(p.data);
                else if (p.name == "contentType")
                    field_type = std::string(p.data);
            }
            if (!file) fail("400", "InvalidRequest", "Invalid Input", "No file part in the upload");
            data = file->data;
            mime = !field_type.empty()           ? field_type
                   : !file->content_type.empty() ? file->content_type
                                                 : "application/octet-stream";
        } else if (cache_control.rfind("max-age=", 0) != 0 && cache_control != "no-cache") {
            cache_control = "no-cache";
        }
        for (auto& c : mime)
            if (c == '\r' || c == '\n') c = ' ';
        auto limit = as_admin([&](db::Connection& c, bool&) {
            auto b = c.exec("select file_size_limit from storage.buckets where id = $1", {t.bucket});
            if (b.rows() == 0) fail("404", "NoSuchBucket", "Bucket not found", "Bucket not found");
            return b.is_null(0, 0) ? 0L : std::stol(b.value(0, 0));
        });
        size_t max = s_.storage_max_bytes;
        if (limit > 0 && static_cast<size_t>(limit) < max) max = static_cast<size_t>(limit);
        if (data.size() > max)
            fail("413", "EntityTooLarge", "Payload too large",
                 "The object exceeded the maximum allowed size");

        fs::create_directories(s_.storage_dir);
        std::string etag = "\"" + auth::sha256_hex(std::string(data)).substr(0, 32) + "\"";
        json meta{{"mimetype", mime}, {"size", data.size()},          {"cacheControl", cache_control},
                  {"eTag", etag},     {"contentLength", data.size()}, {"httpStatusCode", 200}};
        fs::path tmp = fs::path(s_.storage_dir) / ("upload-" + auth::random_token(12) + ".tmp");
        {
            std::ofstream out(tmp, std::ios::binary);
            out.write(data.data(), static_cast<std::streamsize>(data.size()));
            if (!out) {
                std::error_code ec;
                fs::remove(tmp, ec);
                fail("500", "InternalError", "internal", "Could not store the object", 500);
            }
        }
        std::string id;
        try {
            // The row decides access (policies); the bytes move into place only once it is committed.
            id = as(who, [&](db::Connection& c, bool&) {
                std::string sql = "insert into storage.objects (bucket_id, name, owner, metadata) values "
                                  "($1, $2, $3::uuid, $4::jsonb)";
                if (upsert)
                    sql += " on conflict (bucket_id, name) do update set owner = excluded.owner, metadata = "
                           "excluded.metadata, updated_at = now()";
                sql += " returning id";
                std::optional<std::string> owner;
                if (who.claims.contains("sub") && who.claims["sub"].is_string())
                    owner = who.claims["sub"].get<std::string>();
                return c.exec(sql, {t.bucket, t.name, owner, meta.dump()}).value(0, 0);
            });
        } catch (...) {
            std::error_code ec;
            fs::remove(tmp, ec);
            throw;
        }
        fs::rename(tmp, fs::path(s_.storage_dir) / id);
        return Response::json(200, json{{"Id", id}, {"Key", t.bucket + "/" + t.name}}.dump());
    }

    Response sign_one(const Target& t) {
        long seconds = expires_in(body_json());
        bool found = as(caller(), [&](db::Connection& c, bool&) {
            return c.exec("select 1 from storage.objects where bucket_id = $1 and name = $2",
                          {t.bucket, t.name})
                       .rows() > 0;
        });
        if (!found) not_found();
        return Response::json(200, json{{"signedURL", signed_url(t.bucket, t.name, seconds)}}.dump());
    }

    Response sign_many(const std::string& bucket) {
        json body = body_json();
        long seconds = expires_in(body);
        if (!body.contains("paths") || !body["paths"].is_array())
            fail("400", "InvalidRequest", "Invalid Input", "paths must be a list of object names");
        std::vector<std::string> names;
        for (auto& p : body["paths"])
            names.push_back(p.is_string() ? p.get<std::string>() : std::string());
        auto visible = as(caller(), [&](db::Connection& c, bool&) {
            auto r = c.exec("select name from storage.objects where bucket_id = $1 and name = any(select "
                            "json_array_elements_text($2::json))",
                            {bucket, json(names).dump()});
            std::set<std::string> out;
            for (int i = 0; i < r.rows(); ++i)
                out.insert(r.value(i, 0));
            return out;
        });
        json out = json::array();
        for (auto& n : names) {
            if (visible.count(n) && valid_object_name(n))
                out.push_back(
                    {{"error", nullptr}, {"path", n}, {"signedURL", signed_url(bucket, n, seconds)}});
            else
                out.push_back({{"error", "Either the object does not exist or you do not have access to it"},
                               {"path", n},
                               {"signedURL", nullptr}});
        }
        return Response::json(200, out.dump(-1, ' ', false, json::error_handler_t::replace));
    }

    Response remove(const std::string& bucket) {
        json body = body_json();
        if (!body.contains("prefixes") || !body["prefixes"].is_array())
            fail("400", "InvalidRequest", "Invalid Input", "prefixes must be a list of object names");
        std::vector<std::string> names;
        for (auto& p : body["prefixes"])
            if (p.is_string()) names.push_back(p.get<std::string>());
        auto deleted = as(caller(), [&](db::Connection& c, bool&) {
            auto r = c.exec(
                "delete from storage.objects o where bucket_id = $1 and name = any(select "
                "json_array_elements_text($2::json)) "
                "returning o.id::text, json_build_object('name', o.name, 'bucket_id', o.bucket_id, 'owner', "
                "o.owner, "
                "'owner_id', o.owner, 'version', null, 'id', o.id, 'created_at', o.created_at, 'updated_at', "
                "o.updated_at, "
                "'last_accessed_at', o.updated_at, 'metadata', o.metadata, 'user_metadata', null)::text",
                {bucket, json(names).dump()});
            std::vector<std::pair<std::string, std::string>> out;
            for (int i = 0; i < r.rows(); ++i)
                out.emplace_back(r.value(i, 0), r.value(i, 1));
            return out;
        });
        std::string out = "[";
        for (size_t i = 0; i < deleted.size(); ++i) {
            std::error_code ec;
            fs::remove(fs::path(s_.storage_dir) / deleted[i].first, ec);
            out += (i ? "," : "") + deleted[i].second;
        }
        return Response::json(200, out + "]");
    }

    Response download(const Target& t) {
        auto token = req_.param("token");
        if (!token) fail("400", "InvalidJWT", "InvalidJWT", "Missing token");
        auto v = auth::verify_hs256(*token, url_key(s_), now_seconds());
        if (auto* e = std::get_if<auth::JwtError>(&v)) {
            if (e->kind == auth::JwtError::Kind::Expired)
                fail("400", "InvalidJWT", "InvalidJWT", "jwt expired");
            fail("400", "InvalidJWT", "InvalidJWT", "invalid signature");
        }
        json claims = std::get<json>(v);
        if (!claims.contains("url") || claims["url"] != t.bucket + "/" + t.name)
            fail("400", "InvalidSignature", "InvalidSignature", "Invalid signature");
        long exp = claims.value("exp", 0L);
        // The token is the authority here: the row is read without the caller's policies.
        auto row = as_admin([&](db::Connection& c, bool&) { return c.exec(kObjectRow, {t.bucket, t.name}); });
        if (row.rows() == 0) not_found();
        return serve(row.value(0, 0), json::parse(row.value(0, 1)), row.value(0, 2), exp, t.name);
    }

    Response download_as_caller(const Target& t) {
        auto row = as(caller(), [&](db::Connection& c, bool&) {
            return c.exec(kObjectRow, {t.bucket, t.name});
        });
        if (row.rows() == 0) not_found();
        return serve(row.value(0, 0), json::parse(row.value(0, 1)), row.value(0, 2), 0, t.name);
    }

    Response serve(const std::string& id, const json& meta, const std::string& modified, long exp,
                   const std::string& name) {
        std::ifstream in(fs::path(s_.storage_dir) / id, std::ios::binary);
        if (!in) not_found();
        std::stringstream buf;
        buf << in.rdbuf();
        std::string bytes = buf.str();
        Response r;
        r.status = 200;
        size_t from = 0, to = bytes.empty() ? 0 : bytes.size() - 1;
        if (auto* range = req_.header("range"); range && range->rfind("bytes=", 0) == 0 && !bytes.empty()) {
            unsigned long long a = 0, b = 0;
            std::string ranges = range->substr(6);
            bool ok = false;
            if (std::sscanf(ranges.c_str(), "%llu-%llu", &a, &b) == 2)
                ok = a <= b;
            else if (std::sscanf(ranges.c_str(), "%llu-", &a) == 1)
                b = bytes.size() - 1, ok = true;
            if (!ok || a >= bytes.size()) {
                auto bad = Response::empty(416);
                bad.set("Content-Range", "bytes */" + std::to_string(bytes.size()));
                return bad;
            }
            from = static_cast<size_t>(a);
            to = std::min(static_cast<size_t>(b), bytes.size() - 1);
            r.status = 206;
            r.set("Content-Range", "bytes " + std::to_string(from) + "-" + std::to_string(to) + "/" +
                                       std::to_string(bytes.size()));
            bytes = bytes.substr(from, to - from + 1);
        }
        r.set("Content-Type", meta.value("mimetype", std::string("application/octet-stream")));
        r.set("Cache-Control", meta.value("cacheControl", std::string("no-cache")));
        r.set("ETag", meta.value("eTag", std::string("\"\"")));
        r.set("Last-Modified", modified);
        r.set("Accept-Ranges", "bytes");
        if (exp > 0) {
            std::time_t t = exp;
            std::tm tm{};
            gmtime_r(&t, &tm);
            char when[64];
            std::strftime(when, sizeof when, "%a, %d %b %Y %H:%M:%S GMT", &tm);
            r.set("Expires", when);
        }
        if (auto d = req_.param("download")) {
            std::string file = d->empty() ? name.substr(name.rfind('/') + 1) : *d;
            std::string enc = http::percent_encode(file, false);
            r.set("Content-Disposition", "attachment; filename=" + enc + "; filename*=UTF-8''" + enc);
        }
        r.body = std::move(bytes);
        return r;
    }

    const Request& req_;
    api::Context& ctx_;
    const config::Settings& s_;
};

} // namespace

Response handle(const Request& req, api::Context& ctx, std::string_view sub) {
    try {
        return Storage(req, ctx).dispatch(sub);
    } catch (const StorageError& e) {
        return error_response(e);
    }
}

} // namespace kelvora::storage
