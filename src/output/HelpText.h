#pragma once
// Help pages shown as plain text: tags dropped, paragraphs and headings as line breaks, entities
// as characters, scripts removed. The full-text search reads pages through the same conversion.

#include <QChar>
#include <QString>
#include <QStringList>

// The character of one entity, "&" and ";" included ("&auml;", "&#228;"); a blank for any other.
QChar HtmlEntityToChar(const QString& entity);
// The text of a page. A text without tags and without "<HTML>" passes through unchanged.
QString HtmlToText(const QString& text);
// Drops blank lines at the start and the end and shrinks runs of blank lines to one.
void TidyBlankLines(QStringList& lines);
// What the pane shows for a page's lines: the text without its first line (the title), the
// heading in capitals, blank lines tidied.
QStringList HelpPageLines(const QStringList& pageLines);
