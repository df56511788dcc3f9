#pragma once
// The progress of a publish run: one card per platform of the run, each with
// the platform's name (and loading dots until the card is done) over one row
// per account: avatar, name, progress bar, and an error or success mark. A
// bar is in the primary colour while its account is under way, in the
// theme's danger status colour once it failed and its success colour once it
// succeeded. The list rebuilds on every state of the bloc.
#include "accounts/models/platform_entity.h"
#include "kit/theme/colour_role.h"
#include "records/json.h"
#include "records/broadcast.h"
#include "records/maybe.h"
#include "records/ordered_map.h"
#include "records/record.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace mofan {

class PublishIIBloc;
class GeneralText;
class SvgIcon;
class TypingDots;
struct PublishIIState;

// What a row shows of an account's progress entry.
struct PublishProgressLook {
    // 0 to 100.
    double progress = 0.0;
    bool failed = false;
    // The error mark's tooltip; meaningful only when failed.
    QString errorText;
    bool succeeded = false;
};
MOFAN_RECORD(PublishProgressLook, progress, failed, errorText, succeeded)

// The look of the entry; an absent entry is an empty bar without marks.
PublishProgressLook publishProgressLook(const Json* entry);
// A card is done once one account has reached 100, or when every account
// carries an error; a card without accounts is done.
bool publishProgressCardDone(const QList<PlatformEntity>& accounts, const OrderedMap<QString, Json>& progress);

// A bar from 0 to 1 on the theme's track colour, filled in the colour of
// its role.
class PublishProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit PublishProgressBar(double value, ColourRole fill = colourRole::primary, QWidget* parent = nullptr);
    double value() const { return value_; }
    // The colour the filled part has in the bar's theme now.
    QColor fillColor() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double value_;
    ColourRole fill_;
};

class PublishProgressRow : public QWidget {
    Q_OBJECT
public:
    PublishProgressRow(const PlatformEntity& account, const PublishProgressLook& look, QWidget* parent = nullptr);

    QWidget* avatar() const { return avatar_; }
    PublishProgressBar* bar() const { return bar_; }
    // Null when not shown.
    QWidget* errorMark() const { return errorMark_; }
    QWidget* successMark() const { return successMark_; }
    // The failure's reason under the row; null without one.
    GeneralText* errorText() const { return errorText_; }

private:
    QWidget* avatar_ = nullptr;
    GeneralText* errorText_ = nullptr;
    PublishProgressBar* bar_ = nullptr;
    QWidget* errorMark_ = nullptr;
    QWidget* successMark_ = nullptr;
};

class PublishProgressCard : public QWidget {
    Q_OBJECT
public:
    PublishProgressCard(const QString& platform, const QList<PlatformEntity>& accounts,
                        const OrderedMap<QString, Json>& progress, QWidget* parent = nullptr);

    QString platform() const { return platform_; }
    QString title() const;
    bool isDone() const { return done_; }
    // Null once the card is done.
    TypingDots* loadingDots() const { return dots_; }
    const QList<PublishProgressRow*>& rows() const { return rows_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString platform_;
    QString title_;
    bool done_ = false;
    TypingDots* dots_ = nullptr;
    QList<PublishProgressRow*> rows_;
};

class PublishProgressList : public QWidget {
    Q_OBJECT
public:
    explicit PublishProgressList(std::shared_ptr<PublishIIBloc> bloc, QWidget* parent = nullptr);
    ~PublishProgressList() override;

    const QList<PublishProgressCard*>& cards() const { return cards_; }
    // The progress of the state shown now.
    const OrderedMap<QString, Json>& progress() const { return progress_; }
    // How many times the cards were built.
    int builds() const { return builds_; }
    // The line saying that the run published nothing; null while it has not
    // ended so.
    GeneralText* nothingPublishedNotice() const { return nothingPublished_; }

private:
    void rebuild(const PublishIIState& state);

    std::shared_ptr<PublishIIBloc> bloc_;
    Subscription subscription_;
    OrderedMap<QString, Json> progress_;
    QVBoxLayout* cardsLayout_ = nullptr;
    QList<PublishProgressCard*> cards_;
    GeneralText* nothingPublished_ = nullptr;
    int builds_ = 0;
};

} // namespace mofan
