#include "instant_creation/result/services/ai_detector_script.h"

#include "records/json.h"

namespace mofan {

namespace {

// The steps and waits follow the detector's page: the editor may come late,
// the scan button needs the text in place first, the score shows a few
// seconds after the scan starts.
constexpr char kAiDetectorScriptBody[] = R"JS((async function (paragraphs) {
  const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  window.gptZeroResult = null;
  try {
    let editor = null;
    for (let attempt = 0; attempt < 15; attempt++) {
      editor = document.querySelector('.ql-editor');
      if (editor) break;
      await wait(200);
    }
    if (!editor) throw new Error('Editor not found');
    editor.innerHTML = '';
    await wait(100);
    editor.innerHTML = paragraphs;
    await wait(1000);
    const button = document.querySelector('.mt-1');
    if (!button) throw new Error('Scan button not found');
    button.click();
    await wait(3000);
    let result = null;
    for (let waited = 0; ; waited += 200) {
      result = document.querySelector('.mr-1') || result;
      if (result && result.textContent.includes('%')) break;
      if (waited >= 10000) break;
      await wait(200);
    }
    if (!result) throw new Error('Result element not found');
    const score = parseInt(result.textContent.replace('%', ''), 10);
    window.gptZeroResult = { success: true, score: score };
  } catch (error) {
    window.gptZeroResult = { success: false, error: error && error.message ? error.message : String(error) };
  }
  return 'COMPLETED';
}))JS";

QString aiDetectorHtmlEscaped(const QString& part)
{
    QString escaped = part.toHtmlEscaped();
    escaped.replace(QLatin1Char('\''), QLatin1String("&#39;"));
    return escaped;
}

} // namespace

QString aiDetectorText(const QList<TextChunkEvent>& chunks)
{
    QString text;
    for (const TextChunkEvent& chunk : chunks)
        text += chunk.data.text;
    return text;
}

QString aiDetectorParagraphs(const QString& text)
{
    QString html;
    for (const QString& part : text.split(QStringLiteral("\n\n"))) {
        if (part.trimmed().isEmpty())
            continue;
        html += QStringLiteral("<p>") + aiDetectorHtmlEscaped(part) + QStringLiteral("</p>");
    }
    return html;
}

QString aiDetectorScript(const QString& paragraphs)
{
    // ASCII only: line and paragraph separators, quotes and backslashes are
    // all escaped, so the literal reads back as exactly the text.
    const std::string literal = Json(paragraphs.toStdString()).dump(-1, ' ', true);
    return QString::fromLatin1(kAiDetectorScriptBody) + QLatin1Char('(') + QString::fromStdString(literal)
        + QStringLiteral(");");
}

} // namespace mofan
