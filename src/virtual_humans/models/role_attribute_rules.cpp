/*
 * Holds the conversions between what is typed or shown in the role-attribute editor and the stored
 * values. Number parsing goes through optionals, so each caller decides what unreadable text
 * means: basicInfoFromForm takes 0, limitedAgeText leaves the digits uncut. The functions share no
 * state.
 */
#include "virtual_humans/models/role_attribute_rules.h"

#include "records/json.h"
#include "records/json_read.h"
#include "records/value.h"

#include <cmath>

namespace mofan {

ProfileBasicInfo basicInfoFromForm(const QString& name, const QString& age, const QString& gender, int currentYear)
{
    const std::int64_t years = wholeNumberFromText(age).value_or(0);
    // Built as JSON and read back, so members not set here get the same defaults as an absent key.
    Json info = Json::object();
    info["name"] = jsonText(name);
    info["full_name"] = jsonText(name);
    info["age"] = years;
    // Tests the text, not the number: with currentYear 2025, "30" gives "1995-01-01" and "0" gives
    // "2025-01-01", but "" gives no birthday.
    info["birthday"] = age.isEmpty() ? Json("") : jsonText(QString::number(currentYear - years) + "-01-01");
    info["gender"] = jsonText(gender);
    return profileSectionFromJson<ProfileBasicInfo>(info, "basic_info");
}

std::optional<std::int64_t> wholeNumberFromText(const QString& text)
{
    bool ok = false;
    // Text beyond the 64-bit range also clears ok and so yields none.
    const qlonglong value = text.toLongLong(&ok);
    return ok ? std::optional<std::int64_t>(value) : std::nullopt;
}

std::optional<double> numberFromText(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

QString decimalText(double value)
{
    QString out;
    appendReal(out, value);
    return out;
}

QString wholeNumberText(std::int64_t value)
{
    return value == 0 ? QString() : QString::number(value);
}

QStringList attributeValueTexts(const Json& value)
{
    QStringList texts;
    if (value.is_null())
        return texts;
    if (value.is_array()) {
        for (const Json& element : value)
            texts << jsonTextForm(element);
    } else if (value.is_object()) {
        for (const auto& [name, member] : value.items())
            texts << QString::fromStdString(name) + ": " + jsonTextForm(member);
    } else {
        texts << jsonTextForm(value);
    }
    return texts;
}

// Filters first, then cuts: "1a50" becomes "150", which is above 100 and ends as "15". "100" is
// within the limit and gives none.
std::optional<QString> limitedAgeText(const QString& text)
{
    QString digits;
    for (const QChar c : text)
        if (c >= '0' && c <= '9')
            digits += c;
    const std::optional<std::int64_t> age = wholeNumberFromText(digits);
    // Only a whole number outside 0 ... 100 is cut; digits alone keep their value.
    if (age && (*age < 0 || *age > 100))
        digits.chop(1);
    if (digits == text)
        return std::nullopt;
    return digits;
}

} // namespace mofan
