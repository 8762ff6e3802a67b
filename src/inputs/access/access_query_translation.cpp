// Translating a saved Access action query into SQL that SQLite runs the same way.
#include "inputs/access/access_query_translation.h"

#include "platform/database.h"
#include "platform/text.h"

#include <QDateTime>

#include <cctype>
#include <vector>

namespace forecast::inputs {

namespace {

// One lexical unit of the query: its kind, and for words, names, texts and dates the characters it
// stands for.
struct Token {
  enum class Kind { Word, Name, Number, Text, Date, Symbol, End };
  Kind kind = Kind::End;
  std::string text;  // a word as written; a name, text or date without its marks
};

// Scans the query once, left to right, dropping whitespace, and throws QueryRefused at the first
// unclosed bracket, quote or #date#, or at any character outside the listed symbols. A name runs
// to the first ']', so a name can never hold ']'; for example "[Unit Count]" becomes one Name
// token, Unit Count.
std::vector<Token> Tokenize(std::string_view sql) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < sql.size()) {
    const char c = sql[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '[') {
      const std::size_t end = sql.find(']', i);
      if (end == std::string_view::npos) throw QueryRefused("a [name] is not closed");
      tokens.push_back({Token::Kind::Name, std::string(sql.substr(i + 1, end - i - 1))});
      i = end + 1;
    } else if (c == '\'' || c == '"') {
      // Access takes both quotes for text; a doubled quote stands for itself.
      std::string text;
      // Reads up to the matching closing quote; a doubled quote adds one quote and scanning goes
      // on, so 'O''Brien' gives the text O'Brien.
      std::size_t j = i + 1;
      for (;; ++j) {
        if (j >= sql.size()) throw QueryRefused("a text in quotes is not closed");
        if (sql[j] == c) {
          if (j + 1 < sql.size() && sql[j + 1] == c) {
            text += c;
            ++j;
            continue;
          }
          break;
        }
        text += sql[j];
      }
      tokens.push_back({Token::Kind::Text, text});
      i = j + 1;
    } else if (c == '#') {
      // The characters between the two hashes are kept as written; DateLiteral parses them once
      // the parser meets the token.
      const std::size_t end = sql.find('#', i + 1);
      if (end == std::string_view::npos) throw QueryRefused("a #date# is not closed");
      tokens.push_back({Token::Kind::Date, std::string(sql.substr(i + 1, end - i - 1))});
      i = end + 1;
    } else if (std::isdigit(static_cast<unsigned char>(c)) ||
               (c == '.' && i + 1 < sql.size() && std::isdigit(static_cast<unsigned char>(sql[i + 1])))) {
      // Collects digits and dots, then an optional exponent with its sign; for example "2.5E-3"
      // and ".5" each become one Number token, copied verbatim into the output.
      std::size_t j = i;
      while (j < sql.size() && (std::isdigit(static_cast<unsigned char>(sql[j])) || sql[j] == '.')) ++j;
      if (j < sql.size() && (sql[j] == 'e' || sql[j] == 'E')) {
        ++j;
        if (j < sql.size() && (sql[j] == '+' || sql[j] == '-')) ++j;
        while (j < sql.size() && std::isdigit(static_cast<unsigned char>(sql[j]))) ++j;
      }
      tokens.push_back({Token::Kind::Number, std::string(sql.substr(i, j - i))});
      i = j;
    } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' || static_cast<unsigned char>(c) >= 0x80) {
      // Any byte of 0x80 or above counts as a letter, so a UTF-8 name stays one word instead of
      // being refused as a symbol.
      std::size_t j = i;
      while (j < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[j])) || sql[j] == '_' ||
                                static_cast<unsigned char>(sql[j]) >= 0x80)) {
        ++j;
      }
      tokens.push_back({Token::Kind::Word, std::string(sql.substr(i, j - i))});
      i = j;
    } else {
      // The two-character operators are tried first, so "<>" is one symbol rather than "<" then
      // ">"; a single "!" fails the check below and is refused.
      static const char* const kPairs[] = {"<>", "<=", ">="};
      std::string symbol(1, c);
      for (const char* pair : kPairs) {
        if (sql.substr(i, 2) == pair) symbol = pair;
      }
      if (std::string("=<>+-*/&(),.;").find(c) == std::string::npos) throw QueryRefused(std::string("the character ") + c + " has no counterpart");
      tokens.push_back({Token::Kind::Symbol, symbol});
      i += symbol.size();
    }
  }
  // The End sentinel is always last, so tokens_ is never empty and Peek and Next can clamp to it.
  tokens.push_back({Token::Kind::End, ""});
  return tokens;
}

