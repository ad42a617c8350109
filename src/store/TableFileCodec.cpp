#include "store/TableFileCodec.h"

#include <libdeflate.h>
#include <zlib.h>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

#include "platform/UiServices.h"
#include "rtl/Exceptions.h"
#include "rtl/HugePages.h"
#include "rtl/Text.h"
#include "store/Qv_tools.h"
#include "store/uCoded.h"

namespace {

const QByteArray kHeaderLine = QByteArrayLiteral("@csv-quorvelan-file");
const QByteArray kUtf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");
const QByteArray kZlibBestHeader = QByteArrayLiteral("\x78\xDA");
constexpr qsizetype kWindowSize = 19;
constexpr qsizetype kMinSizeForWindow = 20;
constexpr qsizetype kInflateChunk = 16384;

PasswordPrompt& InstalledPrompt() {
  static PasswordPrompt prompt;
  return prompt;
}

std::optional<QString> AskThroughUiServices(const QString& fileName) {
  QString value;
  if (!Ui().PasswordQuery(ProgramFileName + QStringLiteral(" - Passwortabfrage"),
                          PasswordPromptFileText(fileName), value))
    return std::nullopt;
  return value;
}

// The bytes that tell a file's kind: 19 bytes from the start, or after a byte-order mark.
QByteArray RecognitionWindow(const QByteArray& bytes) {
  if (bytes.size() < kMinSizeForWindow)
    return {};
  const qsizetype start = bytes.startsWith(kUtf8Bom) ? kUtf8Bom.size() : 0;
  return bytes.mid(start, kWindowSize);
}

QString WrongPasswordMessage() {
  return QStringLiteral("Entweder falsches Passwort oder die Datei ist keine ") + ProgramFileName +
         QStringLiteral(" - Datei!");
}

QString ShownName(const QString& fileName) {
  return QDir::toNativeSeparators(fileName);
}

DecodedTableFile Failure(DecodedTableFile::Status status, const QString& message) {
  DecodedTableFile result;
  result.status = status;
  result.message = message;
  return result;
}

QString CompressedDataDamaged() {
  return QStringLiteral("Ihre komprimierten Daten sind unvollständig oder fehlerhaft.");
}

DecodedTableFile Damaged(const QString& fileName, const QString& what) {
  return Failure(DecodedTableFile::Status::Damaged, DamagedFileMessage(fileName, what));
}

// A plain file whose first line holds the header after other text. Encrypted bytes hold the
// header's 19 bytes by chance far too rarely to matter: no password is asked for such a file.
bool HeaderAfterOtherText(const QByteArray& bytes) {
  const qsizetype start = bytes.startsWith(kUtf8Bom) ? kUtf8Bom.size() : 0;
  qsizetype end = bytes.indexOf('\n', start);
  if (end < 0)
    end = bytes.size();
  return QByteArrayView(bytes).sliced(start, end - start).indexOf(kHeaderLine) > 0;
}

// The text of a file as UTF-8 without a byte-order mark; a text that is no UTF-8 is read as
// Windows-1252 and converted. A byte-order mark at the start of a line there belongs to a UTF-8
// file joined to it and goes too: read as three characters, it would hide the header line of the
// table behind it.
QByteArray Utf8TextOf(QByteArray bytes, bool* wasUtf8 = nullptr) {
  if (bytes.startsWith(kUtf8Bom))
    bytes.remove(0, kUtf8Bom.size());
  const bool utf8 = bytes.isValidUtf8();
  if (wasUtf8)
    *wasUtf8 = utf8;
  if (utf8)
    return bytes;
  for (qsizetype at = bytes.indexOf(kUtf8Bom); at >= 0; at = bytes.indexOf(kUtf8Bom, at))
    if (bytes[at - 1] == '\n' || bytes[at - 1] == '\r')
      bytes.remove(at, kUtf8Bom.size());
    else
      at += kUtf8Bom.size();
  return DecodeWin1252(bytes).toUtf8();
}

bool AllZero(QByteArrayView bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == '\0'; });
}

// Bytes behind a compressed stream that hold no text: zero bytes (left by a crash on some file
// systems), line breaks and blanks (a line break put after the file, files joined with one
// between them).
bool IsFill(char c) {
  return c == '\0' || c == '\n' || c == '\r' || c == ' ' || c == '\t';
}

