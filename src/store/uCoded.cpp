/*
 * Encrypts and decrypts byte arrays with the RC4 stream cipher. RC4Init mixes the key into a
 * 256-byte permutation, RC4CryptStream steps through it and XORs one derived byte onto each data
 * byte, and RC4Burn wipes the state; RC4Crypt runs the three in that order. The state keeps its
 * indexes between calls, so consecutive RC4CryptStream calls continue one keystream.
 */
#include "store/uCoded.h"

#include "rtl/Exceptions.h"

#include <cassert>
#include <cstring>
#include <utility>

void RC4Init(TRC4State& state, const QByteArray& key) {
  // The schedule takes the key modulo its length: an empty key would divide by zero.
  if (key.isEmpty())
    throw EFileError(QStringLiteral("Ein leerer Schlüssel kann nicht zum Verschlüsseln verwendet werden."));
  for (int n = 0; n < 256; ++n) state.S[n] = static_cast<std::uint8_t>(n);
  state.i = 0;
  state.j = 0;
  const auto* k = reinterpret_cast<const std::uint8_t*>(key.constData());
  const qsizetype keyLength = key.size();
  std::uint8_t j = 0;
  for (int n = 0; n < 256; ++n) {
    // The cast wraps j modulo 256; a short key repeats, so with 3 bytes n = 4 uses k[1].
    j = static_cast<std::uint8_t>(j + state.S[n] + k[n % keyLength]);
    std::swap(state.S[n], state.S[j]);
  }
}

void RC4CryptStream(TRC4State& state, const QByteArray& source, QByteArray& target, qsizetype count) {
  assert(count <= source.size());
  if (&target != &source)
    target.resize(count);
  const auto* in = reinterpret_cast<const std::uint8_t*>(source.constData());
  auto* out = reinterpret_cast<std::uint8_t*>(target.data());  // detaches before in is read again
  // In place, data() may have moved the bytes to a new buffer, so reading must follow the write
  // pointer.
  if (&target == &source)
    in = out;
  std::uint8_t i = state.i;
  std::uint8_t j = state.j;
  std::uint8_t* S = state.S;
  for (qsizetype n = 0; n < count; ++n) {
    i = static_cast<std::uint8_t>(i + 1);
    j = static_cast<std::uint8_t>(j + S[i]);
    std::swap(S[i], S[j]);
    out[n] = in[n] ^ S[static_cast<std::uint8_t>(S[i] + S[j])];
  }
  state.i = i;
  state.j = j;
}

void RC4Burn(TRC4State& state) {
  // A plain memset of a state that is not read again could be optimised away; explicit_bzero is
  // not.
  explicit_bzero(&state, sizeof state);
}

QByteArray RC4Crypt(const QByteArray& data, const QByteArray& key) {
  TRC4State state;
  RC4Init(state, key);
  QByteArray result;
  RC4CryptStream(state, data, result, data.size());
  RC4Burn(state);
  return result;
}

void BurnBytes(QByteArray& bytes) {
  if (!bytes.isEmpty())
    explicit_bzero(bytes.data(), static_cast<std::size_t>(bytes.size()));
  bytes.clear();
}
