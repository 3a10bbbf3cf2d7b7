#pragma once

#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include <vector>

namespace sorvane {

/// Colours the script language: commands, sub-commands, numbers, quoted text, variables and comments, in that order,
/// so that a comment wins over everything before it. GUI thread only.
class ScriptSyntaxHighlighter : public QSyntaxHighlighter {
    Q_OBJECT

public:
    explicit ScriptSyntaxHighlighter(QTextDocument* document);

protected:
    void highlightBlock(const QString& text) override;

private:
    struct Rule {
        QRegularExpression pattern;
        QTextCharFormat format;
    };
    std::vector<Rule> m_rules;
};

} // namespace sorvane
