// Size rules over a source tree: no file past a number of lines, no function past a number of
// lines (headers too, members defined in their class among them), no class with more than a
// number of methods or of fields. What still breaks a rule is listed in a file of exceptions; a
// listed entry that no longer breaks its rule (or is gone) fails the check too, so the list only
// shrinks.
//
//   size_rules --root <folder> --prefix <shown folder> --exceptions <file>
//              [--file-lines 800] [--function-lines 150] [--members 25]
//
// The scan is lexical: comments, string and character literals and preprocessor lines are
// dropped, then braces are matched. A brace after a declaration with a parameter list is a
// function's body (lambdas and local classes are part of the function around them); a brace after
// class, struct or union is a class; other braces (tables, initializers, enums) are data. In a
// class, a member declaration with a parameter list is a method (a deleted one is not); any other
// is a field, once per declarator, unless it is static or constexpr. A tree whose braces do not
// match fails the check, naming the file.
//
// Exceptions, one a line ('#' starts a comment):
//   <file>                         the file may be longer
//   <file> <function>()            the function (qualified as it is defined) may be longer
//   <file> <class> methods|fields  the class may have more of them

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Keywords count as identifiers too, so const, noexcept and override pass for names in the tests
// that look at the token before a bracket. A literal, even one with letters in it, does not.
struct Token {
    std::string text;
    int line = 0;
    bool identifier = false;
};

// Defaults that the command line may override. Each limit is inclusive: a breach needs a larger
// number, so 150 lines pass and 151 do not. The members limit is applied to methods and to fields
// separately.
struct Limits {
    int fileLines = 800;
    int functionLines = 150;
    int members = 25;
};

