#pragma once
// The avatar picker: a grid of the shipped emoji pictures after a first cell
// that stands for "no icon" (the user's initials). The current choice is
// filled in the primary colour. A spinner shows while the names are read or
// when there are none. Choosing a cell reports its name ("" for no icon).
#include <QCoro/QCoroTask>
#include <QFrame>

#include <functional>

class QGridLayout;
class QStackedLayout;

namespace mofan {

class GeneralText;

class SettingsIconPicker : public QFrame {
    Q_OBJECT
public:
    static constexpr int kBoxSize = 300;
    static constexpr int kColumns = 5;

    using NamesFn = std::function<QCoro::Task<QStringList>()>;

    SettingsIconPicker(const QString& currentIcon, const QString& userName, NamesFn names,
                       std::function<void(QString icon)> onChoose, QWidget* parent = nullptr);

    bool isLoading() const;
    // The cells in order: "" first, then the icon names.
    QStringList cellNames() const;
    QWidget* cell(const QString& name) const;
    bool isHighlighted(const QString& name) const;
    void choose(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static QCoro::Task<> load(QPointer<SettingsIconPicker> self, NamesFn names);
    void showNames(const QStringList& names);

    QString current_;
    QString userName_;
    std::function<void(QString)> onChoose_;
    GeneralText* title_ = nullptr;
    QStackedLayout* stack_ = nullptr;
    QGridLayout* grid_ = nullptr;
    QList<QPair<QString, QWidget*>> cells_;
};

} // namespace mofan
