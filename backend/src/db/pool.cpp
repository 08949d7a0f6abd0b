#include "db/pool.hpp"

#include <cstdlib>

namespace kelvora::db {

namespace {
std::string field(const PGresult* r, int code) {
    const char* v = PQresultErrorField(r, code);
    return v ? v : "";
}
} // namespace

long Result::affected() const {
    const char* n = PQcmdTuples(r_.get());
    return n && *n ? std::strtol(n, nullptr, 10) : 0;
}

Connection::Connection(std::string conninfo) : conninfo_(std::move(conninfo)) {}

Connection::~Connection() {
    if (conn_) PQfinish(conn_);
}

void Connection::ensure_connected() {
    if (conn_ && PQstatus(conn_) == CONNECTION_OK) return;
    if (conn_) PQfinish(conn_);
    conn_ = PQconnectdb(conninfo_.c_str());
    if (PQstatus(conn_) != CONNECTION_OK) {
        std::string msg = PQerrorMessage(conn_);
        PQfinish(conn_);
        conn_ = nullptr;
        while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' '))
            msg.pop_back();
        throw PgError("08006", "could not connect to the database: " + msg, "", "", true);
    }
    // Timestamps render in UTC, as on the hosted service.
    PQclear(PQexec(conn_, "set timezone = 'UTC'"));
}

Result Connection::exec(const std::string& sql, const Params& params) {
    ensure_connected();
    std::vector<const char*> values;
    values.reserve(params.size());
    for (auto& p : params)
        values.push_back(p ? p->c_str() : nullptr);
    PGresult* r = PQexecParams(conn_, sql.c_str(), static_cast<int>(params.size()), nullptr, values.data(),
                               nullptr, nullptr, 0);
    Result res(r);
    auto st = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK) return res;
    bool lost = PQstatus(conn_) != CONNECTION_OK;
    if (!r || lost) {
        std::string msg = PQerrorMessage(conn_);
        while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' '))
            msg.pop_back();
        throw PgError("08006", msg.empty() ? "connection to the database was lost" : msg, "", "", true);
    }
    std::string state = field(r, PG_DIAG_SQLSTATE);
    throw PgError(state.empty() ? "XX000" : state, field(r, PG_DIAG_MESSAGE_PRIMARY),
                  field(r, PG_DIAG_MESSAGE_DETAIL), field(r, PG_DIAG_MESSAGE_HINT), false);
}

std::vector<Result> Connection::exec_batch(const std::vector<std::pair<std::string, Params>>& statements) {
    ensure_connected();
    auto lost = [&] {
        std::string msg = PQerrorMessage(conn_);
        while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' '))
            msg.pop_back();
        // A connection left half-way through a pipeline is not reused.
        PQfinish(conn_);
        conn_ = nullptr;
        return PgError("08006", msg.empty() ? "connection to the database was lost" : msg, "", "", true);
    };
    if (PQenterPipelineMode(conn_) != 1) throw lost();
    for (auto& [sql, params] : statements) {
        std::vector<const char*> values;
        for (auto& p : params)
            values.push_back(p ? p->c_str() : nullptr);
        if (PQsendQueryParams(conn_, sql.c_str(), static_cast<int>(params.size()), nullptr, values.data(),
                              nullptr, nullptr, 0) != 1)
            throw lost();
    }
    if (PQpipelineSync(conn_) != 1) throw lost();
    std::vector<Result> out;
    std::optional<PgError> first_error;
    for (size_t i = 0; i < statements.size(); ++i) {
        PGresult* r = PQgetResult(conn_);
        if (!r) throw lost();
        out.emplace_back(r);
        if (PQresultStatus(r) == PGRES_FATAL_ERROR && !first_error) {
            std::string state = field(r, PG_DIAG_SQLSTATE);
            first_error = PgError(state.empty() ? "XX000" : state, field(r, PG_DIAG_MESSAGE_PRIMARY),
                                  field(r, PG_DIAG_MESSAGE_DETAIL), field(r, PG_DIAG_MESSAGE_HINT), false);
        }
        // Each statement's results end with a null.
        while (PGresult* extra = PQgetResult(conn_))
            PQclear(extra);
    }
    PGresult* sync = PQgetResult(conn_);
    bool synced = sync && PQresultStatus(sync) == PGRES_PIPELINE_SYNC;
    PQclear(sync);
    if (!synced || PQexitPipelineMode(conn_) != 1) throw lost();
    if (first_error) throw *first_error;
    return out;
}

Lease::~Lease() {
    if (conn_) pool_->give_back(std::move(conn_));
}

Pool::Pool(std::string conninfo, size_t size) : conninfo_(std::move(conninfo)), size_(size) {}

Lease Pool::acquire(std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex_);
    if (!freed_.wait_for(lock, wait, [&] { return !idle_.empty() || out_ < size_; }))
        throw PgError("08000", "no database connection became free in time", "", "", true);
    ++out_;
    if (!idle_.empty()) {
        auto c = std::move(idle_.back());
        idle_.pop_back();
        return Lease(*this, std::move(c));
    }
    lock.unlock();
    return Lease(*this, std::make_unique<Connection>(conninfo_));
}

void Pool::give_back(std::unique_ptr<Connection> c) {
    {
        std::lock_guard lock(mutex_);
        --out_;
        if (c->idle()) idle_.push_back(std::move(c));
    }
    freed_.notify_one();
}

} // namespace kelvora::db
