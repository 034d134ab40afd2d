#include "widgets/ElidedLabel.h"

#include <QPainter>
#include <QStyle>
#include <QTextLayout>

namespace {
// The lines the label shows: its words wrapped into the lines its height holds (one without
// word wrap), the last of them cut short where the rest does not fit.
QStringList ShownLines(const QString &text, const QFont &font, const QRect &area, bool wrap, bool *whole)
{
    const QFontMetrics metrics(font);
    const int lineCount = wrap ? std::max(1, area.height() / std::max(1, metrics.lineSpacing())) : 1;
    QStringList lines;
    if (lineCount == 1) {
        lines << metrics.elidedText(text, Qt::ElideRight, area.width());
        if (whole)
            *whole = lines.front() == text;
        return lines;
    }
    QTextLayout layout(text, font);
    layout.beginLayout();
    int shownUpTo = 0;
    for (int i = 0; i < lineCount; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(area.width());
        const bool last = i == lineCount - 1;
        const int start = line.textStart();
        const QString rest = last ? text.mid(start) : text.mid(start, line.textLength());
        lines << (last ? metrics.elidedText(rest.trimmed(), Qt::ElideRight, area.width()) : rest.trimmed());
        shownUpTo = start + (last ? int(rest.size()) : line.textLength());
        if (last && lines.back() != rest.trimmed())
            shownUpTo = -1;
    }
    layout.endLayout();
    if (whole)
        *whole = shownUpTo >= text.size();
    return lines;
}
} // namespace

bool TElidedLabel::showsWholeText() const
{
    bool whole = true;
    ShownLines(text(), font(), contentsRect(), wordWrap(), &whole);
    return whole;
}

void TElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = contentsRect();
    const QString shown = ShownLines(text(), font(), area, wordWrap(), nullptr).join(QLatin1Char('\n'));
    style()->drawItemText(&painter, area, int(alignment()), palette(), isEnabled(), shown, foregroundRole());
}