// A #date# as the ISO text the converted tables hold: US order m/d/yyyy, or
// yyyy-mm-dd, each with an optional time.
std::string DateLiteral(const std::string& text) {
  // The formats are tried in order and the first valid parse wins; month comes first, so
  // #3/7/2020# becomes '2020-03-07 00:00:00'.
  const QString value = QString::fromStdString(platform::Trim(text));
  for (const char* format : {"M/d/yyyy", "M/d/yyyy H:mm:ss", "M/d/yyyy h:mm:ss AP", "M/d/yyyy H:mm", "yyyy-MM-dd",
                             "yyyy-MM-dd H:mm:ss", "yyyy-MM-dd HH:mm:ss"}) {
    const QDateTime parsed = QDateTime::fromString(value, format);
    if (parsed.isValid()) return "'" + parsed.toString("yyyy-MM-dd HH:mm:ss").toStdString() + "'";
  }
  throw QueryRefused("the date #" + text + "# is not in a form read the same everywhere");
}

// Doubles each single quote and wraps the text in single quotes, so O'Brien becomes 'O''Brien'
// whichever quote Access used.
std::string TextLiteral(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

// A recursive-descent parser over the tokens. position_ only moves forward, each method consumes
// its part and returns SQLite text, and every refusal is a thrown QueryRefused, so a caller never
// sees a partial translation.
class Translator {
 public:
  explicit Translator(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

  // Dispatches on the first word, whose own method runs after that word is consumed. An optional
  // ';' may close the statement; any other token after it is refused.
  std::string Statement() {
    std::string out;
    if (Accept("INSERT")) {
      out = Insert();
    } else if (Accept("UPDATE")) {
      out = Update();
    } else if (Accept("DELETE")) {
      out = Delete();
    } else {
      throw QueryRefused("only INSERT, UPDATE and DELETE queries are translated, not " + Describe(Peek()));
    }
    AcceptSymbol(";");
    if (Peek().kind != Token::Kind::End) throw QueryRefused("unexpected " + Describe(Peek()) + " after the statement");
    return out;
  }

 private:
  // Clamps to the last index, which holds End, so looking past the end never reads out of range.
  const Token& Peek(std::size_t ahead = 0) const { return tokens_[std::min(position_ + ahead, tokens_.size() - 1)]; }
  // position_ keeps growing past the end, but the clamp keeps returning End.
  const Token& Next() { return tokens_[std::min(position_++, tokens_.size() - 1)]; }
  // Only Word tokens match, case-insensitively, so a bracketed [Set] stays a name and never acts
  // as a keyword.
  bool IsWord(const Token& t, const char* word) const { return t.kind == Token::Kind::Word && platform::EqualsNoCase(t.text, word); }
  bool Accept(const char* word) {
    if (!IsWord(Peek(), word)) return false;
    ++position_;
    return true;
  }
  void Expect(const char* word) {
    if (!Accept(word)) throw QueryRefused(std::string("expected ") + word + " instead of " + Describe(Peek()));
  }
  bool AcceptSymbol(const char* symbol) {
    if (Peek().kind != Token::Kind::Symbol || Peek().text != symbol) return false;
    ++position_;
    return true;
  }
  void ExpectSymbol(const char* symbol) {
    if (!AcceptSymbol(symbol)) throw QueryRefused(std::string("expected ") + symbol + " instead of " + Describe(Peek()));
  }
  static std::string Describe(const Token& t) { return t.kind == Token::Kind::End ? "the end" : "\"" + t.text + "\""; }

  // A bare word in this list is refused where a name is expected; a bracketed name is never
  // checked against it.
  bool IsKeyword(const Token& t) const {
    static const char* const kWords[] = {"SELECT", "FROM", "WHERE", "SET", "INNER", "LEFT", "RIGHT", "JOIN", "ON",
                                         "AND", "OR", "NOT", "GROUP", "BY", "HAVING", "ORDER", "AS", "VALUES",
                                         "INTO", "IS", "NULL", "LIKE", "IN", "BETWEEN", "DISTINCT", "ASC", "DESC"};
    for (const char* word : kWords) {
      if (IsWord(t, word)) return true;
    }
    return false;
  }

  // Re-quotes the name with QuoteIdentifier, so names with spaces such as [Unit Count] survive the
  // translation.
  std::string Name() {
    const Token& t = Next();
    if (t.kind == Token::Kind::Name || (t.kind == Token::Kind::Word && !IsKeyword(t))) {
      return platform::Database::QuoteIdentifier(t.text);
    }
    throw QueryRefused("expected a name instead of " + Describe(t));
  }

  // A name, or table.name.
  std::string QualifiedName() {
    // Joins the parts with dots; "t.*" ends the name, so "*" is accepted only after a qualifier.
    std::string out = Name();
    while (AcceptSymbol(".")) {
      if (AcceptSymbol("*")) return out + ".*";
      out += "." + Name();
    }
    return out;
  }

  // INSERT is already consumed. The optional column list is copied name by name, then either a
  // VALUES row or a full SELECT must follow.
  std::string Insert() {
    Expect("INTO");
    std::string out = "INSERT INTO " + Name();
    if (AcceptSymbol("(")) {
      out += " (" + Name();
      while (AcceptSymbol(",")) out += ", " + Name();
      ExpectSymbol(")");
      out += ")";
    }
    if (Accept("VALUES")) {
      ExpectSymbol("(");
      out += " VALUES (" + Expression();
      while (AcceptSymbol(",")) out += ", " + Expression();
      ExpectSymbol(")");
      return out + ")";
    }
    Expect("SELECT");
    return out + " " + Select();
  }

  // The rest of a SELECT, after the word.
  std::string Select() {
    // The clauses are accepted only in this order; for example, a WHERE placed after GROUP BY is
    // left unread and later refused by Statement as unexpected.
    std::string out = "SELECT ";
    if (Accept("DISTINCT")) out += "DISTINCT ";
    if (Accept("TOP")) throw QueryRefused("SELECT TOP has no exact counterpart");
    out += SelectItem();
    while (AcceptSymbol(",")) out += ", " + SelectItem();
    Expect("FROM");
    out += " FROM " + From();
    if (Accept("WHERE")) out += " WHERE " + Expression();
    if (Accept("GROUP")) {
      Expect("BY");
      out += " GROUP BY " + Expression();
      while (AcceptSymbol(",")) out += ", " + Expression();
    }
    if (Accept("HAVING")) out += " HAVING " + Expression();
    if (Accept("ORDER")) {
      Expect("BY");
      out += " ORDER BY " + OrderItem();
      while (AcceptSymbol(",")) out += ", " + OrderItem();
    }
    return out;
  }

  std::string OrderItem() {
    std::string out = Expression();
    if (Accept("DESC")) out += " DESC";
    else if (Accept("ASC")) out += " ASC";
    return out;
  }

  // A bare "*" is recognised only as a whole item; "t.*" comes through Expression and
  // QualifiedName.
  std::string SelectItem() {
    if (AcceptSymbol("*")) return "*";
    std::string out = Expression();
    if (Accept("AS")) out += " AS " + Name();
    return out;
  }

  // Parentheses are dropped, so Access's (a INNER JOIN b ON c) INNER JOIN d becomes a INNER JOIN b
  // ON c INNER JOIN d. An alias is taken only with AS.
  std::string TableReference() {
    if (AcceptSymbol("(")) {
      std::string inner = From();
      ExpectSymbol(")");
      return inner;
    }
    std::string out = Name();
    if (Accept("AS")) out += " AS " + Name();
    return out;
  }

  // Tables and joins; Access wraps each join in parentheses, SQLite needs none.
  std::string From() {
    std::string out = TableReference();
    for (;;) {
      if (AcceptSymbol(",")) {
        out += ", " + TableReference();
      } else if (IsWord(Peek(), "INNER") || IsWord(Peek(), "LEFT")) {
        // LEFT is tried first; otherwise the peeked word was INNER, and OUTER is optional only
        // after LEFT.
        const bool left = Accept("LEFT");
        if (!left) Expect("INNER");
        if (left) Accept("OUTER");
        Expect("JOIN");
        out += std::string(left ? " LEFT JOIN " : " INNER JOIN ") + TableReference();
        Expect("ON");
        out += " ON " + Expression();
      } else if (IsWord(Peek(), "RIGHT")) {
        throw QueryRefused("RIGHT JOIN has no counterpart");
      } else {
        return out;
      }
    }
  }

  // UPDATE t SET ... WHERE, and UPDATE t INNER JOIN u ON c SET ... WHERE as
  // SQLite's UPDATE t SET ... FROM u WHERE c AND ....
  std::string Update() {
    std::string target;
    std::string alias;
    // Access writes UPDATE (t INNER JOIN u ON c) SET; each join below may be followed by a ')',
    // which is accepted and dropped.
    const bool wrapped = AcceptSymbol("(");
    // The raw text, before Name quotes it, is what SetTarget compares a column's qualifier
    // against.
    const std::string targetName = Peek().text;
    target = Name();
    if (Accept("AS")) {
      alias = Peek().text;
      target += " AS " + Name();
    }
    std::string from;
    std::string joinCondition;
    // Each joined table goes to the FROM list and its ON condition is parenthesised and ANDed. For
    // example, UPDATE a INNER JOIN b ON a.id = b.id SET a.x = b.y WHERE b.z > 0 becomes UPDATE a
    // SET x = b.y FROM b WHERE (a.id = b.id) AND (b.z > 0), with each name quoted.
    while (Accept("INNER")) {
      Expect("JOIN");
      from += (from.empty() ? "" : ", ") + TableReference();
      Expect("ON");
      joinCondition += (joinCondition.empty() ? "" : " AND ") + ("(" + Expression() + ")");
      if (wrapped) AcceptSymbol(")");
    }
    if (IsWord(Peek(), "LEFT") || IsWord(Peek(), "RIGHT")) throw QueryRefused("UPDATE with an outer join has no exact counterpart");
    Expect("SET");
    std::string sets;
    do {
      sets += (sets.empty() ? "" : ", ") + SetTarget(targetName, alias) + " = ";
      ExpectSymbol("=");
      sets += Expression();
    } while (AcceptSymbol(","));
    std::string where;
    if (Accept("WHERE")) where = Expression();
    std::string out = "UPDATE " + target + " SET " + sets;
    if (!from.empty()) out += " FROM " + from;
    if (!joinCondition.empty() || !where.empty()) {
      out += " WHERE ";
      // With only one of the two conditions present, it is used alone; the user's WHERE is
      // parenthesised, so an OR inside it cannot escape the join condition.
      out += joinCondition.empty() ? where : where.empty() ? joinCondition : joinCondition + " AND (" + where + ")";
    }
    return out;
  }

  // SQLite sets columns of the updated table only, named without a table.
  std::string SetTarget(const std::string& table, const std::string& alias) {
    // The first name is the column unless a dot follows. In that case it must match the updated
    // table or its alias, ignoring case, and only the second name is kept.
    std::string first = Peek().text;
    std::string column = Name();
    if (AcceptSymbol(".")) {
      if (!platform::EqualsNoCase(first, table) && !platform::EqualsNoCase(first, alias)) {
        throw QueryRefused("the query sets a column of " + first + ", not of the updated table " + table);
      }
      column = Name();
    }
    return column;
  }

  std::string Delete() {
    // Access allows DELETE t.*, DELETE * and DELETE followed directly by FROM; whatever comes
    // before FROM is parsed and then discarded.
    if (!IsWord(Peek(), "FROM")) {
      if (!AcceptSymbol("*")) {
        QualifiedName();
      }
    }
    Expect("FROM");
    std::string out = "DELETE FROM " + Name();
    if (IsWord(Peek(), "INNER") || AcceptSymbol(",")) throw QueryRefused("DELETE over a join has no exact counterpart");
    if (Accept("WHERE")) out += " WHERE " + Expression();
    return out;
  }

  // Expressions, by the precedence of Access: OR, AND, NOT, comparison, &, + -, * /, unary.
  std::string Expression() {
    // Expression, Negation and Unary are where recursion can go deep (parentheses, NOT NOT, - -),
    // so each one counts a level.
    const Nested nested(depth_);
    std::string out = Conjunction();
    while (Accept("OR")) out += " OR " + Conjunction();
    // These are refused here with a clear reason, rather than left for Statement to report as an
    // unexpected token.
    if (IsWord(Peek(), "XOR") || IsWord(Peek(), "EQV") || IsWord(Peek(), "IMP")) {
      throw QueryRefused("the operator " + Peek().text + " has no exact counterpart");
    }
    return out;
  }
  std::string Conjunction() {
    std::string out = Negation();
    while (Accept("AND")) out += " AND " + Negation();
    return out;
  }
  std::string Negation() {
    const Nested nested(depth_);
    if (Accept("NOT")) return "NOT " + Negation();
    return Comparison();
  }
  // At most one comparison is taken, so a = b = c stops after a = b and the rest is refused later.
  std::string Comparison() {
    std::string out = Concatenation();
    if (Peek().kind == Token::Kind::Symbol &&
        (Peek().text == "=" || Peek().text == "<>" || Peek().text == "<" || Peek().text == ">" || Peek().text == "<=" ||
         Peek().text == ">=")) {
      const std::string op = Next().text;
      return out + " " + op + " " + Concatenation();
    }
    if (Accept("IS")) {
      const bool negated = Accept("NOT");
      Expect("NULL");
      return out + (negated ? " IS NOT NULL" : " IS NULL");
    }
    // A NOT here belongs to BETWEEN or IN, as in x NOT IN (1, 2); anywhere else it is refused
    // below.
    const bool negated = Accept("NOT");
    if (Accept("BETWEEN")) {
      out += std::string(negated ? " NOT" : "") + " BETWEEN " + Concatenation();
      Expect("AND");
      return out + " AND " + Concatenation();
    }
    if (Accept("IN")) {
      ExpectSymbol("(");
      if (IsWord(Peek(), "SELECT")) throw QueryRefused("a subquery is not translated");
      out += std::string(negated ? " NOT" : "") + " IN (" + Expression();
      while (AcceptSymbol(",")) out += ", " + Expression();
      ExpectSymbol(")");
      return out + ")";
    }
    if (IsWord(Peek(), "LIKE")) throw QueryRefused("LIKE uses wildcards of its own in Access");
    if (negated) throw QueryRefused("NOT in an unexpected place");
    return out;
  }

  // a & b joins texts; Null counts as "" unless every part is Null.
  std::string Concatenation() {
    // For example, a & b becomes (CASE WHEN (a) IS NULL AND (b) IS NULL THEN NULL ELSE ifnull(a,
    // '') || ifnull(b, '') END); a single part passes through unchanged.
    std::vector<std::string> parts = {Sum()};
    while (AcceptSymbol("&")) parts.push_back(Sum());
    if (parts.size() == 1) return parts[0];
    std::string allNull;
    std::string joined;
    for (const std::string& part : parts) {
      allNull += (allNull.empty() ? "" : " AND ") + ("(" + part + ") IS NULL");
      joined += (joined.empty() ? "" : " || ") + ("ifnull(" + part + ", '')");
    }
    return "(CASE WHEN " + allNull + " THEN NULL ELSE " + joined + " END)";
  }
  // + joins two texts in Access and adds anything else; - only subtracts.
  std::string Sum() {
    // The type is tested when the query runs, because operand types cannot be known here.
    std::string out = Product();
    while (Peek().kind == Token::Kind::Symbol && (Peek().text == "+" || Peek().text == "-")) {
      const std::string op = Next().text;
      const std::string right = Product();
      // "-" stays plain subtraction. "+" writes its left side three times, so the length roughly
      // triples at each step: with 1+1+… the ninth + gives 767,599 characters, which is allowed,
      // and the tenth gives 2,302,873, which RequireBounded refuses.
      out = op == "-" ? out + " - " + right
                      : "(CASE WHEN typeof(" + out + ") = 'text' AND typeof(" + right + ") = 'text' THEN " + out + " || " +
                            right + " ELSE " + out + " + " + right + " END)";
      RequireBounded(out);
    }
    return out;
  }
  std::string Product() {
    std::string out = Unary();
    while (Peek().kind == Token::Kind::Symbol && (Peek().text == "*" || Peek().text == "/")) {
      const std::string op = Next().text;
      // Access divides as real numbers, SQLite as whole numbers when both are.
      out = op == "/" ? "CAST(" + out + " AS REAL) / " + Unary() : out + " * " + Unary();
    }
    // These are refused only once the * and / chain has ended.
    if (IsWord(Peek(), "MOD") || (Peek().kind == Token::Kind::Symbol && Peek().text == "\\")) {
      throw QueryRefused("the operator " + Peek().text + " rounds as Access does, not as SQLite");
    }
    return out;
  }
  // A leading "+" is dropped; a "-" is kept directly in front of its operand, so - - x becomes
  // --x.
  std::string Unary() {
    const Nested nested(depth_);
    if (AcceptSymbol("-")) return "-" + Unary();
    if (AcceptSymbol("+")) return Unary();
    return Primary();
  }

  // Empty parentheses give an empty list, which the argument-count checks in Primary then reject.
  std::vector<std::string> Arguments() {
    std::vector<std::string> arguments;
    ExpectSymbol("(");
    if (AcceptSymbol(")")) return arguments;
    arguments.push_back(Expression());
    while (AcceptSymbol(",")) arguments.push_back(Expression());
    ExpectSymbol(")");
    return arguments;
  }

  std::string Primary() {
    const Token& t = Peek();
    // Each kind other than Word returns or throws here; Word falls through to the constants,
    // functions and names below.
    switch (t.kind) {
      case Token::Kind::Number: return Next().text;
      case Token::Kind::Text: return TextLiteral(Next().text);
      case Token::Kind::Date: return DateLiteral(Next().text);
      case Token::Kind::Name: return QualifiedName();
      case Token::Kind::Symbol:
        if (AcceptSymbol("(")) {
          if (IsWord(Peek(), "SELECT")) throw QueryRefused("a subquery is not translated");
          std::string inner = Expression();
          ExpectSymbol(")");
          return "(" + inner + ")";
        }
        throw QueryRefused("unexpected " + Describe(t));
      case Token::Kind::End: throw QueryRefused("the statement ends too early");
      case Token::Kind::Word: break;
    }
    // Yes/No columns come over as 1 and 0, so True is 1 here (Access's -1).
    if (Accept("TRUE")) return "1";
    if (Accept("FALSE")) return "0";
    if (Accept("NULL")) return "NULL";
    // A word directly followed by "(" is read as a function call, by looking one token ahead.
    if (Peek(1).kind == Token::Kind::Symbol && Peek(1).text == "(") {
      const std::string function = Next().text;
      const std::vector<std::string> arguments = Arguments();
      const auto join = [&] {
        std::string out;
        for (const std::string& a : arguments) out += (out.empty() ? "" : ", ") + a;
        return out;
      };
      // For example, IIf(x > 0, 'a', 'b') becomes (CASE WHEN x > 0 THEN 'a' ELSE 'b' END).
      if (platform::EqualsNoCase(function, "IIf")) {
        if (arguments.size() != 3) throw QueryRefused("IIf takes three arguments");
        return "(CASE WHEN " + arguments[0] + " THEN " + arguments[1] + " ELSE " + arguments[2] + " END)";
      }
      if (platform::EqualsNoCase(function, "Nz")) {
        if (arguments.size() != 2) throw QueryRefused("Nz without a value for Null depends on where it is used");
        return "ifnull(" + arguments[0] + ", " + arguments[1] + ")";
      }
      // Only the one-argument form is translated, with the function name lowercased; any other
      // count falls through to the refusal.
      for (const char* aggregate : {"Sum", "Count", "Min", "Max", "Avg"}) {
        if (platform::EqualsNoCase(function, aggregate) && arguments.size() == 1) return platform::ToLower(aggregate) + "(" + join() + ")";
      }
      throw QueryRefused("the function " + function + " has no exact counterpart");
    }
    // A keyword in an operand position, such as a stray FROM, is refused; any other word is a
    // column or table.column.
    if (IsKeyword(t)) throw QueryRefused("unexpected " + Describe(t));
    return QualifiedName();
  }

  // A query is read from a file that may be hostile: nesting is bounded so
  // that it cannot exhaust the stack, and the text so that + (which writes
  // each side twice) cannot grow it beyond the memory.
  static constexpr int kMostNesting = 200;
  // 2^20, that is 1,048,576 characters.
  static constexpr std::size_t kMostCharacters = 1 << 20;
  // Counts one level of nesting for as long as it lives. The constructor undoes its own increment
  // before throwing, because a destructor never runs for an object whose constructor threw.
  struct Nested {
    explicit Nested(int& depth) : depth_(depth) {
      if (++depth_ > kMostNesting) {
        --depth_;
        throw QueryRefused("the query nests more than " + std::to_string(kMostNesting) + " levels deep");
      }
    }
    ~Nested() { --depth_; }
    Nested(const Nested&) = delete;
    Nested& operator=(const Nested&) = delete;
    int& depth_;
  };
  static void RequireBounded(const std::string& text) {
    if (text.size() > kMostCharacters) throw QueryRefused("the query's translation grows beyond a million characters");
  }

  // The tokens from Tokenize, always ending with End.
  std::vector<Token> tokens_;
  // Index of the next unread token; it may run past the end, which Peek and Next clamp.
  std::size_t position_ = 0;
  // The current nesting, shared by every Nested through a reference.
  int depth_ = 0;
};

}  // namespace

// The whole text is tokenized before parsing, so a lexical refusal comes before any grammatical
// one; each call builds its own Translator, so no state carries between queries.
std::string TranslateAccessQuery(std::string_view access) {
  Translator translator(Tokenize(access));
  return translator.Statement();
}

}  // namespace forecast::inputs
