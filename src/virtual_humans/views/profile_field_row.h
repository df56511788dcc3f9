#pragma once
// One row of a virtual human's profile: the label with a full-width colon,
// then the value taking the rest of the width and wrapping.
#include <QWidget>

namespace mofan {

class GeneralText;

class ProfileFieldRow : public QWidget {
    Q_OBJECT
public:
    ProfileFieldRow(const QString& label, const QString& value, QWidget* parent = nullptr);

    // The label as given, without the colon.
    QString label() const { return label_; }
    QString value() const;

private:
    QString label_;
    GeneralText* value_ = nullptr;
};

} // namespace mofan
