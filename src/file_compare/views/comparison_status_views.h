#pragma once
// The cards the compare area shows around a comparison: while it runs
// (ComparingView), when it failed (ComparisonFailedView, with "重试") and when
// both files hold the same text (IdenticalContentView). Each is a card
// centred in the area: a badge, a title and a message.
#include <QWidget>

#include <functional>

class QLabel;

namespace mofan {

class FileCompareBox;
class GeneralButton;
class LoadingSpinner;
class SvgIcon;

// A file without a name reads "左侧文件" on the left and "右侧文件" on the right.
QString comparedFileName(const QString& name, bool left);

class ComparisonStatusCard : public QWidget {
    Q_OBJECT
public:
    QString titleText() const;
    QString messageText() const;

protected:
    enum class Badge { progress, error, identical };
    ComparisonStatusCard(Badge badge, QString title, QString message, QWidget* parent);

    void changeEvent(QEvent* event) override;
    virtual void restyle();
    QWidget* cardBody() const;

    Badge badge_;
    FileCompareBox* card_ = nullptr;
    FileCompareBox* badgeBox_ = nullptr;
    LoadingSpinner* spinner_ = nullptr;
    SvgIcon* badgeIcon_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* message_ = nullptr;
};

class ComparingView : public ComparisonStatusCard {
    Q_OBJECT
public:
    ComparingView(const QString& leftName, const QString& rightName, QWidget* parent = nullptr);
};

class ComparisonFailedView : public ComparisonStatusCard {
    Q_OBJECT
public:
    ComparisonFailedView(const QString& errorMessage, std::function<void()> onRetry, QWidget* parent = nullptr);

    GeneralButton* retryButton() const { return retry_; }

protected:
    void restyle() override;

private:
    FileCompareBox* messageBox_ = nullptr;
    GeneralButton* retry_ = nullptr;
    std::function<void()> onRetry_;
};

class IdenticalContentView : public ComparisonStatusCard {
    Q_OBJECT
public:
    IdenticalContentView(const QString& leftName, const QString& rightName, QWidget* parent = nullptr);
};

} // namespace mofan
