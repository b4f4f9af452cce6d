/*
 * Colours JavaScript effect scripts and numbers their lines in a plain-text editor.
 * JavaScriptSpans scans one line into coloured spans, and ScriptHighlighter applies them block by
 * block, carrying an unclosed block comment to the next line through block state 1. CodeEditor
 * keeps a NumberMargin child in its left viewport margin, whose width follows the line count,
 * which scrolls and repaints from updateRequest, and which draws through PaintNumbers. MarkLine
 * picks one line that is then highlighted both in the margin and across the text.
 */
#include "editor/CodeEditor.h"

#include <QFontDatabase>
#include <QPainter>
#include <QTextBlock>

#include <algorithm>
#include <array>

namespace dover {

namespace {

// Words match exactly and case-sensitively; Keywords are checked before Helpers.
constexpr std::array Keywords{
    u"break", u"case",  u"catch",   u"const",     u"continue", u"default", u"delete", u"do",
    u"else",  u"false", u"finally", u"for",       u"function", u"if",      u"in",     u"instanceof",
    u"let",   u"new",   u"null",    u"of",        u"return",   u"switch",  u"this",   u"throw",
    u"true",  u"try",   u"typeof",  u"undefined", u"var",      u"void",    u"while"};
// The names a script defines or is given.
constexpr std::array Helpers{u"led",   u"frame",    u"frames", u"duration", u"random",
                             u"noise", u"previous", u"sin",    u"cos",      u"abs",
                             u"floor", u"sqrt",     u"PI",     u"Math"};

bool IsNameStart(QChar c) {
    // A name starts like a JavaScript identifier: a letter, underscore or dollar sign.
    return c.isLetter() || c == u'_' || c == u'$';
}

template <typename Names> bool IsOneOf(QStringView word, const Names& names) {
    return std::any_of(names.begin(), names.end(),
                       [&](const char16_t* name) { return word == QStringView(name); });
}

} // namespace

// Only coloured tokens get spans; other characters and names in neither list are left plain.
std::vector<CodeSpan> JavaScriptSpans(const QString& line, bool startsInComment,
                                      bool* endsInComment) {
    std::vector<CodeSpan> spans;
    const auto size = static_cast<int>(line.size());
    int i = 0;
    bool inComment = startsInComment;
    while (i < size) {
        if (inComment) {
            const auto end = static_cast<int>(line.indexOf(QStringLiteral("*/"), i));
            const int stop = end < 0 ? size : end + 2;
            spans.push_back({i, stop - i, CodeToken::Comment});
            inComment = end < 0;
            i = stop;
            continue;
        }
        const QChar c = line[i];
        const QChar next = i + 1 < size ? line[i + 1] : QChar();
        // A line comment takes the rest of the line.
        if (c == u'/' && next == u'/') {
            spans.push_back({i, size - i, CodeToken::Comment});
            break;
        }
        if (c == u'/' && next == u'*') {
            const auto end = static_cast<int>(line.indexOf(QStringLiteral("*/"), i + 2));
            const int stop = end < 0 ? size : end + 2;
            spans.push_back({i, stop - i, CodeToken::Comment});
            inComment = end < 0;
            i = stop;
            continue;
        }
        if (c == u'"' || c == u'\'' || c == u'`') {
            int j = i + 1;
            while (j < size && line[j] != c) {
                // A backslash skips the character after it, so an escaped quote does not end the
                // string; an unclosed string runs to the end of the line.
                j += line[j] == u'\\' ? 2 : 1;
            }
            const int stop = std::min(j + 1, size);
            spans.push_back({i, stop - i, CodeToken::String});
            i = stop;
            continue;
        }
        if (c.isDigit() || (c == u'.' && next.isDigit())) {
            int j = i + 1;
            // Letters, dots and underscores continue a number, so 0x1F, 1.5e3 and 1_000 are one
            // span each.
            while (j < size && (line[j].isLetterOrNumber() || line[j] == u'.' || line[j] == u'_')) {
                ++j;
            }
            spans.push_back({i, j - i, CodeToken::Number});
            i = j;
            continue;
        }
        if (IsNameStart(c)) {
            int j = i + 1;
            while (j < size && (IsNameStart(line[j]) || line[j].isDigit())) {
                ++j;
            }
            const QStringView word = QStringView(line).mid(i, j - i);
            if (IsOneOf(word, Keywords)) {
                spans.push_back({i, j - i, CodeToken::Keyword});
            } else if (IsOneOf(word, Helpers)) {
                spans.push_back({i, j - i, CodeToken::Helper});
            }
            i = j;
            continue;
        }
        // Any other character, as an operator or space, is skipped one at a time.
        ++i;
    }
    if (endsInComment != nullptr) {
        *endsInComment = inComment;
    }
    return spans;
}

ScriptHighlighter::ScriptHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {
    // Formats is indexed by the CodeToken value, one format for each token kind.
    Formats[static_cast<int>(CodeToken::Keyword)].setForeground(QColor(0x00, 0x33, 0x99));
    Formats[static_cast<int>(CodeToken::Keyword)].setFontWeight(QFont::Bold);
    Formats[static_cast<int>(CodeToken::Helper)].setForeground(QColor(0x80, 0x00, 0x80));
    Formats[static_cast<int>(CodeToken::Number)].setForeground(QColor(0x00, 0x70, 0x70));
    Formats[static_cast<int>(CodeToken::String)].setForeground(QColor(0x00, 0x80, 0x00));
    Formats[static_cast<int>(CodeToken::Comment)].setForeground(QColor(0x70, 0x70, 0x70));
    Formats[static_cast<int>(CodeToken::Comment)].setFontItalic(true);
}

void ScriptHighlighter::highlightBlock(const QString& text) {
    bool endsInComment = false;
    // State 1 means the previous line ended inside a block comment; the first block's state is -1,
    // so it starts outside one.
    for (const CodeSpan& span : JavaScriptSpans(text, previousBlockState() == 1, &endsInComment)) {
        setFormat(span.start, span.length, Formats[static_cast<int>(span.token)]);
    }
    // When this state changes, QSyntaxHighlighter re-highlights the next block, so opening or
    // closing a comment recolours the lines below it.
    setCurrentBlockState(endsInComment ? 1 : 0);
}

class CodeEditor::NumberMargin : public QWidget {
public:
    explicit NumberMargin(CodeEditor& editor) : QWidget(&editor), Editor(editor) {}
    // Only the width matters; the height follows the geometry set in resizeEvent.
    QSize sizeHint() const override { return {Editor.NumberMarginWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent* event) override { Editor.PaintNumbers(event); }

private:
    CodeEditor& Editor;
};

CodeEditor::CodeEditor(QWidget* parent) : QPlainTextEdit(parent), Margin(new NumberMargin(*this)) {
    // The highlighter is parented to the document, which deletes it.
    new ScriptHighlighter(document()); // the document owns it
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // A tab is as wide as four spaces in the fixed font.
    setTabStopDistance(fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 4);
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { FitMargin(); });
    // A non-zero dy is a scroll, so the margin scrolls by the same amount; otherwise only the
    // strip that changed is repainted.
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
        if (dy != 0) {
            Margin->scroll(0, dy);
        } else {
            Margin->update(0, rect.y(), Margin->width(), rect.height());
        }
    });
    FitMargin();
}

