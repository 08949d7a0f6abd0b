/*
 * Turns the query string of a REST request into plain values by recursive descent. parse_query
 * looks at each key, peels an embed path off it and hands the value to the parser for that kind of
 * parameter. The helpers share a Cursor passed by reference: each moves it past what it read, and
 * a few put it back when a guess fails. Syntax errors travel up as ParseError values or empty
 * optionals, so a caller has to test a result before using it. Names are not looked up here; only
 * their syntax is judged.
 */
#include "rest/grammar.hpp"

#include <array>
#include <cctype>

namespace kelvora::rest {

namespace {

// Bounds the recursion, so a long run of open parentheses cannot exhaust the stack. select_item
// refuses a '(' at depth 16, which allows 16 nested embeds; tree_at refuses depth 17, which allows
// 17 nested trees because the outermost one is depth 0.
constexpr int kMaxDepth = 16;

struct Op_ {
    std::string_view name;
    Op op;
};
// Read in both directions, by find_op when parsing and by op_name when printing, so an operator
// missing here can be neither parsed nor named. Keep the size equal to the number of entries: a
// larger one would add elements with an empty name, and find_op would then accept an empty
// operator as Eq.
constexpr std::array<Op_, 25> kOps{{{"eq", Op::Eq},
                                    {"neq", Op::Neq},
                                    {"gt", Op::Gt},
                                    {"gte", Op::Gte},
                                    {"lt", Op::Lt},
                                    {"lte", Op::Lte},
                                    {"like", Op::Like},
                                    {"ilike", Op::Ilike},
                                    {"match", Op::Match},
                                    {"imatch", Op::Imatch},
                                    {"is", Op::Is},
                                    {"in", Op::In},
                                    {"isdistinct", Op::IsDistinct},
                                    {"cs", Op::Cs},
                                    {"cd", Op::Cd},
                                    {"ov", Op::Ov},
                                    {"sl", Op::Sl},
                                    {"sr", Op::Sr},
                                    {"nxl", Op::Nxl},
                                    {"nxr", Op::Nxr},
                                    {"adj", Op::Adj},
                                    {"fts", Op::Fts},
                                    {"plfts", Op::Plfts},
                                    {"phfts", Op::Phfts},
                                    {"wfts", Op::Wfts}}};

// Operators that may carry (any) or (all). For the others filter_at rejects these modifiers, so
// eq(any) parses and neq(any) is an error.
bool quantifiable(Op op) {
    switch (op) {
    case Op::Eq:
    case Op::Gt:
    case Op::Gte:
    case Op::Lt:
    case Op::Lte:
    case Op::Like:
    case Op::Ilike:
    case Op::Match:
    case Op::Imatch:
        return true;
    default:
        return false;
    }
}

// For these operators the parentheses hold a language instead of a quantifier, as in fts(english).
bool full_text(Op op) {
    return op == Op::Fts || op == Op::Plfts || op == Op::Phfts || op == Op::Wfts;
}

// The match is exact and case-sensitive: "EQ" or an empty name gives nullopt.
std::optional<Op> find_op(std::string_view name) {
    for (auto& o : kOps)
        if (o.name == name) return o.op;
    return std::nullopt;
}

// The messages built in this namespace carry their own double quotes as part of the text. Empty
// details mean there is nothing to add.
ParseError error(std::string message, std::string details = {}) {
    return ParseError{std::move(message), std::move(details)};
}

// A small cursor over the text being parsed.
struct Cursor {
    // A view, so the text must outlive the cursor. The index may equal the size but must not pass
    // it, because substr throws beyond the end.
    std::string_view s;
    size_t i = 0;
    bool done() const { return i >= s.size(); }
    // NUL stands for the end, which lets callers compare with punctuation without a bounds check.
    // It cannot be confused with input from parse_query, which refuses NUL characters first.
    char peek() const { return done() ? '\0' : s[i]; }
    bool eat(char c) {
        if (peek() != c) return false;
        ++i;
        return true;
    }
    // Consumes the whole of t or nothing. It compares a prefix only, so a longer word starting
    // with t also matches and the caller has to check what follows.
    bool eat(std::string_view t) {
        if (s.substr(i, t.size()) != t) return false;
        i += t.size();
        return true;
    }
    void skip_spaces() {
        while (!done() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r'))
            ++i;
    }
};

// A double-quoted token with backslash escapes; the cursor sits on the opening quote.
std::optional<std::string> quoted(Cursor& c) {
    // Returns nullopt when the closing quote is missing, but an empty string for "", so the two
    // cases stay distinct for callers.
    if (!c.eat('"')) return std::nullopt;
    std::string out;
    while (!c.done()) {
        char ch = c.s[c.i++];
        // The character after a backslash is taken as it is: \" gives a quote and \n gives the
        // letter n, not a line break.
        if (ch == '\\' && !c.done()) {
            out.push_back(c.s[c.i++]);
        } else if (ch == '"') {
            return out;
        } else {
            out.push_back(ch);
        }
    }
    return std::nullopt;
}

// An identifier: quoted, or a run of characters that are not grammar punctuation.
std::optional<std::string> identifier(Cursor& c, std::string_view stop) {
    // Leading whitespace is skipped and trailing spaces are trimmed below, while inner ones stay:
    // " first name ," yields "first name".
    c.skip_spaces();
    // Inside quotes the stop characters lose their meaning, so "a,b" is one name.
    if (c.peek() == '"') return quoted(c);
    size_t start = c.i;
    while (!c.done() && stop.find(c.peek()) == std::string_view::npos) {
        // A "->" starts a JSON path and ends the name, but a lone '-' belongs to it: a-b->c gives
        // the name a-b.
        if (c.peek() == '-' && c.i + 1 < c.s.size() && c.s[c.i + 1] == '>') break;
        ++c.i;
    }
    std::string out(c.s.substr(start, c.i - start));
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    if (out.empty()) return std::nullopt;
    return out;
}

// A JSON path step of digits (and an optional minus) is an array index.
bool array_index(std::string_view digits) {
    // "-1" passes as an index; "-" alone does not, because nothing is left after the sign.
    if (!digits.empty() && digits.front() == '-') digits.remove_prefix(1);
    // At most nine digits, so the largest index, 999999999, fits a 32-bit integer. A longer run of
    // digits stays a text key.
    return !digits.empty() && digits.size() < 10 &&
           digits.find_first_not_of("0123456789") == std::string_view::npos;
}

// "->key->>key->0" after a column name; a key ends at a `stop` character, "->" or "::".
std::optional<JsonPath> json_path(Cursor& c, std::string_view stop) {
    // An empty path is a valid answer and means that no "->" follows. nullopt is kept for a path
    // that starts and then breaks off.
    JsonPath out;
    while (c.s.substr(c.i, 2) == "->") {
        JsonStep step;
        // The longer arrow has to be tried first, since "->" is a prefix of "->>".
        step.text = c.eat("->>");
        if (!step.text) c.eat("->");
        if (c.peek() == '"') {
            auto q = quoted(c);
            if (!q) return std::nullopt;
            // A quoted key leaves index false, so ->"0" asks for the member named 0 while ->0 asks
            // for the first array element.
            step.key = *q;
        } else {
            size_t start = c.i;
            while (!c.done() && stop.find(c.peek()) == std::string_view::npos && c.s.substr(c.i, 2) != "->" &&
                   c.s.substr(c.i, 2) != "::")
                ++c.i;
            step.key = std::string(c.s.substr(start, c.i - start));
            // In a select the key may still carry an aggregate suffix, such as "0.sum", and is
            // then not seen as an index. aggregate() repeats this test once the suffix is cut.
            step.index = array_index(step.key);
        }
        // Catches a path with nothing after an arrow, such as a-> or a->->b.
        if (step.key.empty()) return std::nullopt;
        out.push_back(std::move(step));
    }
    return out;
}

// Accepts lower-case letters, digits and underscores, not starting with a digit, up to
// PostgreSQL's usual identifier length of 63. "int4" passes; "Int4", "4int" and "double precision"
// do not.
bool valid_cast(std::string_view t) {
    if (t.empty() || t.size() > 63) return false;
    for (char ch : t)
        if (!(std::islower(static_cast<unsigned char>(ch)) || std::isdigit(static_cast<unsigned char>(ch)) ||
              ch == '_'))
            return false;
    return !std::isdigit(static_cast<unsigned char>(t[0]));
}

// Declared early because select_item and select_list call each other for nested embeds.
Parsed<SelectList> select_list(Cursor& c, int depth);

// PostgREST's message for a select it cannot read; `details` says where.
ParseError select_error(const Cursor& c, std::string details) {
    return error("\"failed to parse select parameter (" + std::string(c.s) + ")\"", std::move(details));
}

// "name.fn" when fn is an aggregate and "()" follows: the aggregate goes to `item`, `text` keeps the name.
bool split_aggregate(const Cursor& c, std::string& text, SelectItem& item) {
    // The last dot is the one that counts, so a.b.sum splits into a.b and sum.
    auto dot = text.rfind('.');
    // The "()" is only looked at, not consumed; aggregate() steps over it later. On a false return
    // neither text nor item has changed.
    if (dot == std::string::npos || c.s.substr(c.i, 2) != "()") return false;
    std::string fn = text.substr(dot + 1);
    if (fn != "count" && fn != "sum" && fn != "avg" && fn != "max" && fn != "min") return false;
    item.aggregate = fn;
    text.resize(dot);
    return true;
}

// `count()`, `column.sum()`, `column::int.sum()` (the input cast), then an optional `::type` of the
// result; the cursor sits after the column and its JSON path. Told apart from an empty embed `x()`.
std::optional<ParseError> aggregate(Cursor& c, SelectItem& item) {
    // A reference, so cutting the function name off it edits the item in place. With price.sum()
    // that is the name, with data->a.sum() the last key of the path.
    std::string& last = item.json.empty() ? item.name : item.json.back().key;
    // Tested first because count() has no dot to split at and would otherwise look like an empty
    // embed of a relation called count.
    bool bare_count = item.name == "count" && item.json.empty() && c.s.substr(c.i, 2) == "()";
    if (bare_count) {
        item.aggregate = "count";
        item.name.clear();
    } else if (!split_aggregate(c, last, item) && c.s.substr(c.i, 2) == "::") {
        // Remembered because "::" is ambiguous here: in a::int.sum() it is the aggregate's input
        // cast, in a::text a plain cast that select_item reads itself after the rewind.
        size_t at = c.i;
        c.i += 2;
        auto t = identifier(c, ",():!*");
        if (!t || !split_aggregate(c, *t, item)) {
            c.i = at; // a plain cast, read with the column
        } else if (!valid_cast(*t)) {
            return select_error(c, "bad cast type");
        } else {
            item.cast = *t;
        }
    } else if (item.aggregate.empty() && c.peek() == '.') {
        // After a quoted name the dot is not part of it: "a.b".sum()
        size_t at = c.i++;
        auto fn = identifier(c, ",():!*");
        // The dot is put back in front so that split_aggregate finds one to cut at. On success
        // text ends up empty and only item.aggregate matters.
        std::string text = "." + fn.value_or("");
        if (!fn || !split_aggregate(c, text, item)) c.i = at;
    }
    if (item.aggregate.empty()) {
        // A dotted name before "()" can only be a function that split_aggregate did not know, as
        // in x.median(). Without a dot, x() goes on to be read as an embed.
        if (c.s.substr(c.i, 2) == "()" && last.find('.') != std::string::npos)
            return select_error(c, "unknown aggregate function in '" + last + "()'");
        return std::nullopt;
    }
    // Cutting can leave nothing behind: data->.sum() has the key ".sum", which becomes empty. Only
    // bare count() may lack a column, and its name was cleared above.
    if (last.empty() && !bare_count)
        return select_error(c, "expected a column before '." + item.aggregate + "()'");
    // For data->0.sum() the key was "0.sum" when json_path tested it; now that it is "0" the step
    // becomes an array index.
    if (!item.json.empty()) item.json.back().index = array_index(last);
    // Steps over the "()" that the checks above have seen but not consumed.
    c.i += 2;
    item.kind = SelectItem::Kind::Aggregate;
    // This cast belongs to the result: price::int.avg()::text has cast int and aggregate_cast
    // text.
    if (c.eat("::")) {
        auto t = identifier(c, ",():!*");
        if (!t || !valid_cast(*t)) return select_error(c, "bad cast type");
        item.aggregate_cast = *t;
    }
    return std::nullopt;
}

// Reads the parts of one item in a fixed order: star, spread, alias and name, JSON path,
// aggregate, then hints with children or a plain cast. It stops right after the item and leaves it
// to select_list and its caller to judge the next character.
Parsed<SelectItem> select_item(Cursor& c, int depth) {
    c.skip_spaces();
    SelectItem item;
    if (c.eat('*')) {
        item.kind = SelectItem::Kind::Star;
        return item;
    }
    // `...rel(cols)`: a relation with no alias follows. No name starts with a dot (`....x`, `..x`).
    item.spread = c.eat("...");
    if (c.peek() == '.') return select_error(c, "a name cannot start with '.'");
    // The dot is not a stop character here, so price.sum arrives as one name for split_aggregate
    // to take apart.
    auto first = identifier(c, ",():!*");
    if (!first) return select_error(c, "expected a column name at position " + std::to_string(c.i));
    if (item.spread && c.peek() == ':' && c.s.substr(c.i, 2) != "::")
        return select_error(c, "a spread relation takes no alias");
    // "alias:name", but not "name::cast"
    if (c.peek() == ':' && c.s.substr(c.i, 2) != "::") {
        // One colon makes the first word an alias, two make a cast: total:price::text gives alias
        // total, name price and cast text.
        c.eat(':');
        item.alias = *first;
        auto name = c.peek() == '.' ? std::nullopt : identifier(c, ",():!*");
        if (!name) return select_error(c, "expected a name after the alias '" + item.alias + "'");
        item.name = *name;
    } else {
        item.name = *first;
    }
    // Has to run before aggregate(), because with a path the function name hangs on the last key
    // and not on the column.
    auto path = json_path(c, ",():!*");
    if (!path) return select_error(c, "expected a key after '->'");
    item.json = std::move(*path);
    // A spread is a relation, so the aggregate check is skipped for it and ...rel() stays an embed
    // without columns.
    if (!item.spread) {
        if (auto e = aggregate(c, item)) return *e;
        if (item.kind == SelectItem::Kind::Aggregate) return item;
    }
    if (!item.json.empty() && (c.peek() == '(' || c.peek() == '!'))
        return select_error(c, "a JSON path cannot be embedded");
    // Hint and join words may come in either order, as in orders!fk!inner(id). Of several inner or
    // left the last one wins, while a second hint of another name is an error.
    while (c.eat('!')) {
        auto h = identifier(c, ",():!*");
        if (!h) return select_error(c, "expected a hint after '!'");
        if (*h == "inner")
            item.inner = true;
        else if (*h == "left")
            item.inner = false;
        else if (item.hint.empty())
            item.hint = *h;
        else
            return select_error(c, "more than one hint for '" + item.name + "'");
        // Marks the item as an embed before its parenthesis is seen, so that rel!inner without
        // "(...)" is refused below instead of passing as a column.
        item.kind = SelectItem::Kind::Embed;
    }
    if (c.eat('(')) {
        // Tested before the children are read, so even an empty embed is refused at this depth.
        if (depth >= kMaxDepth) return select_error(c, "embedding nested too deep");
        item.kind = SelectItem::Kind::Embed;
        c.skip_spaces();
        // rel() is legal and leaves children empty.
        if (!c.eat(')')) {
            auto children = select_list(c, depth + 1);
            if (auto* e = std::get_if<ParseError>(&children)) return *e;
            item.children = std::move(std::get<SelectList>(children));
            c.skip_spaces();
            if (!c.eat(')')) return select_error(c, "missing ')' after the columns of '" + item.name + "'");
        }
    } else if (item.kind == SelectItem::Kind::Embed || item.spread) {
        return select_error(c, "expected '(' after '" + item.name + "'");
    } else if (c.eat("::")) {
        // Reached only by plain columns, with or without a path: data->>a::int gets the cast int
        // here.
        auto t = identifier(c, ",():!*");
        if (!t || !valid_cast(*t)) return select_error(c, "bad cast type");
        item.cast = *t;
    }
    return item;
}

// Ends at the first character after an item that is not a comma; an embed then wants ')' and
// parse_select wants the end. An empty text or a trailing comma is an error, since select_item
// needs a name or a star.
Parsed<SelectList> select_list(Cursor& c, int depth) {
    SelectList out;
    do {
        auto item = select_item(c, depth);
        if (auto* e = std::get_if<ParseError>(&item)) return *e;
        out.push_back(std::move(std::get<SelectItem>(item)));
        c.skip_spaces();
    } while (c.eat(','));
    return out;
}

// "(a,b,\"c,d\")" -> items; the cursor sits on '('.
std::optional<std::vector<std::string>> in_list(Cursor& c) {
    if (!c.eat('(')) return std::nullopt;
    std::vector<std::string> out;
    // Separates the empty list from a list holding one empty string. Further on commas count: (,)
    // gives two empty items.
    if (c.eat(')')) return out;
    while (true) {
        std::string item;
        if (c.peek() == '"') {
            auto q = quoted(c);
            if (!q) return std::nullopt;
            item = *q;
        } else {
            // Nothing is trimmed from an unquoted item, so (a, b) gives "a" and " b".
            while (!c.done() && c.peek() != ',' && c.peek() != ')')
                item.push_back(c.s[c.i++]);
        }
        out.push_back(std::move(item));
        // After an item only ')' or ',' may follow, so text behind a closing quote and a missing
        // ')' both end in nullopt.
        if (c.eat(')')) return out;
        if (!c.eat(',')) return std::nullopt;
    }
}

// "[not.]op.value" for a column. `in_tree`: the value ends at an unquoted ',' or ')' of the tree.
Parsed<Filter> filter_at(std::string column, Cursor& c, bool in_tree) {
    Filter f;
    f.column = std::move(column);
    // Kept so that an error quotes this filter from its operator on, not the whole logic tree
    // around it.
    size_t start = c.i;
    auto fail = [&] {
        return error("\"failed to parse filter (" + std::string(c.s.substr(start)) + ")\"",
                     "unknown or malformed operator");
    };
    auto word = [&]() {
        size_t b = c.i;
        while (!c.done() && c.peek() != '.' && c.peek() != ',' && c.peek() != ')' && c.peek() != '(')
            ++c.i;
        return std::string(c.s.substr(b, c.i - b));
    };
    std::string w = word();
    // Accepted once only: in not.not.eq.1 the second "not" goes to find_op and fails.
    if (w == "not" && c.peek() == '.') {
        f.negated = true;
        c.eat('.');
        w = word();
    }
    auto op = find_op(w);
    if (!op) return fail();
    f.op = *op;
    // The word in parentheses means a quantifier or a language depending on the operator:
    // eq(any).{1,2} sets Any, fts(english).cat sets the language. A combination that fits neither
    // is an error.
    if (c.eat('(')) {
        std::string mod = word();
        if (!c.eat(')')) return fail();
        if (quantifiable(f.op) && (mod == "any" || mod == "all"))
            f.quantifier = mod == "any" ? Quantifier::Any : Quantifier::All;
        else if (full_text(f.op) && !mod.empty() && mod.size() <= 63 &&
                 mod.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") ==
                     std::string::npos)
            f.language = mod;
        else
            return fail();
    }
    if (!c.eat('.')) return fail();
    // Handled before the in_tree split because the list brings its own parentheses and so ends the
    // same way in both places.
    if (f.op == Op::In) {
        auto list = in_list(c);
        if (!list)
            return error("\"failed to parse filter (" + std::string(c.s.substr(start)) + ")\"",
                         "in. expects a list in parentheses");
        f.list = std::move(*list);
        return f;
    }
    // Quotes are stripped only inside a tree, where they protect commas and parentheses. At the
    // top level they stay part of the value.
    if (in_tree && c.peek() == '"') {
        auto q = quoted(c);
        if (!q) return fail();
        f.value = *q;
    } else if (in_tree) {
        // Counts open braces so that commas in an array literal do not end the value: in
        // tags.cs.{a,b},id.eq.1 the value is {a,b}. A surplus '}' takes the count below zero,
        // which still lets the value end.
        int braces = 0;
        while (!c.done()) {
            char ch = c.peek();
            if (ch == '{') ++braces;
            if (ch == '}') --braces;
            if (braces <= 0 && (ch == ',' || ch == ')')) break;
            f.value.push_back(ch);
            ++c.i;
        }
    } else {
        f.value = std::string(c.s.substr(c.i));
        c.i = c.s.size();
    }
    // Compared without regard to case and stored in lower case, so is.NULL leaves the value
    // "null".
    if (f.op == Op::Is) {
        std::string v;
        for (char ch : f.value)
            v.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
        if (v != "null" && v != "not_null" && v != "true" && v != "false" && v != "unknown")
            return error("\"failed to parse filter (" + std::string(c.s.substr(start)) + ")\"",
                         "is. accepts null, not_null, true, false or unknown");
        f.value = v;
    }
    return f;
}

Parsed<LogicTree> tree_at(bool is_and, bool negated, Cursor& c, int depth) {
    // Holds one level of and/or; nested groups are added to items by recursion, with the cursor on
    // their opening parenthesis.
    LogicTree t{is_and, negated, {}};
    if (depth > kMaxDepth)
        return error("\"failed to parse logic tree (" + std::string(c.s) + ")\"",
                     "logic tree nested too deep");
    if (!c.eat('('))
        return error("\"failed to parse logic tree (" + std::string(c.s) + ")\"", "expected '('");
    while (true) {
        // Taken on trial: it negates only a group that follows, and is given back below if a
        // filter comes instead.
        bool neg = c.eat("not.");
        if (c.eat("and(") || c.eat("or(")) {
            // After "and(" or "or(" the cursor is past the parenthesis, so the character two back
            // is the last letter of the word: 'd' for and, 'r' for or.
            bool sub_and = c.s[c.i - 2] == 'd';
            --c.i; // back onto '('
            auto sub = tree_at(sub_and, neg, c, depth + 1);
            if (auto* e = std::get_if<ParseError>(&sub)) return *e;
            t.items.emplace_back(std::move(std::get<LogicTree>(sub)));
        } else {
            // Returns the four characters of "not.", so not.eq.1 is read as a filter on a column
            // named not. A filter is negated behind its column, as in a.not.eq.1.
            if (neg) c.i -= 4;
            auto col = identifier(c, ".,()");
            // Stays empty when there was no column, so the one test below covers both failures.
            auto path = col ? json_path(c, ".,()") : std::nullopt;
            if (!path || !c.eat('.'))
                return error("\"failed to parse logic tree (" + std::string(c.s) + ")\"",
                             "expected column.operator.value");
            auto f = filter_at(*col, c, true);
            if (auto* e = std::get_if<ParseError>(&f)) return *e;
            // filter_at knows only the column name, so the path read before it is attached here.
            std::get<Filter>(f).json = std::move(*path);
            t.items.emplace_back(std::move(std::get<Filter>(f)));
        }
        if (c.eat(')')) break;
        if (!c.eat(','))
            return error("\"failed to parse logic tree (" + std::string(c.s) + ")\"", "expected ',' or ')'");
    }
    return t;
}

Parsed<long> non_negative(std::string_view text, const char* what) {
    // Eighteen digits at most, so the sum below stays under the limit of a 64-bit long. An empty
    // text is refused, and the loop refuses signs and spaces.
    if (text.empty() || text.size() > 18)
        return error(std::string("\"failed to parse ") + what + " parameter (" + std::string(text) + ")\"");
    long n = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9')
            return error(std::string("\"failed to parse ") + what + " parameter (" + std::string(text) +
                         ")\"");
        n = n * 10 + (ch - '0');
    }
    return n;
}

// Gives at least one element, even for an empty key, which parse_query relies on when it takes
// back(). "items.parts.id" becomes items, parts and id.
EmbedPath split_path(std::string_view key) {
    EmbedPath out;
    size_t start = 0;
    while (true) {
        auto dot = key.find('.', start);
        out.emplace_back(
            key.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return out;
}

} // namespace

// The view points at a string literal in the table, so it stays valid for the life of the program.
std::string_view op_name(Op op) {
    for (auto& o : kOps)
        if (o.op == op) return o.name;
    return "?";
}

Parsed<SelectList> parse_select(std::string_view text) {
    Cursor c{text};
    auto list = select_list(c, 0);
    if (std::holds_alternative<ParseError>(list)) return list;
    c.skip_spaces();
    // Refuses what the list left over: for "a)b" the error names ')' at position 1, counted from
    // zero.
    if (!c.done())
        return error("\"failed to parse select parameter (" + std::string(text) + ")\"",
                     "unexpected '" + std::string(1, c.peek()) + "' at position " + std::to_string(c.i));
    return list;
}

Parsed<Filter> parse_filter(std::string column, std::string_view value) {
    Cursor c{value};
    // With in_tree false the value runs to the end of the text, commas and parentheses included.
    // The filter's JSON path is left for the caller to set.
    return filter_at(std::move(column), c, false);
}

// The value includes the outer parentheses, as in (a.eq.1,b.eq.2), while and/or and the negation
// come from the key.
Parsed<LogicTree> parse_logic(bool is_and, bool negated, std::string_view value) {
    Cursor c{value};
    auto t = tree_at(is_and, negated, c, 0);
    if (std::holds_alternative<LogicTree>(t) && !c.done())
        return error("\"failed to parse logic tree (" + std::string(value) + ")\"",
                     "unexpected text after ')'");
    return t;
}

Parsed<std::vector<OrderTerm>> parse_order(std::string_view text) {
    std::vector<OrderTerm> out;
    Cursor c{text};
    do {
        OrderTerm t;
        auto bad = [&] {
            return error("\"failed to parse order (" + std::string(text) + ")\"",
                         "expected column[.asc|.desc][.nullsfirst|.nullslast]");
        };
        auto col = identifier(c, ".,()");
        if (!col) return bad();
        // A parenthesis turns the word just read into the relation. Modifiers stand outside it:
        // client(name).desc.
        if (c.eat('(')) {
            // relation(column): a column of a to-one embed
            t.relation = *col;
            col = identifier(c, ".,()");
            if (!col) return bad();
            auto path = json_path(c, ".,()");
            if (!path || !c.eat(')')) return bad();
            t.json = std::move(*path);
        } else {
            auto path = json_path(c, ".,()");
            if (!path) return bad();
            t.json = std::move(*path);
        }
        t.column = *col;
        // Modifiers may come in any order and a repeated kind overrides the earlier one. With
        // neither nullsfirst nor nullslast, nulls_first stays unset.
        while (c.eat('.')) {
            if (c.eat("asc"))
                t.desc = false;
            else if (c.eat("desc"))
                t.desc = true;
            else if (c.eat("nullsfirst"))
                t.nulls_first = true;
            else if (c.eat("nullslast"))
                t.nulls_first = false;
            else
                return error("\"failed to parse order (" + std::string(text) + ")\"",
                             "unknown order modifier");
        }
        out.push_back(std::move(t));
    } while (c.eat(','));
    // Also catches words that merely begin with a modifier: a.ascx matches asc and leaves the x
    // behind.
    if (!c.done()) return error("\"failed to parse order (" + std::string(text) + ")\"", "unexpected text");
    return out;
}

Parsed<std::vector<std::string>> parse_columns(std::string_view text) {
    std::vector<std::string> out;
    Cursor c{text};
    do {
        // Only a comma or "->" ends an unquoted name here. Since no JSON path is read afterwards,
        // a->b is refused at the end.
        auto col = identifier(c, ",");
        if (!col) return error("\"failed to parse columns parameter (" + std::string(text) + ")\"");
        out.push_back(std::move(*col));
        c.skip_spaces();
    } while (c.eat(','));
    if (!c.done()) return error("\"failed to parse columns parameter (" + std::string(text) + ")\"");
    return out;
}

Parsed<Query> parse_query(const std::vector<std::pair<std::string, std::string>>& params) {
    Query q;
    SelectItem star;
    star.kind = SelectItem::Kind::Star;
    star.name = "*";
    // Stands until a select parameter replaces it; select_given tells the two cases apart.
    q.select = {star};
    for (auto& [key, value] : params) {
        // PostgreSQL text holds no NUL, and libpq would cut the value there.
        if (key.find('\0') != std::string::npos || value.find('\0') != std::string::npos)
            return error("\"failed to parse query string\"", "NUL characters are not allowed");
        // The three keys handled up front match only without an embed path; items.select would be
        // read as a filter on a column named select. If one of them repeats, the last value wins.
        if (key == "select") {
            auto s = parse_select(value);
            if (auto* e = std::get_if<ParseError>(&s)) return *e;
            q.select = std::move(std::get<SelectList>(s));
            q.select_given = true;
            continue;
        }
        if (key == "columns") {
            auto cols = parse_columns(value);
            if (auto* e = std::get_if<ParseError>(&cols)) return *e;
            q.columns = std::move(std::get<std::vector<std::string>>(cols));
            continue;
        }
        if (key == "on_conflict") {
            auto cols = parse_columns(value);
            if (auto* e = std::get_if<ParseError>(&cols)) return *e;
            q.on_conflict = std::move(std::get<std::vector<std::string>>(cols));
            continue;
        }
        EmbedPath path = split_path(key);
        // Copied before pop_back destroys it. What remains in path is the embed the parameter
        // applies to, empty for the top level.
        std::string last = path.back();
        path.pop_back();
        bool negated = false;
        // For items.not.or the path is items, not: the second part becomes the negation and only
        // items remains.
        if ((last == "or" || last == "and") && !path.empty() && path.back() == "not") {
            negated = true;
            path.pop_back();
        }
        if (last == "or" || last == "and") {
            auto t = parse_logic(last == "and", negated, value);
            if (auto* e = std::get_if<ParseError>(&t)) return *e;
            q.logic.emplace_back(path, std::move(std::get<LogicTree>(t)));
        } else if (last == "order") {
            auto o = parse_order(value);
            if (auto* e = std::get_if<ParseError>(&o)) return *e;
            q.order.emplace_back(path, std::move(std::get<std::vector<OrderTerm>>(o)));
        } else if (last == "limit" || last == "offset") {
            auto n = non_negative(value, last.c_str());
            if (auto* e = std::get_if<ParseError>(&n)) return *e;
            (last == "limit" ? q.limit : q.offset).emplace_back(path, std::get<long>(n));
        } else {
            // The key's last part is a column with an optional JSON path, as in data->>a=eq.1. The
            // empty stop set keeps punctuation such as commas in the name.
            Cursor k{last};
            auto col = identifier(k, "");
            auto json = col ? json_path(k, "") : std::nullopt;
            // Text left after the path is refused, so data->a::int fails because of its cast.
            if (!json || !k.done())
                return error("\"failed to parse filter (" + last + ")\"", "expected a column name");
            auto f = parse_filter(*col, value);
            if (auto* e = std::get_if<ParseError>(&f)) return *e;
            std::get<Filter>(f).json = std::move(*json);
            q.filters.emplace_back(path, std::move(std::get<Filter>(f)));
        }
    }
    return q;
}

} // namespace kelvora::rest
