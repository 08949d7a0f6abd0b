#include "storage/handler.hpp"

#include "api/error.hpp"
#include "api/gateway.hpp"
#include "api/transaction.hpp"
#include "auth/jwt.hpp"
#include "auth/password.hpp"
#include "http/json_depth.hpp"
#include "http/url.hpp"
#include "log.hpp"
#include "storage/object_name.hpp"
#include "storage/transfer.hpp"

#include <chrono>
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

// A storage error: the status the Storage API reports (as a string, with HTTP 400 for any refusal and
// the real status for our own failures), its code, its short `error` text (in `details`) and message.
[[noreturn]] void fail(int status, std::string code, std::string error, std::string message) {
    api::fail(status, std::move(code), std::move(message), std::move(error));
}

[[noreturn]] void not_found() {
    fail(404, "NoSuchKey", "not_found", "Object not found");
}

Response error_response(const api::ApiError& e) {
    json body{{"statusCode", std::to_string(e.status)},
              {"code", e.code},
              {"error", e.details},
              {"message", e.message}};
    return Response::json(e.status >= 500 ? e.status : 400,
                          body.dump(-1, ' ', false, json::error_handler_t::replace));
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
    if (e.sqlstate == "23505") fail(409, "KeyAlreadyExists", "Duplicate", "The resource already exists");
    if (e.sqlstate == "42501") fail(403, "AccessDenied", "Unauthorized", e.message);
    if (e.sqlstate == "23503") fail(404, "NoSuchBucket", "Bucket not found", "Bucket not found");
    log::line("storage: database error " + e.sqlstate + ": " + e.message);
    // Unreachable database: temporary, as REST says too.
    if (e.connection_lost || e.sqlstate.rfind("08", 0) == 0)
        fail(503, "DatabaseError", "Service Unavailable", "Database unavailable, try again in a moment");
    fail(500, "DatabaseError", "internal", "Database error");
}

// The file of an object's bytes: its version, or its id for objects stored before versions.
std::string file_of(const std::string& id, const std::optional<std::string>& version) {
    return version ? *version : id;
}

// The stored object for a download: id (its file), metadata and its Last-Modified text.
constexpr const char* kObjectRow =
    "select id::text, coalesce(metadata, '{}')::text, to_char(updated_at at time zone 'UTC', "
    "'Dy, DD Mon YYYY HH24:MI:SS \"GMT\"'), version from storage.objects where bucket_id = $1 and name = $2";

struct Target {
    std::string bucket, name;
};