// Inflates a zlib stream into text (see Utf8TextOf). False when the stream is damaged or ends early.
// The text keeps the room it was inflated into: the part never written takes no memory, while
// moving the text into room of its size costs more than the inflate itself.
// fileBytes: the file's bytes, where source is their decryption. Fill there (IsFill) behind a
// stream that ends whole is no part of the file. The cipher turns each byte into one, so a place
// in source is the same place in fileBytes: the fill is judged as the file holds it, not as it
// decrypts.
bool InflateText(const QByteArray& source, QByteArray& text, const QByteArray& fileBytes) {
  if (!DecompressStream(source, text)) {
    if (fileBytes.isEmpty() || !IsFill(fileBytes.back()))
      return false;
    qsizetype length = 0;
    if (DecompressStreamAtMost(source, text, std::numeric_limits<qint64>::max(), &length) !=
            InflateResult::Ok ||
        !std::all_of(fileBytes.begin() + length, fileBytes.end(), IsFill))
      return false;
  }
  text = Utf8TextOf(std::move(text));
  return true;
}

// A text is a table file when its first line carries the header.
bool IsTableText(QByteArrayView text) {
  qsizetype end = 0;
  while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
  return text.first(end).contains(kHeaderLine);
}

// A compressed file: its stream, and what a copy joined behind it (files joined one after the
// other): another table file, compressed or plain, whose text is read on; fill is no part of it
// (IsFill). False when a part does not read whole as a table file. plainTail: the last
// part is plain text, whose end tells no more than a plain file's.
bool InflateFile(const QByteArray& bytes, QByteArray& text, bool& plainTail) {
  plainTail = false;
  if (InflateText(bytes, text, bytes))
    return true;
  qsizetype length = 0;
  if (DecompressStreamAtMost(bytes, text, std::numeric_limits<qint64>::max(), &length) != InflateResult::Ok)
    return false;
  text = Utf8TextOf(std::move(text));
  while (length < bytes.size() && IsFill(bytes[length])) ++length;
  const QByteArray rest = bytes.sliced(length);
  QByteArray joined;
  if (rest.startsWith(kZlibBestHeader)) {
    if (!InflateFile(rest, joined, plainTail))
      joined.clear();
  } else if (RecognitionWindow(rest) == kHeaderLine) {
    joined = Utf8TextOf(rest);
    plainTail = true;
  }
  if (!IsTableText(joined)) {
    text.clear();
    return false;
  }
  text += joined;
  return true;
}

// Whether a zlib stream that does not inflate whole starts with a table file's first line: then it
// is a damaged (cut) table file, not bytes of another kind. Encrypted bytes or the result of a
// wrong password, which begin with 78 DA by chance, inflate to nothing of the sort.
bool DamagedTableStream(const QByteArray& source) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK)
    return false;
  char start[256];
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(source.constData()));
  stream.avail_in = static_cast<uInt>(std::min<qsizetype>(source.size(), std::numeric_limits<uInt>::max()));
  stream.next_out = reinterpret_cast<Bytef*>(start);
  stream.avail_out = sizeof start;
  // Whatever comes out before the damage is enough; the result code does not matter here.
  inflate(&stream, Z_SYNC_FLUSH);
  const qsizetype produced = qsizetype(sizeof start) - stream.avail_out;
  inflateEnd(&stream);
  QByteArrayView text(start, produced);
  if (text.startsWith(kUtf8Bom))
    text = text.sliced(kUtf8Bom.size());
  return IsTableText(text);
}

// A plain file, and a compressed copy joined behind it (files joined one after the other): its
// bytes are then no UTF-8 text, and the compressed part begins where a stream of a table file
// inflates. Each part is read as its own text, so that neither turns the other's letters into
// Windows-1252 (see InflateFile for what may follow the stream). False when a joined stream of a
// table file is damaged. compressedTail: the text ends with a compressed part, whose end tells
// that it is whole.
bool PlainFileText(const QByteArray& bytes, QByteArray& text, bool& compressedTail) {
  compressedTail = false;
  bool utf8 = true;
  text = Utf8TextOf(bytes, &utf8);
  if (utf8)
    return true;
  for (qsizetype at = bytes.indexOf(kZlibBestHeader); at > 0; at = bytes.indexOf(kZlibBestHeader, at + 1)) {
    const QByteArray rest = bytes.sliced(at);
    QByteArray joined;
    bool plainTail = false;
    if (InflateFile(rest, joined, plainTail) && IsTableText(joined)) {
      compressedTail = !plainTail;
      text = Utf8TextOf(bytes.first(at)) + joined;
      return true;
    }
    if (DamagedTableStream(rest))
      return false;
  }
  return true;
}

