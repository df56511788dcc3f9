/*
 * Loads a language's JSON file into a flat key table and looks texts up in it. load() reads the
 * locale's file and then the fallback's through readFile(), which flattens nested objects. text()
 * searches the first table, then the second, and fills in the arguments through substitute().
 */
#include "kit/i18n/translation_catalog.h"

#include <QFile>
#include <algorithm>
#include <stdexcept>

#include "records/json_parse.h"

namespace mofan {

namespace {

// Recurses with the path so far as prefix. Numbers, arrays and nulls are skipped, so their keys
// count as missing.
void flatten(const Json& node, const std::string& prefix, QHash<QString, QString>& out)
{
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
        if (it->is_object())
            flatten(*it, key, out);
        else if (it->is_string())
            out.insert(QString::fromStdString(key), QString::fromStdString(it->get<std::string>()));
    }
}

} // namespace

QHash<QString, QString> TranslationCatalog::readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("Cannot read translation file " + path.toStdString());
    const QByteArray bytes = file.readAll();
    // Text that does not parse becomes a null value, which the object check then rejects.
    const Json root = parseJson(bytes).value_or(Json());
    if (!root.is_object())
        throw std::runtime_error("Translation file is not a JSON object: " + path.toStdString());
    QHash<QString, QString> out;
    flatten(root, {}, out);
    return out;
}

TranslationCatalog TranslationCatalog::load(const QString& directory, const AppLocale& locale, const AppLocale& fallback)
{
    TranslationCatalog c;
    c.locale_ = locale;
    c.texts_ = readFile(directory + u'/' + locale.tag() + QStringLiteral(".json"));
    // For the fallback locale itself the second table stays empty, since it would repeat the
    // first.
    if (!(fallback == locale)) {
        try {
            c.fallback_ = readFile(directory + u'/' + fallback.tag() + QStringLiteral(".json"));
        } catch (const std::exception&) {
        }
    }
    return c;
}

bool TranslationCatalog::contains(const QString& key) const
{
    return texts_.contains(key) || fallback_.contains(key);
}

QString TranslationCatalog::text(const QString& key, const TrArgs& args) const
{
    auto it = texts_.constFind(key);
    // An empty text counts as found and does not fall through to the fallback.
    if (it == texts_.constEnd()) {
        it = fallback_.constFind(key);
        if (it == fallback_.constEnd())
            return key;
    }
    return substitute(*it, args);
}

QString TranslationCatalog::substitute(QString text, const TrArgs& args)
{
    if (args.empty())
        return text;
    // One pass, so a value that itself contains "{x}" is kept as it is.
    QString out;
    out.reserve(text.size());
    qsizetype pos = 0;
    while (pos < text.size()) {
        // For "Hi {name}!" open is 3 and close is 8, so name is the 4 characters from 4; pos moves
        // to 9, and the next round finds no brace and copies "!".
        const qsizetype open = text.indexOf(u'{', pos);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u'}', open + 1);
        // An opening brace that is never closed is copied with the rest of the text.
        if (close < 0) {
            out += QStringView(text).mid(pos);
            break;
        }
        out += QStringView(text).mid(pos, open - pos);
        const QStringView name = QStringView(text).mid(open + 1, close - open - 1);
        auto arg = std::find_if(args.begin(), args.end(), [&](const auto& a) { return a.first == name; });
        if (arg != args.end()) {
            out += arg->second.toString();
        } else {
            // An unknown name keeps its braces, so a missing argument shows up in the text.
            out += QStringView(text).mid(open, close - open + 1);
        }
        pos = close + 1;
    }
    return out;
}

} // namespace mofan
