#pragma once
// How an input's box looks: hint, fill, inner spacing, and the border of each
// state (enabled, focused, error, disabled). A border left unset falls back to
// `border`, the general one. Colours left invalid are taken from the theme.
#include <QColor>
#include <QMargins>
#include <QString>
#include <optional>

namespace mofan {

struct InputBorder {
    enum class Kind { none, outline, underline };
    Kind kind = Kind::none;
    QColor color {};
    double width = 1;
    double radius = 0; // outline: every corner; underline: the two top corners

    static InputBorder outline(QColor color, double radius, double width = 1)
    {
        return {Kind::outline, color, width, radius};
    }
    static InputBorder underline(QColor color, double width, double topRadius = 0)
    {
        return {Kind::underline, color, width, topRadius};
    }
    static InputBorder none() { return {}; }
    bool operator==(const InputBorder&) const = default;
};

struct InputDecoration {
    QString hintText {};
    QColor hintColor {};     // invalid: the theme's hint colour
    bool hintItalic = false; // the hint in italics (the typed text stays upright)
    bool filled = false;
    QColor fillColor {};     // invalid with filled: the theme's input colour
    QMargins contentPadding {};
    bool collapsed = false; // no fill: the text sits on the bare background
    std::optional<int> maxHeight {};
    std::optional<int> minHeight {};

    std::optional<InputBorder> border {}; // general fallback
    std::optional<InputBorder> enabledBorder {};
    std::optional<InputBorder> focusedBorder {};
    std::optional<InputBorder> errorBorder {};
    std::optional<InputBorder> focusedErrorBorder {};
    std::optional<InputBorder> disabledBorder {};

    QString suffixText {}; // shown at the end of the field
    QString errorText {};  // non-empty: the field is in an error state

    bool operator==(const InputDecoration&) const = default;
};

} // namespace mofan
