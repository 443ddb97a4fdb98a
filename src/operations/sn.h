#pragma once
#include <QString>

// A code numbering rule: Prefix, a running number left-padded with "0" to
// Digits characters, Suffix. Stored in an option list as
// Prefix CR LF Digits CR LF Suffix.
class TSN {
public:
    static constexpr int MaxDigits = 100;

    QString Prefix;
    int Digits = 0;
    QString Suffix;

    // Without any CR LF the whole text is the suffix and the other parts
    // stay. Digits outside 0..MaxDigits are clamped; a digit count that is
    // not a number is an AgencyError.
    void Parse(const QString& rule);
    QString RuleText() const;
    // Prefix, one "%" per digit, Suffix. Wildcards inside prefix and suffix
    // are escaped: compare with "like :P escape '\'".
    QString LikePattern(const QString& rule);
    // The number after the given digits, padded to Digits; fails with
    // "编号越界,请升级位数." when it does not fit.
    QString NextNumber(const QString& text) const;
    // The code after lastCode under the rule (the first code when lastCode
    // is empty). A code longer than maxLength (0: no limit) fails as an
    // outgrown number does: its column would cut it, and the cut code would
    // come back as the last code and give the same code again.
    QString NextCode(const QString& rule, const QString& lastCode, int maxLength = 0);
};

// The option lists that hold the numbering rules.
namespace CodeRules {
inline constexpr int House = 11;
inline constexpr int RentHouse = 12;
inline constexpr int Client = 13;
inline constexpr int RentClient = 14;
}  // namespace CodeRules
