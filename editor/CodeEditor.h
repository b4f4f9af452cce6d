#pragma once

// A plain-text editor for code: line numbers in a margin at the left, one
// line that can be marked (where an error is), a monospaced font, and
// JavaScript coloured by ScriptHighlighter.

#include <QPlainTextEdit>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include <vector>

namespace dover {

// What a piece of one line of JavaScript is, for its colour.
enum class CodeToken { Keyword, Helper, Number, String, Comment };

struct CodeSpan {
    int start = 0;
    int length = 0;
    CodeToken token = CodeToken::Keyword;
    bool operator==(const CodeSpan&) const = default;
};

// The coloured pieces of `line`, in order, given whether it begins inside a
// /* comment */; `endsInComment` tells whether it ends inside one.
std::vector<CodeSpan> JavaScriptSpans(const QString& line, bool startsInComment,
                                      bool* endsInComment = nullptr);

// Colours JavaScript: keywords, the helpers a script sees, numbers, strings
// and comments (block comments across lines too).
class ScriptHighlighter : public QSyntaxHighlighter {
    Q_OBJECT

public:
    explicit ScriptHighlighter(QTextDocument* document);

protected:
    void highlightBlock(const QString& text) override;

private:
    QTextCharFormat Formats[5];
};

class CodeEditor : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit CodeEditor(QWidget* parent = nullptr);

    // Marks line `line` (1-based) and puts the cursor there when asked; 0
    // takes the mark away.
    void MarkLine(int line);
    int MarkedLine() const { return Marked; }

    // The margin's width for the number of lines there are.
    int NumberMarginWidth() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class NumberMargin;
    friend class NumberMargin;

    void PaintNumbers(QPaintEvent* event);
    void FitMargin();
    void ShowMark();

    NumberMargin* Margin;
    int Marked = 0;
};

} // namespace dover
