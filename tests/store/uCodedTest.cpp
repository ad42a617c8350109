/*
 * Checks the RC4 routines against published keystreams and against each other. RC4Crypt handles a
 * whole text in one call; RC4Init, RC4CryptStream and RC4Burn do the same in steps on a state the
 * caller holds, and both ways must give equal bytes.
 */
#include <gtest/gtest.h>

#include <QByteArray>

#include "rtl/Exceptions.h"
#include "store/uCoded.h"

namespace {

struct KeystreamVector {
  const char* key;
  int offset;
  const char* bytes;
};

// Published RC4 keystream vectors (RFC 6229) for keys of 40, 64 and 128 bits.
const KeystreamVector kRfc6229[] = {
    {"0102030405", 0, "b2396305f03dc027ccc3524a0a1118a8"},
    {"0102030405", 16, "6982944f18fc82d589c403a47a0d0919"},
    {"0102030405", 240, "28cb1132c96ce286421dcaadb8b69eae"},
    {"0102030405", 4096, "ff25b58995996707e51fbdf08b34d875"},
    {"0102030405060708", 0, "97ab8a1bf0afb96132f2f67258da15a8"},
    {"0102030405060708", 1520, "1fe8986713f07c3d9ae1c163ff8cf9d3"},
    {"0102030405060708090a0b0c0d0e0f10", 0, "9ac7cc9a609d1ef7b2932899cde41b97"},
    {"0102030405060708090a0b0c0d0e0f10", 256, "d39d566bc6bce3010768151549f3873f"},
    {"0102030405060708090a0b0c0d0e0f10", 4096, "a36a4c301ae8ac13610ccbc12256cacc"},
};

}  // namespace

TEST(RC4, KeystreamMatchesRfc6229Vectors) {
  for (const auto& v : kRfc6229) {
    // RC4 XORs its keystream onto the input, so zero bytes bring out the keystream itself. For
    // offset 4096 it encrypts 4112 bytes and compares the last 16.
    const QByteArray zeros(v.offset + 16, '\0');
    const QByteArray keystream = RC4Crypt(zeros, QByteArray::fromHex(v.key));
    EXPECT_EQ(keystream.mid(v.offset).toHex(), QByteArray(v.bytes)) << v.key << " at " << v.offset;
  }
}

TEST(RC4, StreamContinuesAcrossCallsAndEncryptingTwiceRestores) {
  const QByteArray key = QByteArray::fromHex("0102030405");
  QByteArray text;
  for (int n = 0; n < 5000; ++n) text.append(static_cast<char>(n * 7));

  TRC4State state;
  RC4Init(state, key);
  // The state carries the position in the keystream from one call to the next, so the second part
  // must not start with a fresh RC4Init.
  QByteArray first, second;
  RC4CryptStream(state, text.left(1000), first, 1000);
  RC4CryptStream(state, text.mid(1000), second, text.size() - 1000);
  RC4Burn(state);
  const QByteArray whole = RC4Crypt(text, key);
  EXPECT_EQ(first + second, whole);
  EXPECT_NE(whole, text);
  EXPECT_EQ(RC4Crypt(whole, key), text);

  // Input and output may be the same array. The state needs a new RC4Init here, since it was
  // burned above.
  QByteArray inPlace = text;
  RC4Init(state, key);
  RC4CryptStream(state, inPlace, inPlace, inPlace.size());
  RC4Burn(state);
  EXPECT_EQ(inPlace, whole);
}

TEST(RC4, BurnLeavesOnlyZeros) {
  TRC4State state;
  RC4Init(state, "Geheim");
  QByteArray out;
  RC4CryptStream(state, "some text", out, 9);
  RC4Burn(state);
  const auto* raw = reinterpret_cast<const unsigned char*>(&state);
  // Pins the size, so the byte loop below covers a known layout; a new field stops the build here.
  static_assert(sizeof(TRC4State) == 258);
  for (std::size_t n = 0; n < sizeof state; ++n) ASSERT_EQ(raw[n], 0) << "byte " << n;
}

// RC4's key setup repeats the key cyclically, which is impossible with no key bytes, so both entry
// points throw.
TEST(RC4, EmptyKeyIsRefused) {
  EXPECT_THROW(RC4Crypt("some text", QByteArray()), EFileError);
  TRC4State state;
  EXPECT_THROW(RC4Init(state, QByteArray()), EFileError);
}
