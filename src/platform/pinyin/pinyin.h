#pragma once
// Chinese text to toneless pinyin: each Han character becomes its Mandarin
// reading in Latin letters without tone marks (ü written v), a few common
// words whose characters read otherwise in them (银行, 长度, 重新 ...) are read
// as a whole, and syllables are joined without separators. The readings are
// the first kMandarin reading of each character of the Basic Multilingual
// Plane in the Unicode Han database.
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

namespace mofan {

// The toneless reading of one character; empty when the table has none.
QLatin1StringView mandarinReading(char32_t character);

// Whether the character is a Han ideograph (by its Unicode script).
bool isHanCharacter(char32_t character);

// The text with every known word and every Han character with a reading
// replaced by its reading; every other character stays as it is, except a
// Han character without a reading, which becomes `unreadable`.
QString toPinyin(QStringView text, QStringView unreadable);

// The same with a Han character without a reading kept as it is.
QString toPinyin(QStringView text);

} // namespace mofan