int CodeEditor::NumberMarginWidth() const {
    int digits = 1;
    // Counts the digits of the line count: 150 lines give 3 digits, so the width is 8 plus three
    // widths of '9'; fewer than 10 lines still reserve two digits.
    for (int lines = std::max(1, blockCount()); lines >= 10; lines /= 10) {
        ++digits;
    }
    return 8 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * std::max(digits, 2);
}

void CodeEditor::FitMargin() {
    // The viewport margin leaves room for NumberMargin, which sits over that space.
    setViewportMargins(NumberMarginWidth(), 0, 0, 0);
}

void CodeEditor::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    const QRect area = contentsRect();
    // The margin covers the left of the contents rectangle at the width the margin reserves.
    Margin->setGeometry(area.left(), area.top(), NumberMarginWidth(), area.height());
}

void CodeEditor::PaintNumbers(QPaintEvent* event) {
    QPainter painter(Margin);
    painter.fillRect(event->rect(), palette().color(QPalette::AlternateBase));
    QTextBlock block = firstVisibleBlock();
    // Block tops are in viewport coordinates: the layout position shifted by contentOffset, which
    // follows the scrolling.
    auto top = static_cast<int>(blockBoundingGeometry(block).translated(contentOffset()).top());
    const int lineHeight = fontMetrics().height();
    // Walks the blocks from the first visible one, stops past the bottom of the dirty rectangle
    // and paints only those that reach into it.
    while (block.isValid() && top <= event->rect().bottom()) {
        const auto height = static_cast<int>(blockBoundingRect(block).height());
        if (block.isVisible() && top + height >= event->rect().top()) {
            const int number = block.blockNumber() + 1;
            // The marked line gets a red background in the margin and dark red digits; the others
            // use the placeholder colour.
            if (number == Marked) {
                painter.fillRect(0, top, Margin->width(), height, QColor(0xff, 0xc0, 0xc0));
            }
            painter.setPen(number == Marked ? QColor(0xa0, 0x00, 0x00)
                                            : palette().color(QPalette::PlaceholderText));
            painter.drawText(0, top, Margin->width() - 4, lineHeight, Qt::AlignRight,
                             QString::number(number));
        }
        block = block.next();
        top += height;
    }
}

void CodeEditor::MarkLine(int line) {
    // Lines count from 1; zero, a negative line or one past the last line clears the mark, as when
    // MarkLine(5) is given for a three-line script.
    Marked = line > 0 && line <= blockCount() ? line : 0;
    ShowMark();
    Margin->update();
}

void CodeEditor::ShowMark() {
    QList<QTextEdit::ExtraSelection> marks;
    if (Marked > 0) {
        QTextEdit::ExtraSelection mark;
        mark.format.setBackground(QColor(0xff, 0xe0, 0xe0));
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        // Marked counts from 1 while block numbers count from 0; an empty list clears any earlier
        // mark.
        mark.cursor = QTextCursor(document()->findBlockByNumber(Marked - 1));
        marks << mark;
    }
    setExtraSelections(marks);
}

} // namespace dover
