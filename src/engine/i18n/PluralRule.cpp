/*
 * Turns the plural expression of a catalog header into a tree of nodes and evaluates that tree for
 * a count. parse() cuts the number of forms and the expression out of the header, then has a
 * Parser build the tree whose root the rule keeps. The Parser descends from conditional() through
 * the binary levels to unary(), which goes back to conditional() for a parenthesis; they share one
 * read position and one nesting depth. formFor() walks the finished tree and bounds what comes
 * out. Text that breaks the grammar ends in std::invalid_argument, so parse() returns no
 * half-built rule.
 */
#include "engine/i18n/PluralRule.h"

#include <array>
#include <cctype>
#include <stdexcept>
#include <string>

namespace engine::i18n {

struct PluralRule::Node {
    // "n", a number, a unary "!", a binary operator by its spelling, or "?" with three parts.
    std::string op;
    // Read only when `op` is empty, which is how a literal is told from the other nodes.
    unsigned long number = 0;
    std::array<std::unique_ptr<Node>, 3> parts;

    // Works in unsigned long throughout: comparisons give 0 or 1, and `n - 2` for n = 1 wraps to a
    // huge value instead of going negative.
    unsigned long value(unsigned long n) const {
        if (op == "n")
            return n;
        if (op.empty())
            return number;
        if (op == "!")
            return !parts[0]->value(n);
        if (op == "?")
            return parts[0]->value(n) ? parts[1]->value(n) : parts[2]->value(n);
        const unsigned long a = parts[0]->value(n);
        // Both sides of && and || are pure, so short-circuiting them changes nothing but speed.
        if (op == "&&")
            return a && parts[1]->value(n);
        if (op == "||")
            return a || parts[1]->value(n);
        const unsigned long b = parts[1]->value(n);
        if (op == "==")
            return a == b;
        if (op == "!=")
            return a != b;
        if (op == "<")
            return a < b;
        if (op == ">")
            return a > b;
        if (op == "<=")
            return a <= b;
        if (op == ">=")
            return a >= b;
        if (op == "+")
            return a + b;
        if (op == "-")
            return a - b;
        if (op == "*")
            return a * b;
        // A division by zero is the catalog's fault; the first form is as good an answer as any.
        if (op == "/")
            return b ? a / b : 0;
        // Only "%" gets this far, as the operators the parser builds are all tested above; 21 % 10
        // gives 1.
        return b ? a % b : 0;
    }
};

namespace {

using Node = PluralRule::Node;

// Recursive descent over C's precedence levels, lowest first.
class Parser {
public:
    explicit Parser(std::string_view text) : text(text) {}

    std::unique_ptr<Node> whole() {
        auto node = conditional();
        skipSpace();
        // The grammar can stop before the text does: "n 1" reads the n, then fails here on the 1.
        if (at < text.size() && text[at] != ';')
            fail("unexpected '" + std::string{text[at]} + "'");
        return node;
    }

private:
    // Binary operators by level, lowest first; a longer spelling before its prefix.
    static constexpr std::array<std::array<std::string_view, 4>, 6> levels{{
        {"||"},
        {"&&"},
        {"==", "!="},
        {"<=", ">=", "<", ">"},
        {"+", "-"},
        {"*", "/", "%"},
    }};

    // Both branches are read by conditional() again, which groups to the right as in C: "n==1 ? 0
    // : n==2 ? 1 : 2" becomes n==1 ? 0 : (n==2 ? 1 : 2).
    std::unique_ptr<Node> conditional() {
        // Real rules nest a few levels; a deeper one is a broken catalog, not a reason to run out of stack.
        if (++depth > maximumDepth)
            fail("nested too deeply");
        auto test = binary(0);
        if (!take("?")) {
            --depth;
            return test;
        }
        auto node = std::make_unique<Node>();
        node->op = "?";
        node->parts[0] = std::move(test);
        node->parts[1] = conditional();
        if (!take(":"))
            fail("a '?' without its ':'");
        node->parts[2] = conditional();
        --depth;
        return node;
    }