// The key is made from the password in Windows-1252; a character it cannot hold becomes "?" (as
// older versions keyed it). This form of the password is what opens the file and what saves it.
QString KeyedForm(const QString& password) {
  return DecodeWin1252(EncodeWin1252(password));
}

// The file taken as encrypted: the password (asked for when none is given), RC4, and then the
// text is compressed or plain.
DecodedTableFile DecodeEncrypted(const QByteArray& fileBytes, const QString& fileName,
                                 const QString& password, const PasswordPrompt& prompt) {
  using Status = DecodedTableFile::Status;
  QString usedPassword = password;
  if (usedPassword.isEmpty()) {
    const std::optional<QString> answer = (prompt ? prompt : DefaultPasswordPrompt())(fileName);
    if (!answer)
      return Failure(Status::Cancelled, QString());
    if (answer->isEmpty())
      return Failure(Status::NoPassword, QStringLiteral("Kein Passwort angegeben!"));
    usedPassword = *answer;
  }
  QByteArray key = EncodeWin1252(usedPassword);
  QByteArray decrypted = RC4Crypt(fileBytes, key);
  BurnBytes(key);

  DecodedTableFile result;
  if (decrypted.startsWith(kZlibBestHeader)) {
    // A wrong password can give 78 DA by chance; the inflate then fails, and that is the answer,
    // unless what does inflate is a table file's start: the password was right, the file is cut.
    if (!InflateText(decrypted, result.text, fileBytes)) {
      if (DamagedTableStream(decrypted))
        return Damaged(fileName, QStringLiteral("Das Passwort ist richtig, aber die verschlüsselten Daten "
                                                "sind unvollständig oder fehlerhaft."));
      return Failure(Status::WrongPassword, WrongPasswordMessage());
    }
    result.compressed = true;
  } else {
    result.text = Utf8TextOf(std::move(decrypted));
  }
  if (!IsTableText(result.text))
    return Failure(Status::WrongPassword, WrongPasswordMessage());
  result.encrypted = true;
  result.password = KeyedForm(usedPassword);
  result.status = Status::Ok;
  return result;
}

}  // namespace

QString DamagedFileMessage(const QString& fileName, const QString& what) {
  return QStringLiteral("Die Datei \"%1\" ist beschädigt: %2 Die Datei wurde nicht geöffnet.")
      .arg(ShownName(fileName), what);
}

QList<QByteArrayView> TextLines(QByteArrayView text) {
  if (text.isEmpty())
    return {};
  const char* const end = text.data() + text.size();
  qsizetype count = 1;
  for (const char* lf = text.data(); (lf = static_cast<const char*>(std::memchr(lf, '\n', end - lf))); ++lf)
    ++count;
  QList<QByteArrayView> lines;
  lines.reserve(HugePageCount<QByteArrayView>(count, BufferLife::Brief));
  AdviseHugePages(lines.constData(), lines.capacity() * qsizetype(sizeof(QByteArrayView)),
                  count * qsizetype(sizeof(QByteArrayView)));
  const char* start = text.data();
  // Most texts hold no CR at all: then only LF ends a line.
  const bool anyCr = std::memchr(start, '\r', text.size()) != nullptr;
  while (start < end) {
    const char* lf = static_cast<const char*>(std::memchr(start, '\n', end - start));
    if (!lf)
      lf = end;
    const char* cr = anyCr ? static_cast<const char*>(std::memchr(start, '\r', lf - start)) : nullptr;
    const char* lineEnd = cr ? cr : lf;
    lines.append(QByteArrayView(start, lineEnd - start));
    start = lineEnd + 1;
    if (cr && start < end && *start == '\n')
      ++start;
  }
  return lines;
}

QStringList DecodedTableFile::Lines() const {
  QStringList result;
  for (const QByteArrayView line : TextLines(text)) result.append(QString::fromUtf8(line));
  return result;
}

void SetDefaultPasswordPrompt(PasswordPrompt prompt) {
  InstalledPrompt() = std::move(prompt);
}