bool identStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool identChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The tokens of one file, without comments, literals (a literal becomes the token "0") and
// preprocessor lines.
std::vector<Token> tokens(const std::string& s) {
    std::vector<Token> out;
    int line = 1;
    // True until something other than white space is met on a line. Only there does '#' open a
    // directive.
    bool lineStart = true;
    size_t i = 0;
    const size_t n = s.size();
    auto push = [&](std::string text, int at, bool ident) { out.push_back({std::move(text), at, ident}); };
    while (i < n) {
        const char c = s[i];
        if (c == '\n') {
            ++line;
            lineStart = true;
            ++i;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            ++i;
            continue;
        }
        if (c == '#' && lineStart) {
            // A directive runs to the end of its line, continued by a backslash.
            while (i < n && s[i] != '\n') {
                // A continued line is still counted, or every later token would carry too small a
                // line number.
                if (s[i] == '\\' && i + 1 < n && s[i + 1] == '\n') {
                    ++line;
                    i += 2;
                    continue;
                }
                // A block comment opened inside a directive may run over several lines. It is
                // consumed whole here, since its later lines would otherwise be read as code.
                if (s[i] == '/' && i + 1 < n && s[i + 1] == '*') {
                    i += 2;
                    while (i + 1 < n && !(s[i] == '*' && s[i + 1] == '/')) {
                        if (s[i] == '\n') ++line;
                        ++i;
                    }
                    i = std::min(n, i + 2);
                    continue;
                }
                ++i;
            }
            continue;
        }
        lineStart = false;
        if (c == '/' && i + 1 < n && s[i + 1] == '/') {
            while (i < n && s[i] != '\n') ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            i += 2;
            while (i + 1 < n && !(s[i] == '*' && s[i + 1] == '/')) {
                if (s[i] == '\n') ++line;
                ++i;
            }
            // The clamp covers a comment that is never closed: the loop stops at the last
            // character, and i must not pass n.
            i = std::min(n, i + 2);
            continue;
        }
        if (identStart(c)) {
            size_t j = i;
            while (j < n && identChar(s[j])) ++j;
            std::string word = s.substr(i, j - i);
            // A raw string: R"delimiter( ... )delimiter", with any encoding prefix.
            if (j < n && s[j] == '"' && !word.empty() && word.back() == 'R' &&
                (word == "R" || word == "uR" || word == "UR" || word == "LR" || word == "u8R")) {
                // Escapes and quotes mean nothing inside a raw string, so it is cut out by its
                // closing sequence alone. For R"x(a"b)x" the delimiter is x, close becomes )x" and
                // the inner quote is passed over. With no closing sequence, the rest of the text
                // is the literal.
                size_t open = s.find('(', j + 1);
                if (open == std::string::npos) return out;
                const std::string close = ")" + s.substr(j + 1, open - j - 1) + "\"";
                size_t end = s.find(close, open + 1);
                if (end == std::string::npos) end = n;
                // The token keeps the line where the literal opens, while line moves on by the
                // newlines inside it.
                const int at = line;
                line += static_cast<int>(std::count(s.begin() + static_cast<long>(i), s.begin() + static_cast<long>(std::min(n, end)), '\n'));
                i = std::min(n, end + close.size());
                push("0", at, false);
                continue;
            }
            // The prefix gives no token of its own, so u"abc" becomes a single "0", just like
            // "abc".
            if (j < n && (s[j] == '"' || s[j] == '\'') && (word == "u" || word == "U" || word == "L" || word == "u8")) {
                i = j;  // the literal itself is read next
                continue;
            }
            // With the symbol joined to the word, operator< cannot be taken for the start of
            // template arguments, and in operator()(int a) the first pair of parentheses belongs
            // to the name and the second is the parameter list. For operator new or operator bool
            // no symbol is found, and the words stay separate tokens that nameBefore joins again.
            if (word == "operator") {
                // An operator's symbol is part of its name: operator==, operator(), operator[].
                size_t k = j;
                while (k < n && (s[k] == ' ' || s[k] == '\t')) ++k;
                std::string symbol;
                if (k + 1 < n && ((s[k] == '(' && s[k + 1] == ')') || (s[k] == '[' && s[k + 1] == ']'))) {
                    symbol = s.substr(k, 2);
                    k += 2;
                } else {
                    while (k < n && std::string_view("+-*/%^&|~!=<>,").find(s[k]) != std::string_view::npos) symbol += s[k++];
                }
                if (!symbol.empty()) {
                    word += symbol;
                    j = k;
                }
            }
            push(std::move(word), line, true);
            i = j;
            continue;
        }
        if (std::isdigit(static_cast<unsigned char>(c)) || (c == '.' && i + 1 < n && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
            size_t j = i + 1;
            while (j < n) {
                const char d = s[j];
                // A quote between digits, as in 1'000, belongs to the number. Read on its own it
                // would open a character literal and swallow the code after it.
                if (identChar(d) || d == '.' || (d == '\'' && j + 1 < n && identChar(s[j + 1]))) {
                    // A sign belongs to the number only right after an exponent letter, so 1e-5 is
                    // one token while 1-5 is three.
                    ++j;
                } else if ((d == '+' || d == '-') && (s[j - 1] == 'e' || s[j - 1] == 'E' || s[j - 1] == 'p' || s[j - 1] == 'P')) {
                    ++j;
                } else {
                    break;
                }
            }
            push("0", line, false);
            i = j;
            continue;
        }
        if (c == '"' || c == '\'') {
            const int at = line;
            size_t j = i + 1;
            while (j < n && s[j] != c && s[j] != '\n') {
                // The character after a backslash is stepped over, so an escaped quote does not
                // end the literal. An escaped newline continues it and still counts as a line.
                if (s[j] == '\\' && j + 1 < n) {
                    if (s[j + 1] == '\n') ++line;
                    ++j;
                }
                ++j;
            }
            i = std::min(n, j + 1);
            push("0", at, false);
            continue;
        }
        // Kept whole so that a lone ":" can only be a label, a base list, a constructor's
        // initializer list, a bit-field or the like, which scope and className rely on.
        if (c == ':' && i + 1 < n && s[i + 1] == ':') {
            push("::", line, false);
            i += 2;
            continue;
        }
        // Kept whole so that its ">" never counts as the end of template arguments.
        if (c == '-' && i + 1 < n && s[i + 1] == '>') {
            push("->", line, false);
            i += 2;
            continue;
        }
        // All other punctuation goes out one character at a time. So ">>" arrives as two ">"
        // tokens and closes two template lists, as the angle counters expect.
        push(std::string(1, c), line, false);
        ++i;
    }
    return out;
}

// Both lines are inclusive. The first is that of the declaration after its template list and
// attributes, the last that of the closing brace.
struct Function {
    std::string name;
    int first = 0;
    int last = 0;
};

// The name carries the classes around it, as in Outer::Inner, but no namespace.
struct Class {
    std::string name;
    int line = 0;
    int methods = 0;
    int fields = 0;
};

// A non-empty error means that reading stopped early, so the two lists may be incomplete; main
// then ignores them.
struct FileScan {
    std::vector<Function> functions;
    std::vector<Class> classes;
    std::string error;
};

// Words that may stand before ":" as an access label, alone or combined as in "public slots:".
const std::set<std::string>& accessWords() {
    static const std::set<std::string> words{"public", "protected", "private", "signals", "slots", "Q_SIGNALS", "Q_SLOTS"};
    return words;
}

// Turns one file's tokens into its functions and classes. scope walks a range of tokens, gathers
// each declaration's head and decides at ";" or "{" what it was; the other methods answer
// questions about a head. A head is a list of indices into the tokens, not a copy of them.
class Scanner {
public:
    explicit Scanner(std::vector<Token> t) : t_(std::move(t)) {}

    // Meant for one call per object: the result is moved out, and scope rewrites some tokens on
    // the way.
    FileScan scan() {
        scope(0, t_.size(), "", nullptr);
        return std::move(result_);
    }

private:
    // The index just past the bracket that closes the one at i ("(", "[" or "{").
    size_t skipBalanced(size_t i, size_t end) {
        int depth = 0;
        for (size_t j = i; j < end; ++j) {
            const std::string& x = t_[j].text;
            if (x == "(" || x == "[" || x == "{") ++depth;
            if (x == ")" || x == "]" || x == "}") {
                --depth;
                if (depth == 0) return j + 1;
                if (depth < 0) break;
            }
        }
        fail(t_[i].line, "a bracket that is never closed");
        return end;
    }

    // Only the first failure is kept, as later ones may just follow from it. A set error also ends
    // the loop in scope at every level of nesting.
    void fail(int line, const std::string& what) {
        if (result_.error.empty()) result_.error = "line " + std::to_string(line) + ": " + what;
    }

    // The head's tokens past a leading template parameter list and attributes.
    size_t headStart(const std::vector<size_t>& head) const {
        size_t k = 0;
        while (k < head.size()) {
            const std::string& x = t_[head[k]].text;
            if (x == "template" && k + 1 < head.size() && t_[head[k + 1]].text == "<") {
                int depth = 0;
                ++k;
                for (; k < head.size(); ++k) {
                    const std::string& y = t_[head[k]].text;
                    if (y == "<") ++depth;
                    if (y == ">" && --depth == 0) break;
                }
                ++k;
            } else if (x == "[" && k + 1 < head.size() && t_[head[k + 1]].text == "[") {
                while (k < head.size() && !(t_[head[k]].text == "]" && k + 1 < head.size() && t_[head[k + 1]].text == "]")) ++k;
                k += 2;
            } else {
                break;
            }
        }
        return k;
    }

    // Where the head's parameter list opens (an index into head), or -1: the first "(" outside
    // template arguments and before any initializer, after a name.
    long parameterList(const std::vector<size_t>& head, size_t from) const {
        static const std::set<std::string> notNames{"decltype", "alignas", "sizeof", "noexcept", "__attribute__", "alignof"};
        int angle = 0;
        int depth = 0;
        for (size_t k = from; k < head.size(); ++k) {
            const std::string& x = t_[head[k]].text;
            if (x == ")" || x == "]") {
                --depth;
                continue;
            }
            if (depth > 0) {
                if (x == "(" || x == "[") ++depth;
                continue;
            }
            // Past an initializer, a "(" is a call or a grouping. "{}" is the mark scope leaves
            // for a braced body it has skipped.
            if (x == "=" || x == "{}") return -1;
            // Only after a name or ">" can "<" open template arguments. The leading template list
            // is already behind from.
            if (x == "<" && k > from && (t_[head[k - 1]].identifier || t_[head[k - 1]].text == ">")) {
                ++angle;
            } else if (x == ">" && angle > 0) {
                --angle;
            } else if (x == "(" && angle == 0 && k > from) {
                const Token& before = t_[head[k - 1]];
                const bool named = (before.identifier && notNames.count(before.text) == 0) || before.text == ">";
                if (named) {
                    // void (*callback)(int) is a field.
                    if (k + 1 < head.size() && (t_[head[k + 1]].text == "*" || t_[head[k + 1]].text == "&")) return -1;
                    return static_cast<long>(k);
                }
            }
            if (x == "(" || x == "[") ++depth;
        }
        return -1;
    }

    // The qualified name before the parameter list at head[p].
    std::string nameBefore(const std::vector<size_t>& head, size_t p) const {
        long k = static_cast<long>(p) - 1;
        std::vector<std::string> parts;
        auto word = [&](long at) -> std::string {
            // operator tokens run back to the word operator.
            for (long b = at; b >= 0 && at - b < 4; --b) {
                if (t_[head[static_cast<size_t>(b)]].text == "operator") {
                    std::string name = "operator";
                    for (long m = b + 1; m <= at; ++m) {
                        if (t_[head[static_cast<size_t>(m)]].identifier) name += " ";
                        name += t_[head[static_cast<size_t>(m)]].text;
                    }
                    // Also moves the outer walk to just before what was read, so a class qualifier
                    // in front of the operator is still found.
                    k = b - 1;
                    return name;
                }
            }
            k = at - 1;
            return t_[head[static_cast<size_t>(at)]].text;
        };
        parts.push_back(word(k));
        while (k >= 0) {
            if (t_[head[static_cast<size_t>(k)]].text == "~") {
                parts.back() = "~" + parts.back();
                --k;
                continue;
            }
            if (t_[head[static_cast<size_t>(k)]].text != "::") break;
            --k;
            if (k >= 0 && t_[head[static_cast<size_t>(k)]].text == ">") {
                int depth = 0;
                for (; k >= 0; --k) {
                    const std::string& y = t_[head[static_cast<size_t>(k)]].text;
                    if (y == ">") ++depth;
                    if (y == "<" && --depth == 0) break;
                }
                --k;
            }
            if (k < 0 || !t_[head[static_cast<size_t>(k)]].identifier) break;
            parts.push_back(t_[head[static_cast<size_t>(k)]].text);
            --k;
        }
        std::string name;
        for (auto it = parts.rbegin(); it != parts.rend(); ++it) name += (name.empty() ? "" : "::") + *it;
        return name;
    }

    // Keeps the last identifier outside template arguments and before ":". So class MACRO Foo
    // final : public Bar gives Foo, and a specialization Foo<int> gives Foo too.
    std::string className(const std::vector<size_t>& head, size_t from) const {
        std::string name;
        int angle = 0;
        for (size_t k = from + 1; k < head.size(); ++k) {
            const Token& x = t_[head[k]];
            if (x.text == "<") ++angle;
            if (x.text == ">" && angle > 0) --angle;
            if (angle > 0) continue;
            if (x.text == ":") break;
            if (x.identifier && x.text != "final" && x.text != "alignas") name = x.text;
        }
        return name.empty() ? "(unnamed)" : name;
    }

    // Counts one finished declaration of a class. It is called at ";" and after a method's body;
    // an empty head, as from a stray ";", counts nothing.
    void member(const std::vector<size_t>& head, Class& cls) {
        const size_t from = headStart(head);
        if (from >= head.size()) return;
        // Nested types are left out here and counted as classes of their own. A member declared
        // together with its type, as in struct { int a; } b;, starts with struct and so is not
        // counted either.
        static const std::set<std::string> notMembers{"using", "typedef", "friend", "static_assert", "enum", "class", "struct", "union", "namespace"};
        if (notMembers.count(t_[head[from]].text) != 0) return;
        // Tested before static and constexpr, so a static function is a method although a static
        // variable is no field.
        if (parameterList(head, from) >= 0) {
            const size_t last = head.size();
            if (last >= 2 && t_[head[last - 2]].text == "=" && t_[head[last - 1]].text == "delete") return;
            ++cls.methods;
            return;
        }
        bool constant = false;
        // One declarator plus one for each comma outside brackets and template arguments. int a,
        // b{1, 2}; gives 2, as the braces are already a single "{}" token; std::map<int, int> m;
        // gives 1, as its comma is at angle 1.
        int declarators = 1;
        int angle = 0;
        int depth = 0;
        for (size_t k = from; k < head.size(); ++k) {
            const Token& x = t_[head[k]];
            if (x.text == "static" || x.text == "constexpr") constant = true;
            if (x.text == "(" || x.text == "[") ++depth;
            else if (x.text == ")" || x.text == "]") --depth;
            else if (depth > 0) continue;
            else if (x.text == "<" && k > from && (t_[head[k - 1]].identifier || t_[head[k - 1]].text == ">")) ++angle;
            else if (x.text == ">" && angle > 0) --angle;
            else if (x.text == "=") angle = 0;
            else if (x.text == "," && angle == 0) ++declarators;
        }
        if (!constant) cls.fields += declarators;
    }

    // Reads declarations from begin to end (a namespace's or a class's body, or the file).
    void scope(size_t begin, size_t end, const std::string& prefix, Class* cls) {
        std::vector<size_t> head;  // the current declaration's tokens; a skipped body is "{}"
        bool initList = false;     // a constructor's initializer list has begun
        size_t i = begin;
        while (i < end && result_.error.empty()) {
            const Token& tok = t_[i];
            const std::string& x = tok.text;
            // Left in the head, such a macro would become part of the next declaration. The
            // excluded words do belong to one: they mark a method or form an access label.
            if (head.empty() && x.rfind("Q_", 0) == 0 && x != "Q_INVOKABLE" && x != "Q_SIGNALS" && x != "Q_SLOTS" && x != "Q_SIGNAL" && x != "Q_SLOT") {
                // Qt's declaration macros stand alone, some without a semicolon.
                i = (i + 1 < end && t_[i + 1].text == "(") ? skipBalanced(i + 1, end) : i + 1;
                continue;
            }
            if (x == ";") {
                if (cls != nullptr) member(head, *cls);
                head.clear();
                initList = false;
                ++i;
                continue;
            }
            // Bodies are skipped or read by a nested call that ends before their brace, so one met
            // here has no partner.
            if (x == "}") {
                fail(tok.line, "a closing brace with none open");
                return;
            }
            if (x == ":" && !head.empty() && std::all_of(head.begin(), head.end(), [&](size_t h) { return accessWords().count(t_[h].text) != 0; })) {
                head.clear();
                ++i;
                continue;
            }
            // Only a ":" after a parameter list opens an initializer list; one in a bit-field or a
            // base list has none before it.
            if (x == ":" && !initList && parameterList(head, headStart(head)) >= 0) initList = true;
            if (x == "(" || x == "[") {
                // Brackets are taken whole, so braces inside them, as in the default argument
                // f(std::vector<int> v = {1}), are never mistaken for a body.
                const size_t after = skipBalanced(i, end);
                for (size_t k = i; k < after; ++k) head.push_back(k);  // the list stays in the head
                i = after;
                continue;
            }
            if (x != "{") {
                head.push_back(i);
                ++i;
                continue;
            }
            const size_t close = skipBalanced(i, end);
            if (!result_.error.empty()) return;
            const size_t from = headStart(head);
            const std::string first = from < head.size() ? t_[head[from]].text : "";
            // Tells a member's initializer from the constructor's body. In Foo() : a{1}, b{2} { }
            // the first two braces follow a name and are data; the third follows "{}" and is the
            // body. Without initList, the brace after f() const would look like data as well.
            const bool afterName = !head.empty() && (t_[head.back()].identifier || t_[head.back()].text == ">");
            // A linkage block has only two tokens in its head, extern and the literal. A single
            // function declared extern "C" has more and goes on to the function case.
            if (first == "namespace" || (first == "extern" && head.size() - from <= 2)) {
                std::string inner = prefix;
                // The prefix is passed on unchanged, so namespaces do not show up in names or in
                // the keys of exceptions.
                scope(i + 1, close - 1, inner, nullptr);
                head.clear();
            } else if ((first == "class" || first == "struct" || first == "union") && parameterList(head, from) < 0) {
                Class nested;
                nested.name = prefix + className(head, from);
                nested.line = t_[head[from]].line;
                // The place is taken before the body is read, so an outer class comes before its
                // nested ones. It is held by index because nested classes may make the vector
                // reallocate; the counting goes on in a local copy for the same reason.
                const size_t at = result_.classes.size();
                result_.classes.push_back(nested);
                Class inner = nested;
                scope(i + 1, close - 1, nested.name + "::", &inner);
                result_.classes[at] = inner;
                head.push_back(i);  // "} name;" still to come
                // The matching "}" stays in the tokens, so brackets must not be counted across
                // this spot again. That holds because the enclosing body was measured before it
                // was entered, and i jumps to close.
                t_[i].text = "{}";
            } else if (first != "enum" && !(initList && afterName) && parameterList(head, from) >= 0) {
                const long p = parameterList(head, from);
                Function f;
                // A method defined in its class gets the name from the prefix and one defined
                // outside from its own qualifier. Both come out as Foo::bar, so moving a body does
                // not change its key.
                f.name = prefix + nameBefore(head, static_cast<size_t>(p));
                f.first = t_[head[from]].line;
                f.last = t_[close - 1].line;
                result_.functions.push_back(f);
                // A body ends a declaration without ";", so the method has to be counted here.
                if (cls != nullptr) member(head, *cls);
                head.clear();
                initList = false;
            } else {
                // Data: an enum's, a table's or a member's initializer.
                head.push_back(i);
                t_[i].text = "{}";
            }
            i = close;
        }
    }

    std::vector<Token> t_;
    FileScan result_;
};

// The key is the exact text that a line in the exceptions must have; the other field is the
// message shown.
struct Breach {
    std::string key;
    std::string what;
};

// Binary mode leaves line ends as they are; only '\n' is counted, and the tokenizer skips '\r' as
// white space.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Exit code 2 means that the check could not run, as opposed to 1 for broken rules.
int usage() {
    std::cerr << "usage: size_rules --root <folder> --prefix <shown folder> --exceptions <file> "
                 "[--file-lines N] [--function-lines N] [--members N]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string root, prefix, exceptionsPath;
    Limits limits;
    for (int a = 1; a + 1 < argc; a += 2) {
        const std::string key = argv[a];
        const std::string value = argv[a + 1];
        if (key == "--root") root = value;
        else if (key == "--prefix") prefix = value;
        else if (key == "--exceptions") exceptionsPath = value;
        else if (key == "--file-lines") limits.fileLines = std::atoi(value.c_str());
        else if (key == "--function-lines") limits.functionLines = std::atoi(value.c_str());
        else if (key == "--members") limits.members = std::atoi(value.c_str());
        else return usage();
    }
    // Options come in pairs after the program's name, so argc must be odd; an even one means an
    // option without its value.
    if (argc % 2 == 0 || root.empty() || exceptionsPath.empty() || !fs::is_directory(root)) return usage();
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';

    std::ifstream listed(exceptionsPath);
    if (!listed) {
        std::cerr << "size rules: cannot read the exceptions " << exceptionsPath << "\n";
        return 2;
    }
    std::map<std::string, int> exceptions;  // entry -> its line in the list
    std::string entry;
    for (int number = 1; std::getline(listed, entry); ++number) {
        // Without a '#', find gives npos and the whole line is kept. A blank line is erased
        // entirely by the next statement, as npos then serves as the length.
        entry = entry.substr(0, entry.find('#'));
        entry.erase(0, entry.find_first_not_of(" \t\r"));
        entry.erase(entry.find_last_not_of(" \t\r") + 1);
        // emplace keeps the first of two equal entries, and with it the first line number.
        if (!entry.empty()) exceptions.emplace(entry, number);
    }

    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const std::string ext = e.path().extension().string();
        if (e.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(e.path());
    }
    // The order of a directory walk is unspecified; sorting makes the report the same on each run.
    std::sort(files.begin(), files.end());

    std::vector<Breach> breaches;
    std::vector<std::string> problems;
    for (const fs::path& path : files) {
        // The path takes forward slashes on every platform, so the keys match the list anywhere.
        // With prefix src/ and root /x, the file /x/a/b.h is shown as src/a/b.h.
        const std::string shown = prefix + fs::relative(path, root).generic_string();
        const std::string text = readFile(path);
        // A last line without a newline still counts: "a\nb" and "a\nb\n" both have 2 lines, and
        // an empty file has 0.
        const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + (text.empty() || text.back() == '\n' ? 0 : 1);
        if (lines > limits.fileLines)
            breaches.push_back({shown, shown + " has " + std::to_string(lines) + " lines (at most " + std::to_string(limits.fileLines) + ")"});
        FileScan scan = Scanner(tokens(text)).scan();
        if (!scan.error.empty()) {
            // The length of the file was already judged above, as it needs no matched braces.
            problems.push_back(shown + " cannot be read for its sizes: " + scan.error);
            continue;
        }
        for (const Function& f : scan.functions) {
            const int length = f.last - f.first + 1;
            if (length > limits.functionLines)
                breaches.push_back({shown + " " + f.name + "()", shown + ":" + std::to_string(f.first) + " " + f.name + "() has " +
                                                                   std::to_string(length) + " lines (at most " + std::to_string(limits.functionLines) + ")"});
        }
        for (const Class& c : scan.classes) {
            const std::string where = shown + ":" + std::to_string(c.line) + " class " + c.name;
            if (c.methods > limits.members)
                breaches.push_back({shown + " " + c.name + " methods", where + " has " + std::to_string(c.methods) + " methods (at most " + std::to_string(limits.members) + ")"});
            if (c.fields > limits.members)
                breaches.push_back({shown + " " + c.name + " fields", where + " has " + std::to_string(c.fields) + " fields (at most " + std::to_string(limits.members) + ")"});
        }
    }

    // Entries that still excuse something. Overloads share one key, so a single entry covers them
    // all and stays needed while at least one is too long.
    std::set<std::string> needed;
    for (const Breach& b : breaches) {
        if (exceptions.count(b.key) != 0) needed.insert(b.key);
        else problems.push_back(b.what + "; split it (listed as \"" + b.key + "\" it would pass)");
    }
    // What is left over matched no breach, whether its code shrank, was renamed or was removed.
    // This is why lowering a size can fail the check until the entry is deleted.
    for (const auto& [key, number] : exceptions)
        if (needed.count(key) == 0)
            problems.push_back("\"" + key + "\" (line " + std::to_string(number) + " of the exceptions) keeps its size rule now: take it off the list");

    if (problems.empty()) {
        std::cout << "size rules: " << files.size() << " files, " << exceptions.size() << " listed exceptions\n";
        return 0;
    }
    std::cout << "Size rules (tests/tools/size_rules.cpp):\n";
    for (const std::string& p : problems) std::cout << "  " << p << "\n";
    return 1;
}
