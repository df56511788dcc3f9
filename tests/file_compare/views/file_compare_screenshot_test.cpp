// Renders the selection panel empty, with one file (and half way through
// choosing it), with two files and with a row dragged over a slot, light and dark, to PNG files for a person to look
// at (MOFAN_SCREENSHOT_DIR, default "screenshots").
#include "file_compare/views/file_compare_view_env.h"

#include <QDir>

namespace mofan {
namespace {

using test::diffFile;

class FileCompareScreenshots : public test::SelectionPanelEnv, public testing::WithParamInterface<Brightness> {
protected:
    void save(const QString& name)
    {
        QCoreApplication::processEvents();
        const QString mode = GetParam() == Brightness::dark ? "dark" : "light";
        EXPECT_TRUE(frame->grab().toImage().save(
            QDir(test::screenshotDir()).filePath("file-selection-" + name + "-" + mode + ".png")));
    }

    QList<Ref<DiffFileInfo>> files {
        diffFile(QStringLiteral("第一版草稿：人工智能如何改变内容创作"), 40),
        diffFile(QStringLiteral("第二版草稿：人工智能如何改变内容创作，以及作者应当怎样应对这一切带来的变化"), 60 * 5),
        diffFile(QStringLiteral("终稿"), 60 * 24 * 2),
    };
};

TEST_P(FileCompareScreenshots, PanelStates)
{
    makePanel({}, {}, {}, GetParam());
    save("empty");

    makePanel(files, {}, {}, GetParam());
    save("no-choice");
    panel->chooseFile(files[0]);
    advance(FileListRow::kFadeTransitionMs / 2);
    save("one-file-halfway");
    advance(FileListRow::kFadeTransitionMs / 2);
    save("one-file");
    panel->chooseFile(files[1]);
    advance(FileListRow::kFadeTransitionMs);
    save("two-files");

    std::unique_ptr<QMimeData> data(row(files[2]->name)->dragMimeData());
    dragOver(panel->slotView(FileSlotSide::left), data.get());
    save("drag-over-slot");
    EXPECT_TRUE(row(files[2]->name)->dragImage().save(QDir(test::screenshotDir())
        .filePath(QStringLiteral("file-selection-drag-card-") + (GetParam() == Brightness::dark ? "dark" : "light")
                  + ".png")));
}

INSTANTIATE_TEST_SUITE_P(Modes, FileCompareScreenshots, testing::Values(Brightness::light, Brightness::dark));

} // namespace
} // namespace mofan
