/*
 * Converts key combinations between binding texts, JSON and Qt key presses. Parsed texts and key
 * presses both end up as lower-case labels with four flags, so they can be matched by plain
 * equality, in which every flag counts. labelOf and parseAlternative therefore have to agree: a
 * label that labelOf cannot produce never matches a key press.
 */
#include "platform/editor/commands/key_binding.h"

#include "records/json_read.h"

#include <QtCore/QStringList>

#include <array>
#include <utility>

namespace mofan {

namespace {

enum class Modifier { alt, control, shift, meta };

constexpr std::array<std::pair<const char*, Modifier>, 6> prefixes = {{
    {"alt", Modifier::alt},
    {"ctrl", Modifier::control},
    {"shift", Modifier::shift},
    {"meta", Modifier::meta},
    {"cmd", Modifier::meta},
    {"win", Modifier::meta},
}};

void set(KeyBinding& binding, Modifier modifier)
{
    switch (modifier) {
    case Modifier::alt: binding.alt = true; break;
    case Modifier::control: binding.control = true; break;
    case Modifier::shift: binding.shift = true; break;
    case Modifier::meta: binding.meta = true; break;
    }
}

// Gives an empty string for a key without a label, which makes fromKeyPress return nothing. Some
// keys that Qt tells apart share a label, such as Return and the keypad's Enter, so one binding
// covers both.
QString labelOf(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return QStringLiteral("enter");
    // Qt usually reports Shift+Tab as Key_Backtab; fromKeyPress sets the shift flag for it.
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return QStringLiteral("tab");
    case Qt::Key_Backspace: return QStringLiteral("backspace");
    case Qt::Key_Delete: return QStringLiteral("delete");
    case Qt::Key_Escape: return QStringLiteral("escape");
    case Qt::Key_Space: return QStringLiteral("space");
    case Qt::Key_Left: return QStringLiteral("arrow left");
    case Qt::Key_Right: return QStringLiteral("arrow right");
    case Qt::Key_Up: return QStringLiteral("arrow up");
    case Qt::Key_Down: return QStringLiteral("arrow down");
    case Qt::Key_Home: return QStringLiteral("home");
    case Qt::Key_End: return QStringLiteral("end");
    case Qt::Key_PageUp: return QStringLiteral("page up");
    case Qt::Key_PageDown: return QStringLiteral("page down");
    case Qt::Key_Insert: return QStringLiteral("insert");
    default: break;
    }
    // Qt numbers the function keys in sequence, so Key_F5 gives 4 + 1 and the label "f5".
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return QStringLiteral("f%1").arg(key - Qt::Key_F1 + 1);
    // Printable keys: Qt gives upper-case letters and the other characters as
    // their code points.
    if (key > Qt::Key_Space && key <= 0xff)
        return QString(QChar(key)).toLower();
    return {};
}

} // namespace

std::vector<KeyBinding> KeyBinding::parse(const QString& text)
{
    std::vector<KeyBinding> bindings;
    // An empty text still gives one binding, with an empty label, which equals no key press.
    for (const QString& alternative : text.split(QLatin1Char(',')))
        bindings.push_back(parseAlternative(alternative));
    return bindings;
}

KeyBinding KeyBinding::parseAlternative(const QString& alternative)
{
    KeyBinding binding;
    QString rest = alternative.trimmed().toLower();
    // Passes repeat until one strips nothing, so the prefixes may come in any order: "Cmd-Shift+Z"
    // becomes "cmd-shift+z", loses "cmd-" in the first pass and "shift+" in the second, and leaves
    // "z".
    for (bool found = true; found;) {
        found = false;
        for (const auto& [name, modifier] : prefixes) {
            const QLatin1String prefix(name);
            // The size check keeps the index after the prefix in range, and leaves a bare "ctrl"
            // as a label.
            if (rest.size() > prefix.size() && rest.startsWith(prefix)
                && (rest[prefix.size()] == QLatin1Char('+') || rest[prefix.size()] == QLatin1Char('-'))) {
                set(binding, modifier);
                rest.remove(0, prefix.size() + 1);
                found = true;
            }
        }
    }
    binding.keyLabel = rest;
    return binding;
}

Json KeyBinding::toJson() const
{
    Json json = Json::object();
    json["isAltPressed"] = alt;
    json["isControlPressed"] = control;
    json["isMetaPressed"] = meta;
    json["isShiftPressed"] = shift;
    json["keyLabel"] = jsonText(keyLabel);
    return json;
}

KeyBinding KeyBinding::fromJson(const Json& json)
{
    KeyBinding binding;
    binding.alt = requireBool(json, "isAltPressed");
    binding.control = requireBool(json, "isControlPressed");
    binding.meta = requireBool(json, "isMetaPressed");
    binding.shift = requireBool(json, "isShiftPressed");
    // The label is taken as stored; only a lower-case one can equal a key press.
    binding.keyLabel = requireText(json, "keyLabel");
    return binding;
}

std::optional<KeyBinding> KeyBinding::fromKeyPress(int qtKey, Qt::KeyboardModifiers modifiers, KeyPlatform platform)
{
    KeyBinding binding;
    binding.keyLabel = labelOf(qtKey);
    if (binding.keyLabel.isEmpty())
        return std::nullopt;
    const bool controlKey = modifiers.testFlag(Qt::ControlModifier);
    const bool metaKey = modifiers.testFlag(Qt::MetaModifier);
    // Command+C on macOS arrives with ControlModifier, sets meta here and so matches "cmd+c".
    binding.control = platform == KeyPlatform::macOs ? metaKey : controlKey;
    binding.meta = platform == KeyPlatform::macOs ? controlKey : metaKey;
    binding.alt = modifiers.testFlag(Qt::AltModifier);
    binding.shift = modifiers.testFlag(Qt::ShiftModifier) || qtKey == Qt::Key_Backtab;
    return binding;
}

QString KeyBinding::toString() const
{
    // The order is fixed, so "Shift-Cmd-Z" comes back as "meta+shift+z", which parses to an equal
    // binding.
    QStringList parts;
    if (alt)
        parts << QStringLiteral("alt");
    if (control)
        parts << QStringLiteral("ctrl");
    if (meta)
        parts << QStringLiteral("meta");
    if (shift)
        parts << QStringLiteral("shift");
    parts << keyLabel;
    return parts.join(QLatin1Char('+'));
}

} // namespace mofan
