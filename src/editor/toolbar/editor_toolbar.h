#pragma once
// The fixed formatting bar above an article: "AI改文" and "AI生图", the
// heading, format, alignment, list, colour and insertion entries and the
// export menu (31 controls with their separators), and the document's
// statistics at the right end. Controls that do not fit the width fold into
// a second row behind the "展开" toggle: below 1092 one control more moves for
// every 28 px less, down to 21 (the AI entries, the headings and underline,
// bold stay). The main row scrolls sideways where even those do not fit,
// fading out at an end that cuts it; the toggle stands after it, outside the
// scroll, and stays in view. The entries follow the selection and the
// document.
//
// Exporting is the owner's (the editor cannot reach the workspace): the bar
// hands it a copy of the document, the kind and the title.
#include "editor/toolbar/toolbar_entries.h"
#include "platform/editor/model/editor_document.h"
#include "records/broadcast.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QHBoxLayout;
class QScrollArea;

namespace mofan {

class DocumentEditorPage;
class DocumentStatistics;
class EditorState;
class ExportMenuButton;
class ToolbarAiButton;
class ToolbarIconButton;
class ToolbarSeparator;

enum class ToolbarExportKind { pdf, word };

struct EditorToolbarOptions {
    // The document's title at the moment of an export.
    std::function<QString()> title;
    // "导出 PDF" / "导出 Word": the document as it is now (a copy), the kind and
    // the title. The entries do nothing without it.
    std::function<void(EditorDocument document, ToolbarExportKind kind, QString title)> exportDocument;
};

class EditorToolbar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 42;
    static constexpr int kControlCount = 31;
    // Controls the main row always keeps.
    static constexpr int kKeptControls = 10;

    // 23 widths from 1092 down in steps of 28 (one for every button).
    static std::vector<int> fillToolbarBreakpoints();

    // Which controls (by index) each row holds for `width`; the main row
    // then ends with a separator and the toggle when the overflow row holds any.
    struct Rows {
        std::vector<int> main;
        std::vector<int> overflow;
        bool operator==(const Rows&) const = default;
    };
    static Rows layoutToolbarRows(const std::vector<bool>& isSeparator, int width, const std::vector<int>& breakpoints);

    // The page outlives the bar.
    explicit EditorToolbar(DocumentEditorPage& page, EditorToolbarOptions options = {}, QWidget* parent = nullptr);
    ~EditorToolbar() override;

    bool isExpanded() const { return expanded_; }
    // What each row shows, in order: entry ids, "ai_assistant",
    // "ai_image_generator", "export", "toggle" and "|" for a separator.
    QStringList mainRow() const;
    QStringList overflowRow() const;
    bool isOverflowRowShown() const;

    ToolbarIconButton* entryButton(const QString& id) const;
    ToolbarIconButton* toggleButton() const { return toggle_; }
    ToolbarAiButton* aiButton(const QString& id) const;
    ExportMenuButton* exportButton() const { return export_; }
    DocumentStatistics* statistics() const { return statistics_; }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Control {
        QString id;
        QWidget* widget = nullptr;
        bool separator = false;
    };

    void buildControls();
    void addSeparator();
    void placeControls();
    void applyExpanded();
    void refreshEntries();
    void press(std::size_t entry);
    void exportAs(int menuValue);
    QStringList rowIds(const QHBoxLayout* layout) const;

    QPointer<DocumentEditorPage> page_;
    EditorState& state_;
    EditorToolbarOptions options_;
    std::vector<int> breakpoints_;
    bool expanded_ = false;
    std::vector<Control> controls_;
    std::vector<std::pair<ToolbarEntry, ToolbarIconButton*>> entries_;
    ToolbarSeparator* toggleSeparator_ = nullptr;
    ToolbarIconButton* toggle_ = nullptr;
    ExportMenuButton* export_ = nullptr;
    DocumentStatistics* statistics_ = nullptr;
    QScrollArea* mainScroll_ = nullptr;
    QHBoxLayout* mainLayout_ = nullptr;
    QWidget* overflow_ = nullptr;
    QHBoxLayout* overflowLayout_ = nullptr;
    std::optional<Rows> rows_;
    Subscription selections_;
    Subscription transactions_;
};

} // namespace mofan
