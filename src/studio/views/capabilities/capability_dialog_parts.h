#pragma once
// The pieces the three capability dialogs share: the header band (icon,
// title taking the room left, close control), the scrolling body, the footer
// of "取消" and the submit button (both off and the submit a spinner while
// busy), the notice naming a copy's source and the labelled enabled switch.
// CapabilityCopyNotice and CapabilityStatusSwitchRow are the same two parts.
#include <QWidget>

#include <functional>

class QScrollArea;

namespace mofan {

class GeneralButton;
class GeneralText;
class SvgIcon;
class ToggleSwitch;

// A glyph in the accent colour on a square tinted with it.
class CapabilityIconTile : public QWidget {
    Q_OBJECT
public:
    CapabilityIconTile(int icon, int box, int glyph, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SvgIcon* icon_ = nullptr;
};

class CapabilityDialogHeader : public QWidget {
    Q_OBJECT
public:
    CapabilityDialogHeader(QString title, int icon, std::function<void()> onClose, QWidget* parent = nullptr);

    GeneralText* title() const { return title_; }
    QWidget* closeButton() const { return close_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    GeneralText* title_ = nullptr;
    QWidget* close_ = nullptr;
};

class CapabilityDialogBody : public QWidget {
    Q_OBJECT
public:
    explicit CapabilityDialogBody(QWidget* content, QWidget* parent = nullptr);

    QScrollArea* scrollArea() const { return scroll_; }

private:
    QScrollArea* scroll_ = nullptr;
};

class CapabilityDialogFooter : public QWidget {
    Q_OBJECT
public:
    CapabilityDialogFooter(QString submitLabel, std::function<void()> onCancel, std::function<void()> onSubmit,
                           QWidget* parent = nullptr);

    void setBusy(bool busy);
    bool isBusy() const { return busy_; }
    GeneralButton* cancelButton() const { return cancel_; }
    GeneralButton* submitButton() const { return submit_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void restyle();

    QString submitLabel_;
    GeneralButton* cancel_ = nullptr;
    GeneralButton* submit_ = nullptr;
    bool busy_ = false;
};

class DuplicateSourceNotice : public QWidget {
    Q_OBJECT
public:
    explicit DuplicateSourceNotice(const QString& sourceName, QWidget* parent = nullptr);

    GeneralText* sourceLine() const { return source_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    GeneralText* source_ = nullptr;
};
using CapabilityCopyNotice = DuplicateSourceNotice;

class CapabilityEnabledSwitch : public QWidget {
    Q_OBJECT
public:
    CapabilityEnabledSwitch(bool value, std::function<void(bool)> onChanged, QString title, QString subtitle,
                            QWidget* parent = nullptr);

    ToggleSwitch* toggle() const { return switch_; }
    void setValue(bool value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ToggleSwitch* switch_ = nullptr;
};
using CapabilityStatusSwitchRow = CapabilityEnabledSwitch;

} // namespace mofan
