// SHA-256 digests: the same as any other SHA-256, so that digests a region
// already holds still match.
#include "platform/checksum.h"
#include "platform/text_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>

namespace forecast::platform {
namespace {

std::string QtSha256(const std::string& bytes) {
  return QCryptographicHash::hash(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), QCryptographicHash::Sha256)
      .toHex()
      .toStdString();
}

// Larger than one piece the file is read in, and not a multiple of it.
std::string SampleBytes(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + 21 + (i >> 9)) & 0xff);
  return bytes;
}

TEST(FileChecksum, IsTheSha256OfTheBytesInHexadecimal) {
  testing::TempDir dir;
  const std::string large = SampleBytes((size_t{1} << 19) * 3 + 5);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {large, QtSha256(large)},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const auto file = dir.Path() / ("f" + std::to_string(i));
    ASSERT_TRUE(WriteFileAtomically(file, cases[i].first));
    EXPECT_EQ(FileChecksum(file), cases[i].second) << i;
  }
  EXPECT_FALSE(FileChecksum(dir.Path() / "missing").has_value());
  EXPECT_FALSE(FileChecksum(dir.Path()).has_value());
}

// Fed in pieces, the digest is that of the pieces joined, at every point on the way.
TEST(Sha256, ADigestOfPiecesIsThatOfTheWhole) {
  const std::vector<std::string> pieces = {"type 1\n", "3", "\x1f", "", "\x1e", std::string(1, '\0'), SampleBytes(70000)};
  Sha256 digest;
  std::string whole;
  EXPECT_EQ(digest.Hex(), QtSha256(""));
  for (const std::string& piece : pieces) {
    digest.Add(piece);
    whole += piece;
    EXPECT_EQ(digest.Hex(), QtSha256(whole)) << whole.size();
  }
}

}  // namespace
}  // namespace forecast::platform
