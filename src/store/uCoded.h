#pragma once
// RC4, the cipher of protected table files. Kept for the file format's sake; the state lives only
// for one operation and is wiped with RC4Burn when that operation is done.

#include <QByteArray>
#include <cstddef>
#include <cstdint>

// The permutation followed by the two indexes: 258 bytes.
struct TRC4State {
  std::uint8_t S[256];
  std::uint8_t i;
  std::uint8_t j;
};

// Key scheduling. An empty key is refused with EFileError (an empty password means "not encrypted").
void RC4Init(TRC4State& state, const QByteArray& key);

// Encrypts or decrypts count bytes of source from its start into target (resized to count).
// The same call encrypts and decrypts; target may be the same object as source.
void RC4CryptStream(TRC4State& state, const QByteArray& source, QByteArray& target, qsizetype count);

// Overwrites all 258 bytes of the state with zeros.
void RC4Burn(TRC4State& state);

// One whole operation: init with key, crypt data, burn the state.
QByteArray RC4Crypt(const QByteArray& data, const QByteArray& key);

// Overwrites the bytes of a buffer that held secret material (a key, a password) with zeros.
void BurnBytes(QByteArray& bytes);
