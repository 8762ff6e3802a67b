// SHA-256 digests through OpenSSL, which uses the processor's SHA instructions where it has them.
#include "platform/checksum.h"

#include "platform/failure.h"

#include <openssl/evp.h>

#include <fstream>
#include <vector>

namespace forecast::platform {

// Owns the OpenSSL digest context and frees it with EVP_MD_CTX_free. It sits behind the pointer in
// Sha256, so callers of the header never see an OpenSSL type.
struct Sha256::Context {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> digest{EVP_MD_CTX_new(), &EVP_MD_CTX_free};
};

// A null context from EVP_MD_CTX_new and a refused initialisation both throw, so every Sha256 that
// is constructed holds a started SHA-256 digest.
Sha256::Sha256() : context_(std::make_unique<Context>()) {
  if (!context_->digest || EVP_DigestInit_ex(context_->digest.get(), EVP_sha256(), nullptr) != 1) {
    throw Failure("The SHA-256 digest cannot be started: OpenSSL refused it.");
  }
}

// Defined here, where Context is complete, because the unique_ptr's deleter needs the full type.
Sha256::~Sha256() = default;

void Sha256::Add(std::string_view bytes) {
  if (EVP_DigestUpdate(context_->digest.get(), bytes.data(), bytes.size()) != 1) {
    throw Failure("The SHA-256 digest cannot be computed: OpenSSL refused it.");
  }
}

std::string Sha256::Hex() const {
  // Finished on a copy, so that the digest may go on.
  const Context copy;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!copy.digest || EVP_MD_CTX_copy_ex(copy.digest.get(), context_->digest.get()) != 1 ||
      EVP_DigestFinal_ex(copy.digest.get(), digest, &length) != 1) {
    throw Failure("The SHA-256 digest cannot be finished: OpenSSL refused it.");
  }
  // Each byte gives two digits, high half first: 0x3c becomes "3c". SHA-256 has 32 bytes, so the
  // text is 64 characters.
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * length);
  for (unsigned int i = 0; i < length; ++i) {
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 0xf];
  }
  return hex;
}

std::optional<std::string> FileChecksum(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  Sha256 sum;
  std::vector<char> buffer(std::size_t{1} << 18);
  // A read that ends short at the end of the file fails but still leaves gcount bytes, so the last
  // partial buffer is added. The loop stops once a read gets nothing.
  while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
    sum.Add(std::string_view(buffer.data(), static_cast<std::size_t>(in.gcount())));
  }
  // bad() is set only by a read error. Reaching the end of the file sets eof and fail, which still
  // yields a digest.
  if (in.bad()) return std::nullopt;
  return sum.Hex();
}

}  // namespace forecast::platform