// "<bucket>/<name>" from the decoded path; the name must be a safe object name.
Target split_target(std::string_view rest) {
    auto slash = rest.find('/');
    Target t{std::string(rest.substr(0, slash)),
             slash == std::string_view::npos ? "" : std::string(rest.substr(slash + 1))};
    if (!valid_bucket_id(t.bucket)) fail(404, "NoSuchBucket", "Bucket not found", "Bucket not found");
    if (!valid_object_name(t.name)) fail(400, "InvalidKey", "Invalid Input", "Invalid key: " + t.name);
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
        fail(404, "not_found", "not_found", "Route not found");
    }

  private:
    api::Caller caller() {
        auto c = api::caller_of(req_, s_, now_seconds());
        if (std::holds_alternative<Response>(c))
            fail(403, "InvalidJWT", "Unauthorized", "invalid or expired token");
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
        if (!http::json_depth_within(req_.body))
            fail(400, "InvalidRequest", "Invalid Input", "The request body nests too deeply");
        auto j = json::parse(req_.body.empty() ? "{}" : req_.body, nullptr, false);
        if (!j.is_object())
            fail(400, "InvalidRequest", "Invalid Input", "The request body must be a JSON object");
        return j;
    }

    long expires_in(const json& body) {
        auto it = body.find("expiresIn");
        if (it == body.end() || !it->is_number_integer() || it->get<long>() < 1 ||
            it->get<long>() > 365L * 24 * 3600)
            fail(400, "InvalidRequest", "Invalid Input",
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
        auto read = read_upload(req_.header("content-type"), req_.header("cache-control"), req_.body);
        if (auto* e = std::get_if<UploadError>(&read)) {
            if (*e == UploadError::Malformed)
                fail(400, "InvalidRequest", "Invalid Input", "Malformed multipart body");
            fail(400, "InvalidRequest", "Invalid Input", "No file part in the upload");
        }
        Upload& up = std::get<Upload>(read);
        std::string_view data = up.data;
        const std::string& mime = up.mime;
        const std::string& cache_control = up.cache_control;
        auto limit = as_admin([&](db::Connection& c, bool&) {
            auto b = c.exec("select file_size_limit from storage.buckets where id = $1", {t.bucket});
            if (b.rows() == 0) fail(404, "NoSuchBucket", "Bucket not found", "Bucket not found");
            return b.is_null(0, 0) ? 0L : std::stol(b.value(0, 0));
        });
        size_t max = s_.storage_max_bytes;
        if (limit > 0 && static_cast<size_t>(limit) < max) max = static_cast<size_t>(limit);
        if (data.size() > max)
            fail(413, "EntityTooLarge", "Payload too large", "The object exceeded the maximum allowed size");

        fs::create_directories(s_.storage_dir);
        std::string etag = "\"" + auth::sha256_hex(std::string(data)).substr(0, 32) + "\"";
        json meta{{"mimetype", mime}, {"size", data.size()},          {"cacheControl", cache_control},
                  {"eTag", etag},     {"contentLength", data.size()}, {"httpStatusCode", 200}};
        // The bytes go under a version of their own before the row names it: the row and the bytes
        // it points at change together, whichever of two concurrent uploads commits last.
        std::string version = "v-" + auth::random_token(18);
        fs::path file = fs::path(s_.storage_dir) / version;
        {
            fs::path tmp = fs::path(s_.storage_dir) / (version + ".tmp");
            std::ofstream out(tmp, std::ios::binary);
            out.write(data.data(), static_cast<std::streamsize>(data.size()));
            out.close();
            std::error_code ec;
            if (!out || (fs::rename(tmp, file, ec), ec)) {
                fs::remove(tmp, ec);
                fail(500, "InternalError", "internal", "Could not store the object");
            }
        }
        std::optional<std::string> owner;
        if (who.claims.contains("sub") && who.claims["sub"].is_string())
            owner = who.claims["sub"].get<std::string>();
        std::pair<std::string, std::optional<std::string>> stored; // id, the replaced bytes' file
        try {
            // The row decides access (policies).
            stored =
                as(who, [&](db::Connection& c, bool&) -> std::pair<std::string, std::optional<std::string>> {
                    db::Params row{t.bucket, t.name, owner, meta.dump(), version};
                    while (true) {
                        if (upsert) {
                            auto old =
                                c.exec("select id::text, version from storage.objects where bucket_id = $1 "
                                       "and name = $2 for update",
                                       {t.bucket, t.name});
                            if (old.rows() > 0) {
                                c.exec("update storage.objects set owner = $3::uuid, metadata = $4::jsonb, "
                                       "version = $5, "
                                       "updated_at = now() where bucket_id = $1 and name = $2",
                                       row);
                                return {old.value(0, 0), file_of(old.value(0, 0), old.opt(0, 1))};
                            }
                        }
                        auto made = c.exec(
                            "insert into storage.objects (bucket_id, name, owner, metadata, version) "
                            "values ($1, $2, $3::uuid, $4::jsonb, $5) " +
                                std::string(upsert ? "on conflict (bucket_id, name) do nothing " : "") +
                                "returning id::text",
                            row);
                        if (made.rows() > 0) return {made.value(0, 0), std::nullopt};
                        // An upsert lost the race to a concurrent first upload of the name: now it exists.
                    }
                });
        } catch (...) {
            std::error_code ec;
            fs::remove(file, ec);
            throw;
        }
        if (stored.second) {
            std::error_code ec;
            fs::remove(fs::path(s_.storage_dir) / *stored.second, ec);
        }
        return Response::json(200, json{{"Id", stored.first}, {"Key", t.bucket + "/" + t.name}}.dump());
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
            fail(400, "InvalidRequest", "Invalid Input", "paths must be a list of object names");
        std::vector<std::string> names;
        // Names the database could not even hold (bad UTF-8, control characters) are simply not there.
        for (auto& p : body["paths"])
            names.push_back(p.is_string() ? p.get<std::string>() : std::string());
        std::vector<std::string> askable;
        for (auto& n : names)
            if (valid_object_name(n)) askable.push_back(n);
        auto visible = as(caller(), [&](db::Connection& c, bool&) {
            auto r = c.exec("select name from storage.objects where bucket_id = $1 and name = any(select "
                            "json_array_elements_text($2::json))",
                            {bucket, json(askable).dump()});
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
            fail(400, "InvalidRequest", "Invalid Input", "prefixes must be a list of object names");
        std::vector<std::string> names;
        for (auto& p : body["prefixes"])
            if (p.is_string() && valid_object_name(p.get<std::string>()))
                names.push_back(p.get<std::string>());
        auto deleted = as(caller(), [&](db::Connection& c, bool&) {
            auto r = c.exec(
                "delete from storage.objects o where bucket_id = $1 and name = any(select "
                "json_array_elements_text($2::json)) "
                "returning coalesce(o.version, o.id::text), json_build_object('name', o.name, 'bucket_id', "
                "o.bucket_id, 'owner', "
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
        if (!token) fail(400, "InvalidJWT", "InvalidJWT", "Missing token");
        auto v = auth::verify_hs256(*token, url_key(s_), now_seconds());
        if (auto* e = std::get_if<auth::JwtError>(&v)) {
            if (e->kind == auth::JwtError::Kind::Expired)
                fail(400, "InvalidJWT", "InvalidJWT", "jwt expired");
            fail(400, "InvalidJWT", "InvalidJWT", "invalid signature");
        }
        json claims = std::get<json>(v);
        if (!claims.contains("url") || claims["url"] != t.bucket + "/" + t.name)
            fail(400, "InvalidSignature", "InvalidSignature", "Invalid signature");
        long exp = claims.value("exp", 0L);
        // The token is the authority here: the row is read without the caller's policies.
        return serve(
            [&] {
                return as_admin([&](db::Connection& c, bool&) {
                    return c.exec(kObjectRow, {t.bucket, t.name});
                });
            },
            exp, t.name);
    }

    Response download_as_caller(const Target& t) {
        api::Caller who = caller();
        return serve(
            [&] {
                return as(who, [&](db::Connection& c, bool&) {
                    return c.exec(kObjectRow, {t.bucket, t.name});
                });
            },
            0, t.name);
    }

    // `read_row` gives the object's row; its bytes are read after it. A concurrent upload may replace
    // them in between (the old version's file goes): the row is then read once more.
    template <class ReadRow> Response serve(ReadRow read_row, long exp, const std::string& name) {
        for (int attempt = 0;; ++attempt) {
            auto row = read_row();
            if (row.rows() == 0) not_found();
            std::ifstream in(fs::path(s_.storage_dir) / file_of(row.value(0, 0), row.opt(0, 3)),
                             std::ios::binary);
            if (!in) {
                if (attempt == 0) continue;
                not_found();
            }
            std::stringstream buf;
            buf << in.rdbuf();
            return respond(buf.str(), json::parse(row.value(0, 1)), row.value(0, 2), exp, name);
        }
    }

    Response respond(std::string bytes, const json& meta, const std::string& modified, long exp,
                     const std::string& name) {
        Response r;
        r.status = 200;
        auto range = byte_range(req_.header("range"), bytes.size());
        if (range.kind == ByteRange::Kind::Unsatisfiable) {
            auto bad = Response::empty(416);
            bad.set("Content-Range", "bytes */" + std::to_string(bytes.size()));
            return bad;
        }
        if (range.kind == ByteRange::Kind::Part) {
            r.status = 206;
            r.set("Content-Range", "bytes " + std::to_string(range.from) + "-" + std::to_string(range.to) +
                                       "/" + std::to_string(bytes.size()));
            bytes = bytes.substr(range.from, range.to - range.from + 1);
        }
        std::string mime = meta.value("mimetype", std::string("application/octet-stream"));
        r.set("Content-Type", mime);
        r.set("Cache-Control", cache_control_of(meta.value("cacheControl", std::string("no-cache"))));
        r.set("X-Content-Type-Options", "nosniff");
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
        auto d = req_.param("download");
        // An uploaded page or drawing must never run as this server's own content.
        if (active_content(mime)) {
            r.set("Content-Security-Policy", "sandbox");
            if (!d) d = "";
        }
        if (d) {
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
    } catch (const api::ApiException& e) {
        return error_response(e.error);
    }
}

bool is_signed_download(const Request& req, std::string_view sub) {
    return (req.method == "GET" || req.method == "HEAD") && sub.rfind("object/sign/", 0) == 0;
}

} // namespace kelvora::storage
