#pragma once
// Up to three tags found by searching as the user types, each shown as a
// removable chip. The search runs 100 ms after the last keystroke (only the
// newest search's answer is offered); choosing an offered value adds the tag
// with the key the search gave it. The caller hears every change with the
// whole selection as JSON text, and refusals and failed searches as codes.
#include "core/clock/timer_handle.h"
#include "core/state/request_order.h"
#include "records/ordered_map.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

class QHBoxLayout;

namespace mofan {

class AnchoredPanelEntry;
class AppTextField;
class GeneralText;

class TagAutocompleteField : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 360;
    static constexpr int kHeight = 120;
    static constexpr int kMaxTags = 3;
    static constexpr qint64 kSearchDelayMs = 100;
    static constexpr int kMaxOptionsHeight = 200;
    // onError codes.
    static constexpr int kChoiceRefused = 1;
    static constexpr int kSearchFailed = 2;

    using Options = OrderedMap<QString, QString>; // option key -> shown value
    using Search = std::function<QCoro::Task<Options>(QString text)>;

    struct Params {
        QString label {};
        Search onSearch {};
        std::function<void(const QString& key, const QString& value, const QString& selectionJson)> onAdded {};
        std::function<void(const QString& key, const QString& value, const QString& selectionJson)> onRemoved {};
        std::function<void(int code)> onError {};
    };

    explicit TagAutocompleteField(Params params, QWidget* parent = nullptr);
    ~TagAutocompleteField() override;

    // Chooses an offered value, as a click on it does.
    void chooseOption(const QString& value);
    // Removes a tag, as its chip's delete button does.
    void removeTag(const QString& key);

    const Options& selection() const { return selection_; }
    QString selectionJson() const;
    // The values offered now, in the search's order (empty while closed).
    QStringList offeredValues() const;
    bool isOptionsOpen() const;
    QWidget* optionsPanel() const;
    QList<QWidget*> chips() const;
    AppTextField* field() const { return field_; }
    GeneralText* label() const { return label_; }

private:
    void onEdited(const QString& text);
    QCoro::Task<> runSearch(QString text);
    void showOptions(const QStringList& values);
    void hideOptions();
    void rebuildChips();

    Params params_;
    GeneralText* label_ = nullptr;
    AppTextField* field_ = nullptr;
    QWidget* chipRow_ = nullptr;
    QHBoxLayout* chipLayout_ = nullptr;
    QList<QWidget*> chips_;
    Options options_;   // from the last finished search
    Options selection_; // in the order the tags were added
    TimerHandle pendingSearch_;
    RequestOrder searches_; // only the newest search answers
    QPointer<AnchoredPanelEntry> entry_;
    QStringList offered_;
};

} // namespace mofan
