#pragma once
// The frame of an artifact's detail dialog: a header with the type's icon,
// the artifact's name, its age and points, the view's own actions and a
// close button, and below it the view's content. It pops in (fading over
// 200 ms, growing from 0.9 over 300 ms with an elastic ease-out) on the app
// clock; a click on the dimmed barrier beside it closes it. Sizes follow the
// width of the window it opens in: narrow below 600 px, wide above 1200 px.
// Data that does not fit its record shows a short notice instead of content.
#include "studio_tasks/models/task_records.h"

#include "instant_creation/actions/views/insert_article_button.h"

#include "kit/theme/palettes/studio_task_palette.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QSize>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>

namespace mofan {

class ClockAnimation;
class ScaleAboutCentreEffect;

bool isNarrowWindow(int windowWidth);
// × 0.9 below 600 px, × 1.1 above 1200 px, rounded to a whole pixel.
int scaledFontSize(double size, int windowWidth);
// The font scale the sizes above follow (0.9, 1.0 or 1.1).
double detailFontScale(int windowWidth);
// 16 in a narrow window, else 20, on every side.
int detailPadding(int windowWidth);
// By the window's width, at least 20 px from every edge.
QSize detailDialogSize(QSize window);
// "59分钟前", "3小时前", "昨天", "6天前", else "3月3日"; a time ahead of now
// reads "0分钟前".
QString relativeTimeText(const QDateTime& made, const QDateTime& now);

// The type's glyph (Material Icons code point of the icon set in use).
int artifactTypeIcon(KnowledgeArtifactType type);

// One line: the icon and, 4 after it, the text, both in `colour`.
QWidget* buildMetaItem(int icon, const QString& text, QColor colour, int windowWidth);
// The header's meta items in a panel box at the start of a row, side by side
// or (stacked) one above the other.
QWidget* buildMetaRow(const QList<QWidget*>& items, bool stacked, const StudioTaskPalette& palette);
// A card tinted with the accent: a heading row (icon box and title) and the
// child 16 below it.
QWidget* buildSectionCard(QWidget* child, QColor accent, int icon, const QString& title);

// The type's glyph in a box of its colour.
QWidget* buildTypeIconBox(KnowledgeArtifactType type, int windowWidth);
// The round "关闭" button, closing the modal dialog `dialog` lies in.
QWidget* buildDetailCloseButton(const StudioTaskPalette& palette, int windowWidth, QWidget* dialog);
// The dialog's surface, border and the header's wash in the type's colour.
void paintDetailFrame(QWidget* dialog, const StudioTaskPalette& palette, QColor typeColour, const QWidget* header);

class ArtifactDetailView : public QWidget {
    Q_OBJECT
public:
    // `insertHost` is the opener's: the page that lists the artifacts and
    // where a new article goes.
    ArtifactDetailView(KnowledgeArtifact artifact, StudioTaskPalette palette, ArtifactInsertHost insertHost,
                       int windowWidth, QWidget* parent = nullptr);
    ~ArtifactDetailView() override;

    const KnowledgeArtifact& artifact() const { return artifact_; }
    const StudioTaskPalette& knowledgePalette() const { return palette_; }
    int windowWidth() const { return windowWidth_; }

    // The entrance's look now: 0 to 1, and 0.9 to 1 (past 1 while it swings).
    double entranceOpacity() const;
    double entranceScale() const;

    QSize sizeHint() const override { return size(); }

protected:
    // Controls before the close button; none unless a view has its own.
    virtual QList<QWidget*> buildHeaderActions();
    virtual QWidget* buildArtifactContent() = 0;
    // Calls the two above; the opener runs it once the view is made.
    void build();

    ArtifactInsertHost insertHost() const { return insertHost_; }
    int scaled(double size) const { return scaledFontSize(size, windowWidth_); }

    void paintEvent(QPaintEvent* event) override;

private:
    friend QCoro::Task<> showArtifactDetail(ArtifactDetailView* view, QWidget* context);
    QWidget* buildHeader();
    void startEntrance();

    KnowledgeArtifact artifact_;
    StudioTaskPalette palette_;
    ArtifactInsertHost insertHost_;
    int windowWidth_;
    std::unique_ptr<ClockAnimation> entrance_;
    ScaleAboutCentreEffect* effect_ = nullptr;
};

// Sized by `context`'s window and shown over it as a modal dialog; completes
// when it has closed.
QCoro::Task<> showArtifactDetail(ArtifactDetailView* view, QWidget* context);

class MarkdownView;

// The views' markdown: the synthesis's styles, links drawn but inert.
QString knowledgeMarkdownStyleSheet(const StudioTaskPalette& palette);
// Server markdown on the ground under it, 16 from its edges, selectable, its
// links inert, in the style sheet given.
MarkdownView* knowledgeMarkdownView(const QString& markdown, const QString& styleSheet,
                                    const StudioTaskPalette& palette);

} // namespace mofan
