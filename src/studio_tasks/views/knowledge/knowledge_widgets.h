#pragma once
// The small pieces the knowledge cards and detail views are built of: texts
// in a text format of the StudioTaskPalette's roles, chips, tinted and neutral
// blocks and the tappable row that opens a link. The blocks take their
// colours from the palette the view was made with.
#include "kit/hover/tap_area.h"
#include "kit/text/tinted_chip.h"
#include "kit/theme/palettes/studio_task_palette.h"
#include "kit/theme/text_format.h"
#include "kit/theme/type_steps.h"

#include <QColor>
#include <QLabel>
#include <QString>
#include <QWidget>

#include <functional>

class QBoxLayout;
class QLayout;
class QScrollArea;

namespace mofan {


struct KnowledgeTextStyle {
    TextFormat format {studioTaskRole::knowledgeText, typeStep::kBodySmall};
    // A colour of the text's own (an accent handed down, a shade) in place of
    // the format's role.
    QColor colour {};
    bool wrap = true;
    int maxLines = 0; // 0: no limit; else cut with an ellipsis
    bool italic = false;
    bool underline = false;
    bool selectable = false;
};

// A label drawn in the style; a line limit elides the text to what fits.
class KnowledgeText : public QLabel {
    Q_OBJECT
public:
    KnowledgeText(QString text, KnowledgeTextStyle style, QWidget* parent = nullptr);

    // The whole text, also when the label shows it cut.
    const QString& fullText() const { return fullText_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refit();

    QString fullText_;
    KnowledgeTextStyle style_;
};

// A TintedChip of one line of bold text in an accent of the knowledge views,
// on the accent at `fillAlpha`, outlined at `borderAlpha`; a type of its own
// so that the views' tests find their chips by it.
class KnowledgeChip : public TintedChip {
    Q_OBJECT
public:
    KnowledgeChip(const QString& text, ColourRole accent, int pixelSize = typeStep::kMicro, double fillAlpha = 0.10,
                  double borderAlpha = 0.20, double radius = 8, QWidget* parent = nullptr);

    QString text() const;
    // The room around the text (8 and 3 unless told).
    void setPadding(const QMargins& padding);
};

// A rounded block with its own fill and outline; children go into its layout.
class KnowledgeBlock : public QWidget {
    Q_OBJECT
public:
    KnowledgeBlock(QColor fill, QColor outline, double radius = 12, QWidget* parent = nullptr);
    // A second fill drawn as a diagonal gradient to it (top left to bottom right).
    void setGradientEnd(QColor end) { gradientEnd_ = end; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
    QColor outline_;
    QColor gradientEnd_;
    double radius_;
};

// 5 % of the accent, outlined with 15 %.
KnowledgeBlock* tintedBlock(QColor accent, double radius = 12);
// The neutral block's ground at `fillAlpha` (30 % unless told).
KnowledgeBlock* neutralBlock(const StudioTaskPalette& palette, double fillAlpha = 0.30, double radius = 12);

// A tappable area that opens `url` in the browser (a text that is no web
// address opens nothing); it takes the click, so a card under it does not tap.
class KnowledgeLinkArea : public TapArea {
    Q_OBJECT
public:
    KnowledgeLinkArea(QString url, QColor hoverTint, double radius = 8, QWidget* parent = nullptr);
    const QString& url() const { return url_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void tap() override;

private:
    QString url_;
    QColor hoverTint_;
    double radius_;
};

// A filled rounded button that darkens while hovered: an optional icon, then
// an optional bold text, both in `onFill`.
class KnowledgeFilledButton : public TapArea {
    Q_OBJECT
public:
    struct Look {
        QColor fill {};
        QColor onFill {};
        double radius = 10;
        int icon = 0; // a material code point; 0: none
        int iconSize = 18;
        QString text {};
        int paddingX = 0;
        int paddingY = 0;
        int spacing = 8;
    };
    KnowledgeFilledButton(Look look, std::function<void()> onTap = {}, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
    double radius_;
};

// A box layout without margins or spacing unless given.
QBoxLayout* knowledgeColumn(QWidget* owner, int spacing = 0, int margin = 0);
QBoxLayout* knowledgeRow(QWidget* owner, int spacing = 0, int margin = 0);

// A frameless scroll area over the content along `orientation`, its ground
// left to what lies under it.
QScrollArea* knowledgeScroll(QWidget* content, Qt::Orientation orientation = Qt::Vertical);

// The first `limit` characters and "..." when the text is longer.
QString cutKnowledgeText(const QString& text, int limit);

} // namespace mofan
