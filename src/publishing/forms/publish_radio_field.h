#pragma once
// A labelled row of radio choices, width x height, scrolling sideways when
// the choices are wider. It keeps its own choice from the value it was made
// with; a later change of the form's value does not reach it. Every tap on a
// choice's row reports that choice's value, also when it is chosen already.
#include "publishing/forms/publish_field_parts.h"

#include <QList>
#include <QStringList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QScrollArea;

namespace mofan {

class GeneralText;

template <class T>
struct PublishRadioOption {
    T value;
    QString label;                  // already translated
    std::optional<QString> suffix {}; // shown right after the label
};

// The widget behind every PublishRadioField<T>: choices by position.
class PublishRadioGroup : public QWidget {
    Q_OBJECT
public:
    int chosenIndex() const { return chosen_; }
    QList<PublishChoiceRow*> rows() const { return rows_; }
    GeneralText* label() const { return label_; }
    QScrollArea* scrollArea() const { return scroll_; }

protected:
    PublishRadioGroup(int width, int height, const QString& label, int labelWidth, const QStringList& texts,
                      int chosen, QWidget* parent);
    // The row at `index` was tapped.
    virtual void chosenAt(int index) = 0;

private:
    void choose(int index);

    int chosen_ = -1;
    GeneralText* label_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QList<PublishChoiceRow*> rows_;
};

template <class T>
class PublishRadioField : public PublishRadioGroup {
public:
    struct Params {
        int width = 360;
        int height = 40;
        QList<PublishRadioOption<T>> options {};
        T selected {};
        std::function<void(const T&)> onChanged {};
        QString label {};
        int labelWidth = 72;
    };

    explicit PublishRadioField(Params params, QWidget* parent = nullptr)
        : PublishRadioGroup(params.width, params.height, params.label, params.labelWidth, textsOf(params.options),
                            indexOf(params.options, params.selected), parent),
          options_(std::move(params.options)), selected_(std::move(params.selected)),
          onChanged_(std::move(params.onChanged))
    {
    }

    const T& selected() const { return selected_; }

protected:
    void chosenAt(int index) override
    {
        selected_ = options_[index].value;
        if (onChanged_)
            onChanged_(selected_);
    }

private:
    static QStringList textsOf(const QList<PublishRadioOption<T>>& options)
    {
        QStringList texts;
        for (const PublishRadioOption<T>& option : options)
            texts << option.label + option.suffix.value_or(QString());
        return texts;
    }
    static int indexOf(const QList<PublishRadioOption<T>>& options, const T& value)
    {
        for (int i = 0; i < options.size(); ++i)
            if (options[i].value == value)
                return i;
        return -1;
    }

    QList<PublishRadioOption<T>> options_;
    T selected_;
    std::function<void(const T&)> onChanged_;
};

} // namespace mofan