const PasswordPrompt& DefaultPasswordPrompt() {
  static const PasswordPrompt fallback = AskThroughUiServices;
  const PasswordPrompt& installed = InstalledPrompt();
  return installed ? installed : fallback;
}

QString PasswordPromptFileText(const QString& fileName) {
  const QFileInfo info(fileName);
  QString folder = info.absolutePath();
  if (!folder.endsWith(QLatin1Char('/')))
    folder += QLatin1Char('/');
  return info.fileName() + QStringLiteral(" [ in: ") + folder + QStringLiteral(" ]");
}

bool PasswordFitsKey(const QString& password) {
  return FitsWin1252(password);
}

bool SamePasswordKey(const QString& a, const QString& b) {
  return EncodeWin1252(a) == EncodeWin1252(b);
}

QString PasswordNotStorableMessage() {
  return QStringLiteral(
      "Das Passwort enthält Zeichen, die für die Verschlüsselung nicht verwendet werden können. Bitte "
      "verwenden Sie nur Buchstaben, Ziffern und übliche Sonderzeichen.");
}

QByteArray CompressToMemory(const QByteArray& source) {
  uLongf size = compressBound(static_cast<uLong>(source.size()));
  QByteArray target(static_cast<qsizetype>(size), Qt::Uninitialized);
  const int rc = compress2(reinterpret_cast<Bytef*>(target.data()), &size,
                           reinterpret_cast<const Bytef*>(source.constData()),
                           static_cast<uLong>(source.size()), Z_BEST_COMPRESSION);
  if (rc != Z_OK)
    throw EFileError(QStringLiteral("Die Daten konnten nicht komprimiert werden (zlib-Fehler %1).").arg(rc));
  target.truncate(static_cast<qsizetype>(size));
  return target;
}

bool DecompressStream(const QByteArray& source, QByteArray& target) {
  // libdeflate inflates about twice as fast as zlib, but only into room for the whole result,
  // which the stream does not tell: it gets a generous guess, doubled while the text needs more.
  // A stream it does not inflate goes to zlib, which has the last word on it.
  struct FreeDecompressor {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
  };
  const std::unique_ptr<libdeflate_decompressor, FreeDecompressor> decompressor(
      libdeflate_alloc_decompressor());
  // Room on small pages would be provided page by page as the text is written: the part a table's
  // text usually fills, about three times its stream, is provided in one call.
  const qsizetype expected = source.size() * 3;
  for (qint64 room = std::max<qint64>(qint64(source.size()) * 6, kInflateChunk);
       decompressor && room <= std::numeric_limits<qsizetype>::max() / 2; room *= 2) {
    SizeOnLargePages(target, qsizetype(room), BufferLife::Stays, expected);
    size_t consumed = 0, produced = 0;
    const libdeflate_result result =
        libdeflate_zlib_decompress_ex(decompressor.get(), source.constData(), size_t(source.size()),
                                      target.data(), size_t(target.size()), &consumed, &produced);
    if (result == LIBDEFLATE_SUCCESS && consumed == size_t(source.size())) {
      target.resize(qsizetype(produced));
      return true;
    }
    if (result != LIBDEFLATE_INSUFFICIENT_SPACE)
      break;
  }
  target.clear();
  return DecompressStreamAtMost(source, target, std::numeric_limits<qint64>::max()) == InflateResult::Ok;
}

