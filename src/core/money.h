#pragma once
#include <QString>
#include <QtGlobal>
#include <compare>

// Fixed-point money with four decimals: a 64-bit count of 1/10000.
// Conversions from double and text round half to even at the fourth
// decimal; anything that does not fit or is not a number is an AgencyError.
class Money {
public:
    static constexpr qint64 Scale = 10000;

    constexpr Money() = default;
    constexpr Money(int units) : m_raw(qint64(units) * Scale) {}  // NOLINT: whole yuan convert implicitly

    static constexpr Money FromRaw(qint64 raw)
    {
        Money m;
        m.m_raw = raw;
        return m;
    }
    static Money FromDouble(double value);
    // Strict: optional blanks around, optional sign, digits with an optional
    // decimal point, optional exponent. No separators.
    static Money FromString(const QString& text);
    static bool TryParse(const QString& text, Money* out);

    constexpr qint64 Raw() const { return m_raw; }
    double ToDouble() const { return double(m_raw) / double(Scale); }
    // Shortest plain text: "65.4", "0", "-0.0005".
    QString ToString() const;
    // FormatFloat-style patterns built from '#', '0', ',' and '.':
    // ",0.00", "#.0000", "#.00", "#". '0' is a required digit, '#' an optional
    // one; a ',' anywhere in the integer part groups thousands. The value is
    // rounded half away from zero to the pattern's decimals, as FormatFloat does.
    QString Format(const QString& pattern) const;

    Money operator-() const;
    Money operator+(Money other) const;
    Money operator-(Money other) const;
    Money operator*(Money other) const;  // rounded half to even
    Money operator/(Money other) const;  // rounded half to even; 0 divisor is an error
    // a × b / divisor rounded once, half to even: no rounding of a × b on the way.
    static Money MulDiv(Money a, Money b, qint64 divisor);
    Money& operator+=(Money other) { return *this = *this + other; }
    Money& operator-=(Money other) { return *this = *this - other; }
    Money& operator*=(Money other) { return *this = *this * other; }
    Money& operator/=(Money other) { return *this = *this / other; }

    friend constexpr bool operator==(Money a, Money b) { return a.m_raw == b.m_raw; }
    friend constexpr std::strong_ordering operator<=>(Money a, Money b) { return a.m_raw <=> b.m_raw; }

private:
    qint64 m_raw = 0;
};
