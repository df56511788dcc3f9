#pragma once
// The rules of the role-attribute editor that need no widget: the basic
// information derived from the form's texts, how its number fields read what
// is typed, how an extra attribute shows as texts, and the age limit.
#include "virtual_humans/models/profile_sections.h"

#include "records/json_fwd.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace mofan {

// name and full_name: `name` as typed; age: `age` as a whole number (0 when
// empty or not one); birthday: "<currentYear - age>-01-01", empty when `age`
// is empty; gender as given; every other member empty.
ProfileBasicInfo basicInfoFromForm(const QString& name, const QString& age, const QString& gender, int currentYear);

// A whole number field's text: its value, none for anything else (empty,
// decimal, letters).
std::optional<std::int64_t> wholeNumberFromText(const QString& text);
// A decimal field's text: its value, none when it reads as no number.
std::optional<double> numberFromText(const QString& text);
// A decimal as its field shows it, always with a fraction ("0.0", "175.0").
QString decimalText(double value);
// A whole number as its field shows it: nothing for 0.
QString wholeNumberText(std::int64_t value);

// The texts an extra attribute shows: none for null, each element's text
// form for a list, "name: value" per member for an object, else the value's
// text form alone.
QStringList attributeValueTexts(const Json& value);

// The age field keeps digits only, and an age above 100 loses its last
// character: the text to show instead, none when `text` may stay.
std::optional<QString> limitedAgeText(const QString& text);

} // namespace mofan
