#pragma once
// One row of a SuggestionListOverlay: an optional round avatar, the title and,
// at the end, the value text (a view count and its suffix).
#include "records/json.h"

#include <QAbstractButton>
#include <functional>

namespace mofan {

class GeneralImage;
class GeneralText;

class SuggestionListRow : public QAbstractButton {
    Q_OBJECT
public:
    struct Keys {
        QString titleKey;
        QString valueKey;
        QString valueSuffix;
        QString avatarKey;
    };

    SuggestionListRow(const Json& item, const Keys& keys, std::function<void()> onTap, QWidget* parent = nullptr);

    // The title: the item's text at titleKey (nothing when it is no text).
    static QString titleOf(const Json& item, const QString& titleKey);
    // The value at valueKey written as text (nothing when absent), then the suffix.
    static QString valueTextOf(const Json& item, const QString& valueKey, const QString& suffix);

    QString title() const;
    QString valueText() const;
    GeneralImage* avatar() const { return avatar_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    GeneralImage* avatar_ = nullptr;
    GeneralText* title_ = nullptr;
    GeneralText* value_ = nullptr;
};

} // namespace mofan