    // Operands come from the next level, so tighter operators end up deeper in the tree. The loop
    // makes each finished node the left side of the next one, which groups to the left: "n-2-1" is
    // (n-2)-1.
    std::unique_ptr<Node> binary(std::size_t level) {
        if (level == levels.size())
            return unary();
        auto left = binary(level + 1);
        for (;;) {
            std::string_view found;
            // Levels with fewer than four operators are padded with empty entries, which take()
            // would match without moving, so they are passed over.
            for (const std::string_view op : levels[level])
                if (!op.empty() && take(op)) {
                    found = op;
                    break;
                }
            if (found.empty())
                return left;
            auto node = std::make_unique<Node>();
            node->op = std::string{found};
            node->parts[0] = std::move(left);
            node->parts[1] = binary(level + 1);
            left = std::move(node);
        }
    }

    std::unique_ptr<Node> unary() {
        skipSpace();
        // A "!=" at this place has no left operand; it is not read as a negation and falls through
        // to the error below.
        if (peek("!") && !peek("!=")) {
            // A run of "!" recurses without passing through conditional(), so it has to count its
            // own depth.
            if (++depth > maximumDepth)
                fail("nested too deeply");
            ++at;
            auto node = std::make_unique<Node>();
            node->op = "!";
            node->parts[0] = unary();
            --depth;
            return node;
        }
        if (take("(")) {
            auto inner = conditional();
            if (!take(")"))
                fail("a '(' without its ')'");
            return inner;
        }
        auto node = std::make_unique<Node>();
        if (take("n")) {
            node->op = "n";
            return node;
        }
        if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at])))
            fail(at < text.size() ? "unexpected '" + std::string{text[at]} + "'"
                                  : "the expression ends early");
        // `op` stays empty here, marking the node as a number; "12" is built as 1, then 1 * 10 +
        // 2.
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])))
            node->number = node->number * 10 + static_cast<unsigned long>(text[at++] - '0');
        return node;
    }

    void skipSpace() {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
            ++at;
    }
    // Moves past white space even when the answer is no, which is harmless because blanks mean
    // nothing between tokens. `at` never passes the end, so substr() cannot throw.
    bool peek(std::string_view what) {
        skipSpace();
        return text.substr(at, what.size()) == what;
    }
    bool take(std::string_view what) {
        if (!peek(what))
            return false;
        at += what.size();
        return true;
    }
    [[noreturn]] void fail(const std::string& why) const {
        throw std::invalid_argument("plural expression \"" + std::string{text} + "\": " + why);
    }

    static constexpr int maximumDepth = 32;
    std::string_view text;
    std::size_t at = 0;
    int depth = 0;
};

std::string_view after(std::string_view header, std::string_view key) {
    const std::size_t found = header.find(key);
    return found == std::string_view::npos ? std::string_view{} : header.substr(found + key.size());
}

} // namespace

PluralRule::PluralRule() : PluralRule(parse("nplurals=2; plural=n != 1;")) {}

PluralRule PluralRule::parse(std::string_view header) {
    const std::string_view count = after(header, "nplurals=");
    // This search cannot hit "nplurals=", where an s stands between "plural" and the equals sign.
    const std::string_view expression = after(header, "plural=");
    if (count.empty() || expression.empty())
        throw std::invalid_argument("no nplurals= and plural= in \"" + std::string{header} + "\"");
    // Starts from the constructor that leaves the root empty; the default one calls parse() and
    // would recurse without end.
    PluralRule rule{nullptr};
    // atoi gives 0 where no number leads the text, so the range check turns that away too.
    rule.formCount = std::atoi(std::string{count.substr(0, count.find(';'))}.c_str());
    if (rule.formCount < 1 || rule.formCount > 6)
        throw std::invalid_argument("nplurals out of 1 to 6 in \"" + std::string{header} + "\"");
    rule.root = Parser{expression.substr(0, expression.find(';'))}.whole();
    return rule;
}

PluralRule::PluralRule(std::nullptr_t) {}
// The destructor and moves are defined here because unique_ptr needs the complete Node to delete
// it.
PluralRule::~PluralRule() = default;
PluralRule::PluralRule(PluralRule&&) noexcept = default;
PluralRule& PluralRule::operator=(PluralRule&&) noexcept = default;

// A result beyond the last form becomes form 0: with two forms, a tree that yields 2 gives 0. The
// rule must still own its tree, so it cannot be asked after being moved from.
int PluralRule::formFor(unsigned long n) const {
    const unsigned long form = root->value(n);
    return form < static_cast<unsigned long>(formCount) ? static_cast<int>(form) : 0;
}

} // namespace engine::i18n
