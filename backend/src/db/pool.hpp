#pragma once
#include <chrono>
#include <condition_variable>
#include <libpq-fe.h>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelvora::db {

using Params = std::vector<std::optional<std::string>>;

// A database error with the fields PostgreSQL reports.
struct PgError : std::runtime_error {
    std::string sqlstate, message, detail, hint;
    bool connection_lost = false;
    PgError(std::string state, std::string msg, std::string det, std::string hnt, bool lost)
        : std::runtime_error(msg), sqlstate(std::move(state)), message(std::move(msg)),
          detail(std::move(det)), hint(std::move(hnt)), connection_lost(lost) {}
};

class Result {
  public:
    explicit Result(PGresult* r) : r_(r, &PQclear) {}
    int rows() const { return PQntuples(r_.get()); }
    int columns() const { return PQnfields(r_.get()); }
    bool is_null(int row, int col) const { return PQgetisnull(r_.get(), row, col) != 0; }
    std::string value(int row, int col) const {
        return std::string(PQgetvalue(r_.get(), row, col),
                           static_cast<size_t>(PQgetlength(r_.get(), row, col)));
    }
    std::optional<std::string> opt(int row, int col) const {
        if (is_null(row, col)) return std::nullopt;
        return value(row, col);
    }
    long affected() const;

  private:
    std::unique_ptr<PGresult, void (*)(PGresult*)> r_;
};

class Connection {
  public:
    explicit Connection(std::string conninfo);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Result exec(const std::string& sql, const Params& params = {});
    // Sends every statement in one round trip (libpq pipeline mode) and returns their results;
    // throws the first statement's error (the ones after it are skipped by the server).
    std::vector<Result> exec_batch(const std::vector<std::pair<std::string, Params>>& statements);
    // Connected and outside any transaction: safe to hand to the next request.
    bool idle() const {
        return conn_ && PQstatus(conn_) == CONNECTION_OK && PQtransactionStatus(conn_) == PQTRANS_IDLE;
    }
    // Reconnects when the server went away (restart, crash); throws PgError when it stays away.
    void ensure_connected();

  private:
    std::string conninfo_;
    PGconn* conn_ = nullptr;
};

class Pool;

// A borrowed connection; goes back to the pool on destruction.
class Lease {
  public:
    Lease(Pool& pool, std::unique_ptr<Connection> c) : pool_(&pool), conn_(std::move(c)) {}
    Lease(Lease&&) = default;
    ~Lease();
    Connection* operator->() { return conn_.get(); }
    Connection& operator*() { return *conn_; }

  private:
    Pool* pool_;
    std::unique_ptr<Connection> conn_;
};

class Pool {
  public:
    Pool(std::string conninfo, size_t size);
    // Waits up to `wait` for a free connection; throws PgError 08000 when none comes.
    Lease acquire(std::chrono::milliseconds wait = std::chrono::milliseconds(10000));

  private:
    friend class Lease;
    void give_back(std::unique_ptr<Connection> c);
    std::string conninfo_;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<Connection>> idle_;
    size_t out_ = 0, size_;
};

} // namespace kelvora::db
