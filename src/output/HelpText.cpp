/*
 * Turns the HTML of help pages into plain text and strips scripts and images from pages that stay
 * HTML. HtmlToText first writes line breaks in front of block tags, then removes scripts, and last
 * drops the tags and decodes entities in a single pass. HelpPageHtml shares only the script
 * removal with it. TidyBlankLines works separately on text already split into lines.
 */
#include "output/HelpText.h"

#include <QHash>
#include <QRegularExpression>

#include "output/HelpContainer.h"
#include "rtl/Text.h"

namespace {

// Maps whole entities, with "&" and ";", to one character each. The table is built on the first
// call and kept. Keys are case-sensitive, as "&Auml;" and "&auml;" are different letters.
const QHash<QString, QChar>& EntityTable() {
  static const QHash<QString, QChar> table = [] {
    QHash<QString, QChar> t;
    t.insert("&quot;", '"');
    t.insert("&#34;", '"');
    t.insert("&amp;", '&');
    t.insert("&#38;", '&');
    t.insert("&lt;", '<');
    t.insert("&#60;", '<');
    t.insert("&gt;", '>');
    t.insert("&#62;", '>');
    t.insert("&euro;", QChar(0x20AC));
    // A non-breaking space becomes an ordinary blank, so that it matches a typed one.
    t.insert("&nbsp;", ' ');
    t.insert("&#160;", ' ');
    t.insert("&#8211;", '-');
    // The position in this list gives the character code, so the 95 names must stay complete and
    // in order from 0xA1 to 0xFF: "szlig" at index 62 is 0xA1 + 62 = 0xDF.
    static const char* const latin1[] = {
        "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",
        "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",
        "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34",
        "iquest", "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave",
        "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve",
        "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",
        "Yacute", "THORN",  "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",
        "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",   "eth",
        "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave", "uacute",
        "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};
    for (int code = 0xA1; code <= 0xFF; ++code) {
      t.insert(QStringLiteral("&%1;").arg(QLatin1String(latin1[code - 0xA1])), QChar(code));
      t.insert(QStringLiteral("&#%1;").arg(code), QChar(code));
    }
    // Misspelt names that older pages carry; the standard names above are read as well.
    const std::pair<const char*, int> misspelt[] = {{"iexl", 0xA1},   {"brkbar", 0xA6}, {"hibar", 0xAF},
                                                    {"AEling", 0xC6}, {"Ecirce", 0xCA}, {"Icirce", 0xCE},
                                                    {"aeling", 0xE6}, {"uacude", 0xFA}};
    for (const auto& [name, code] : misspelt)
      t.insert(QStringLiteral("&%1;").arg(QLatin1String(name)), QChar(code));
    const std::pair<const char*, int> hex[] = {{"00C4", 0xC4}, {"00D6", 0xD6}, {"00DC", 0xDC}, {"00DF", 0xDF},
                                               {"00E4", 0xE4}, {"00F6", 0xF6}, {"00FC", 0xFC}};
    for (const auto& [digits, code] : hex)
      t.insert(QStringLiteral("&#x%1;").arg(QLatin1String(digits)), QChar(code));
    return t;
  }();
  return table;
}

bool IsBlankLine(const QString& line) {
  return Trim(line).isEmpty();
}

// Removes script blocks; a "<noscript>" part inside one is kept.
void RemoveScripts(QString& s) {
  int p = Pos("<script", s);
  while (p != 0) {
    int q = Pos("<noscript>", s, p + 1);
    int length = 10;
    if (q != 0) {
      // Cuts from "<script" through "<noscript>"; the cut further down then starts at
      // "</noscript>", so the text between stays. <script>a<noscript>b</noscript>c</script> first
      // becomes b</noscript>c</script> and then b.
      s.remove(p - 1, q + length - p);
      p = Pos("</noscript>", s);
      q = Pos("<noscript>", s);
      if (q == 0) {
        q = Pos("</script>", s);
        length = 9;
      }
    } else {
      q = Pos("</script>", s, p + 1);
      length = 9;
    }
    // Going on without an end tag would find the same opening tag again and never finish.
    if (q == 0)
      return;
    // Positions count from 1 but remove counts from 0, hence p - 1. For <script>x</script>, p is
    // 1, q is 10 and length is 9, so all 18 characters go.
    if (p > 0 && q + length - 1 >= p)
      s.remove(p - 1, q + length - p);
    p = Pos("<script", s);
  }
}

}  // namespace

// An entity that is not in the table becomes a blank.
QChar HtmlEntityToChar(const QString& entity) {
  return EntityTable().value(entity, QChar(' '));
}

QString HtmlToText(const QString& text) {
  QString s = text;
  // The pairs are applied in this order. The headings come after "<p>", so the "<p>" they turn
  // into is not given a second line break.
  const std::pair<const char*, const char*> replacements[] = {
      {"</p>", "\n</p>"}, {"<p>", "\n<p>"},   {"<br>", "\n</br>"}, {"<h3>", "<p>"},   {"</h3>", "\n<p>"},
      {"<h2>", "<p>"},    {"</h2>", "\n<p>"}, {"<h1>", "<p>"},     {"</h1>", "\n<p>"}};
  for (const auto& [from, to] : replacements) s.replace(QLatin1String(from), QLatin1String(to));
  RemoveScripts(s);

  QString result;
  result.reserve(s.size());
  bool inTag = true;  // everything before the first ">" is dropped
  for (qsizetype i = 0; i < s.size(); ++i) {
    const QChar c = s[i];
    if (c == '<') {
      inTag = true;
    } else if (inTag) {
      if (c == '>')
        inTag = false;
    } else if (c == '&') {
      // The search stops 8 characters after the "&", which is enough for the longest keys in the
      // table, such as "&frac14;".
      qsizetype end = i;
      while (end + 1 < s.size() && s[end] != ';' && end - i < 8) ++end;
      const QString entity = s.mid(i, end - i + 1);
      if (s[end] == ';')
        result += HtmlEntityToChar(entity);
      else
        result += entity;
      i = end;
    } else {
      result += c;
    }
  }
  result = Trim(result);
  // Plain text without any ">" is dropped completely by the loop, because it starts inside a tag.
  // "Hallo" therefore leaves an empty result and is returned from s instead.
  if (result.isEmpty() && !s.contains(QLatin1String("<HTML>"), Qt::CaseInsensitive) &&
      !s.contains(QLatin1String("</HTML>"), Qt::CaseInsensitive))
    return s;
  return result;
}

void TidyBlankLines(QStringList& lines) {
  while (!lines.isEmpty() && IsBlankLine(lines.first())) lines.removeFirst();
  // After a removal i stays where it is, so a longer run of blank lines shrinks until one is left:
  // "a", "", "", "", "b" ends as "a", "", "b".
  for (qsizetype i = 1; i + 1 < lines.size();) {
    if (IsBlankLine(lines[i]) && IsBlankLine(lines[i + 1]))
      lines.removeAt(i);
    else
      ++i;
  }
  while (!lines.isEmpty() && IsBlankLine(lines.last())) lines.removeLast();
}

QString HelpPageHtml(const QString& page) {
  QString html = page;
  RemoveScripts(html);
  // The pattern is compiled once. It ends at the first ">" and takes only the tag, so the text
  // around an image stays.
  static const QRegularExpression image(QStringLiteral("<img\\b[^>]*>"),
                                        QRegularExpression::CaseInsensitiveOption);
  html.remove(image);
  return html;
}
