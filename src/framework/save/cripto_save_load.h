#pragma once

#include <string>

#include "framework/framework.h"

namespace Zavrolen::Data::Encrypt {

/// The cipher of the JSON saves: AES in ECB mode with PKCS7 padding, as Base64. It keeps a save from casual editing
/// and no more; the format is fixed by the saves that exist.
namespace CriptoSaveLoad {

inline constexpr char keyEntry[] = "Hx3Ne7Ub1Ko9Wt5Ys2Mv8Gc4Jq6Lf0Pd";

/// Takes this installation's key, making one if there is none. Until then the build's default key applies.
void Initialize();
/// Makes a new key, stores it under that entry and uses it from now on.
void EncryptKeyArray(std::string_view entry);
/// True when Initialize found a key, false when it made one.
bool Encrypted();
/// Whether the key in use is where the next start will look for it, storing it again when it is not (its file was
/// deleted, or its first write failed). A save made under a key that is not kept could never be read again.
bool KeyKept();

/// Throws when the key has no usable length.
std::string Encrypt(std::string_view text);
/// The padding stays on the end. What cannot be decrypted comes back unchanged.
std::string Decrypt(std::string_view text);

std::string EncryptString(std::string_view value);
std::string DecryptString(std::string_view value, std::string fallback);

}  // namespace CriptoSaveLoad

class InitializeCryptoSaveLoadOnAwake : public Component {
    void OnCreate() override { CriptoSaveLoad::Initialize(); }
};

}  // namespace Zavrolen::Data::Encrypt
