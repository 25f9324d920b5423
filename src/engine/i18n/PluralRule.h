#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace engine::i18n {

// Which plural form a count takes, as a catalog's "Plural-Forms" header says: the C expression of n that
// gettext uses (`n != 1`, or Russian's three forms), evaluated for unsigned counts.
class PluralRule {
public:
    // English's rule: one form for 1, another for every other count.
    PluralRule();
    // Parses the `plural=` expression of a Plural-Forms header ("nplurals=3; plural=(n%10==1 ? 0 : 1);").
    // Throws std::invalid_argument naming what is wrong.
    static PluralRule parse(std::string_view header);
    ~PluralRule();
    PluralRule(PluralRule&&) noexcept;
    PluralRule& operator=(PluralRule&&) noexcept;

    int forms() const { return formCount; }
    // The form for `n`, 0 to forms() - 1.
    int formFor(unsigned long n) const;

    struct Node;

private:
    explicit PluralRule(std::nullptr_t);
    std::unique_ptr<Node> root;
    int formCount = 2;
};

} // namespace engine::i18n
