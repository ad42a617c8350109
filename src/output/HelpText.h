#pragma once
// Help pages: the HTML the viewer shows, and the plain text the full-text search reads (tags
// dropped, paragraphs and headings as line breaks, entities as characters, scripts removed).

#include <QChar>
#include <QString>
#include <QStringList>

// The character of one entity, "&" and ";" included ("&auml;", "&#228;"); a blank for any other.
QChar HtmlEntityToChar(const QString& entity);
// The text of a page. A text without tags and without "<HTML>" passes through unchanged.
QString HtmlToText(const QString& text);
// Drops blank lines at the start and the end and shrinks runs of blank lines to one.
void TidyBlankLines(QStringList& lines);
// What the pane shows of a page: its HTML without script blocks and without pictures, which the
// pane would not load anyway.
QString HelpPageHtml(const QString& page);
// What the pane shows for a topic that is not in the container.
inline const QString MissingHelpTopicText = QStringLiteral("Zu diesem Thema gibt es keine Hilfeseite.");