InflateResult DecompressStreamAtMost(const QByteArray& source, QByteArray& target, qint64 maxSize,
                                     qsizetype* streamLength) {
  target.clear();
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK)
    return InflateResult::Damaged;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(source.constData()));
  stream.avail_in = static_cast<uInt>(source.size());
  // Inflated straight into the target, which grows by doubling; one byte beyond maxSize tells
  // that the result would be too large.
  const qint64 limit = maxSize < std::numeric_limits<qint64>::max() ? maxSize + 1 : maxSize;
  qint64 produced = 0;
  int rc = Z_OK;
  while (rc == Z_OK && produced <= maxSize) {
    if (produced == target.size()) {
      const qint64 grown =
          std::max<qint64>({qint64(target.size()) * 2, qint64(source.size()) * 4, kInflateChunk});
      target.resize(static_cast<qsizetype>(std::min(grown, limit)));
    }
    const auto room =
        static_cast<uInt>(std::min<qint64>(target.size() - produced, std::numeric_limits<uInt>::max()));
    stream.next_out = reinterpret_cast<Bytef*>(target.data() + produced);
    stream.avail_out = room;
    rc = inflate(&stream, Z_NO_FLUSH);
    produced += room - stream.avail_out;
    // Z_BUF_ERROR here means the input ended before the stream did.
  }
  inflateEnd(&stream);
  if (produced > maxSize) {
    target.clear();
    return InflateResult::TooLarge;
  }
  // Bytes behind the end of the stream are no part of it: another file joined to this one, whose
  // tables would be lost without a word. Only a caller that asks for the stream's length judges them.
  if (rc != Z_STREAM_END || (stream.avail_in != 0 && !streamLength)) {
    target.clear();
    return InflateResult::Damaged;
  }
  if (streamLength)
    *streamLength = source.size() - qsizetype(stream.avail_in);
  target.resize(static_cast<qsizetype>(produced));
  return InflateResult::Ok;
}

QByteArray EncodeTableFileBytes(const QByteArray& plainText, bool compress, const QString& password) {
  QByteArray bytes = compress ? CompressToMemory(plainText) : plainText;
  if (password.isEmpty())
    return bytes;
  if (!PasswordFitsKey(password))
    throw EFileError(PasswordNotStorableMessage());
  QByteArray key = EncodeWin1252(password);
  QByteArray encrypted = RC4Crypt(bytes, key);
  BurnBytes(key);
  return encrypted;
}

DecodedTableFile DecodeTableFileBytes(const QByteArray& fileBytes, const QString& fileName,
                                      const QString& password, const PasswordPrompt& prompt) {
  using Status = DecodedTableFile::Status;
  if (fileBytes.isEmpty())
    return Failure(Status::Damaged, QStringLiteral("Die Datei \"%1\" ist leer und enthält keine Daten. Die "
                                                   "Datei wurde nicht geöffnet.")
                                        .arg(ShownName(fileName)));

  // Encrypted bytes are all zero by chance far too rarely to matter: a crash left them in place of
  // the text.
  if (AllZero(fileBytes))
    return Damaged(fileName,
                   QStringLiteral("Sie enthält nur Null-Bytes, wie sie ein Absturz beim Schreiben "
                                  "hinterlässt; ihr Inhalt ist verloren. Bitte greifen Sie auf eine "
                                  "Sicherungskopie zurück (\"Wiederherstellen...\")."));

  DecodedTableFile result;
  const QByteArray window = RecognitionWindow(fileBytes);
  if (window == kHeaderLine) {
    if (!PlainFileText(fileBytes, result.text, result.compressed))
      return Damaged(fileName, CompressedDataDamaged());
    // The text stays while the file is open. Where it is the file's bytes, read into a large page
    // for the moment of opening, a text too small for a large page of its own moves out of it.
    if (result.text.constData() == fileBytes.constData() && !TakesLargePages(result.text.size()) &&
        fileBytes.capacity() > 2 * fileBytes.size())
      result.text = QByteArray(result.text.constData(), result.text.size());
    result.status = Status::Ok;
    return result;
  }
  if (!window.startsWith(kZlibBestHeader)) {
    if (HeaderAfterOtherText(fileBytes))
      return Damaged(fileName, QStringLiteral("Ihre erste Zeile beginnt mit fremdem Text."));
    return DecodeEncrypted(fileBytes, fileName, password, prompt);
  }

  bool plainTail = false;
  const bool inflated = InflateFile(fileBytes, result.text, plainTail);
  if (inflated) {
    if (IsTableText(result.text)) {
      result.compressed = !plainTail;
      result.status = Status::Ok;
      return result;
    }
  }
  // A compressed table file that is cut or damaged is said so at once, without a password prompt.
  if (!inflated && DamagedTableStream(fileBytes))
    return Damaged(fileName, CompressedDataDamaged());
  // One password in 65,536 turns the start of an encrypted file into 78 DA as well, so a file
  // that does not inflate to a table file may still open with its password.
  DecodedTableFile encrypted = DecodeEncrypted(fileBytes, fileName, password, prompt);
  if (encrypted.status == Status::WrongPassword && !inflated)
    return Damaged(fileName, CompressedDataDamaged());
  return encrypted;
}
