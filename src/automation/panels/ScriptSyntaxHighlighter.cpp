/*
 * Builds a list of pattern and format pairs from the engine's own word lists plus fixed patterns,
 * then applies them to each text block Qt passes in. Taking the words from the engine keeps
 * colouring and language in step.
 */
#include "automation/panels/ScriptSyntaxHighlighter.h"

#include "automation/script/ScriptEngine.h"

#include <QStringList>

namespace sorvane {
namespace {

// Gives the inside of a regex group, such as "CUT|FADE".
QString alternatives(std::span<const QString> words)
{
    return QStringList(words.begin(), words.end()).join('|');
}

QTextCharFormat charFormat(const char* color, bool bold = false, bool italic = false)
{
    QTextCharFormat result;
    result.setForeground(QColor(color));
    if (bold)
        result.setFontWeight(QFont::Bold);
    result.setFontItalic(italic);
    return result;
}

} // namespace

ScriptSyntaxHighlighter::ScriptSyntaxHighlighter(QTextDocument* document) : QSyntaxHighlighter(document)
{
    // A command counts at the start of a line, after optional blanks, and must end at a blank or
    // the line end, so "CUTS" does not match "CUT".
    static const QString commands = R"((?i)^\s*()" + alternatives(ScriptEngine::commandNames()) + R"()(?=\s|$))";
    static const QString words = R"(\b()" + alternatives(ScriptEngine::subCommandNames()) + R"()\b)";
    const auto caseless = QRegularExpression::CaseInsensitiveOption;
    m_rules = {
        {QRegularExpression(commands), charFormat("#5599ff", true)},
        {QRegularExpression(words, caseless), charFormat("#cc88ff")},
        {QRegularExpression(R"(\b-?\d+(\.\d+)?\b)"), charFormat("#e8c060")},
        {QRegularExpression(R"("[^"]*")"), charFormat("#88cc88")},
        {QRegularExpression(R"(\$[A-Za-z_][A-Za-z0-9_]*)"), charFormat("#ff9944")},
        {QRegularExpression("#.*"), charFormat("#5a7055", false, true)},
    };
}

void ScriptSyntaxHighlighter::highlightBlock(const QString& text)
{
    for (const Rule& rule : m_rules) {
        // In "FADE 500" the command rule formats 4 characters from 0, the number rule 3 from 5.
        // Where matches overlap, the later call replaces the format.
        for (const QRegularExpressionMatch& match : rule.pattern.globalMatch(text))
            setFormat(int(match.capturedStart()), int(match.capturedLength()), rule.format);
    }
}

} // namespace sorvane
