/*
 * Turns an answer string into a widget, testing the trimmed text first and the processing flag
 * second, so text that has arrived is shown even while the run goes on. If building throws, the
 * raw answer appears under a different heading. Both text paths share one column helper.
 */
#include "ai_editing/assistant/ai_answer_text.h"

#include "kit/feedback/loading_spinner.h"
#include "kit/text/general_text.h"
#include "kit/text/selectable_text.h"
#include "kit/theme/palettes/ai_block_palette.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"

#include <QDebug>
#include <QVBoxLayout>

#include <exception>

namespace mofan {

namespace {

constexpr int kAiAnswerSpinnerSize = 24;
constexpr double kAiAnswerSpinnerStroke = 2.5;
constexpr int kAiAnswerGap = spaceStep::kSm;

QWidget* aiAnswerColumn(const QString& heading, QWidget* text, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kAiAnswerGap);
    layout->addWidget(new GeneralText({.text = heading,
                                       .fontSize = typeStep::kBodySmall,
                                       .fontWeight = QFont::DemiBold,
                                       .color = AiBlockPalette::of(parent).secondaryText},
                                      box));
    // The callers create the text widget without a parent; from here the box owns it and deletes
    // it.
    text->setParent(box);
    layout->addWidget(text);
    return box;
}

} // namespace

QWidget* buildAiAnswerText(const QString& answer, bool processing, QWidget* parent)
{
    const QString trimmed = answer.trimmed();
    try {
        if (!trimmed.isEmpty()) {
            auto* text = new SelectableText({.text = trimmed});
            text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            return aiAnswerColumn(kAiAnswerHeading, text, parent);
        }
        // An answer of only spaces or line breaks counts as empty: it gives the spinner during a
        // run and null otherwise, so callers must expect null.
        if (!processing)
            return nullptr;
        auto* box = new QWidget(parent);
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new LoadingSpinner(kAiAnswerSpinnerSize, AiBlockPalette::of(parent).accent,
                                             kAiAnswerSpinnerStroke, box),
                          0, Qt::AlignLeft);
        return box;
    } catch (const std::exception& e) {
        qDebug().noquote() << QStringLiteral("Error displaying result text: ") + QString::fromUtf8(e.what());
        // The fallback takes the untrimmed answer and a GeneralText, staying clear of
        // SelectableText, whose construction may be what threw.
        auto* plain = new GeneralText({.text = answer});
        return aiAnswerColumn(QStringLiteral("原始输出 (解析错误)"), plain, parent);
    }
}

} // namespace mofan
