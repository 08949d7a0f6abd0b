// Prints the SQL the server would run for GET /rest/v1/<table>?<query>, parameters inlined as
// literals, so that pgbench can run exactly the same statement straight on PostgreSQL.
#include "api/error.hpp"
#include "db/pool.hpp"
#include "http/url.hpp"
#include "rest/grammar.hpp"
#include "rest/plan.hpp"
#include "rest/schema_cache.hpp"
#include "rest/sql.hpp"

#include <iostream>
#include <string>

using namespace kelvora;

// The argument count includes the program name, so 4 means three real arguments. Wrong usage exits
// with 2; any failure caught below exits with 1 and leaves stdout empty, since the SQL is printed
// last.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: sql-for CONNINFO TABLE QUERY_STRING\n";
        return 2;
    }
    try {
        db::Connection conn(argv[1]);
        auto cache = rest::SchemaCache::load(conn, {"public"});
        auto params = http::parse_query(argv[3]);
        if (!params) throw std::runtime_error("bad query string");
        auto q = rest::parse_query(*params);
        if (auto* e = std::get_if<rest::ParseError>(&q)) throw std::runtime_error(e->message);
        auto plan =
            rest::plan_read(*cache, rest::find_table(*cache, "public", argv[2]), std::get<rest::Query>(q));
        auto sql = rest::read_sql(plan, rest::Shape::Array, false);
        std::string text = sql.text;
        // Highest number first: with 12 parameters, replacing $1 first would also match the start
        // of $10, $11 and $12 and corrupt them.
        for (size_t i = sql.params.size(); i > 0; --i) {
            std::string literal = "'";
            // A quote inside the value is doubled, so O'Brien becomes 'O''Brien'.
            for (char c : *sql.params[i - 1])
                literal += c == '\'' ? std::string("''") : std::string(1, c);
            literal += "'";
            std::string mark = "$" + std::to_string(i);
            // One parameter may appear several times in the text. The search resumes after the
            // inserted literal, so a value that contains its own mark is not expanded again
            // without end.
            for (size_t at = text.find(mark); at != std::string::npos;
                 at = text.find(mark, at + literal.size()))
                text.replace(at, mark.size(), literal);
        }
        std::cout << text << "\n";
    } catch (const api::ApiException& e) {
        std::cerr << "sql-for: " << e.error.message << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "sql-for: " << e.what() << "\n";
        return 1;
    }
}
