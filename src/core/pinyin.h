#pragma once
#include <QString>

// Pinyin initials of stored names, so that clerks can find "锦华花园" by
// typing "jhhy" without switching input methods.
namespace Pinyin {
// Width of the initials columns.
inline constexpr int kWidth = 255;

// Bit n set: some reading of the character starts with 'a' + n. Latin letters
// stand for themselves; 0 for anything else.
quint32 Letters(char32_t c);

// The stored initials of a text: one letter per Han character and per Latin
// letter, everything else left out. A polyphonic character makes one spelling
// per reading, the preferred readings' first; spellings are separated by a
// space (a typed query holds letters only, so no match spans two) and added
// while they fit in kWidth.
QString Initials(const QString& text);

// True when the typed text (trimmed) is Latin letters only: then a search
// compares it with the initials as well. Lower-cased in *letters.
bool IsInitialsQuery(const QString& typed, QString* letters = nullptr);
}  // namespace Pinyin
