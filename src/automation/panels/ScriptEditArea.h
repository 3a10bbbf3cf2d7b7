#pragma once

#include <QPlainTextEdit>

namespace sorvane {

class ScriptEditArea;

/// The gutter beside the script, which the edit area paints.
class LineNumberArea : public QWidget {
    Q_OBJECT

public:
    explicit LineNumberArea(ScriptEditArea* editor);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ScriptEditArea* m_editor;
};

/// The script text, in a fixed-pitch font, with its line numbers in a gutter. GUI thread only.
class ScriptEditArea : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit ScriptEditArea(QWidget* parent = nullptr);

    int lineNumberAreaWidth() const;
    void lineNumberAreaPaintEvent(QPaintEvent* event);

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void updateLineNumberAreaWidth(int newBlockCount);
    void updateLineNumberArea(const QRect& rect, int dy);

private:
    LineNumberArea* m_lineNumbers;
};

} // namespace sorvane
