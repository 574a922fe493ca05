/*
 * Encrypts and decrypts save text with AES and Base64, and looks after the key for it. Initialize
 * has to run first: it takes the key from protected storage, else from the settings, else makes
 * one, and until then the build's default key is in use. Key and flags live in one Cipher object
 * that all functions share. KeyKept tells whether the key in use is stored for a later start, and
 * retries a move out of the settings that failed.
 */
#include "framework/save/cripto_save_load.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include "engine/core/runtime.h"
#include "engine/storage/stored_settings.h"

namespace Zavrolen::Data::Encrypt::CriptoSaveLoad {
namespace {

// In bytes. A key of this length makes AesFor choose AES-256; the block size below is the same for
// all AES key lengths.
constexpr std::size_t keyLength = 32;
constexpr std::size_t blockSize = 16;
constexpr std::string_view keyAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::string_view defaultKey = HOLLOWPINE_DEFAULT_SAVE_KEY;
static_assert(defaultKey.size() == keyLength, "HOLLOWPINE_DEFAULT_SAVE_KEY must have 32 characters");

struct Cipher : Object {
    std::string keyArray{defaultKey};
    // True when Initialize found a usable key, false when it had to make one.
    // SaveAllLocalDataOnLoad reads it to decide whether to save at once.
    bool encrypted = false;
    /// Read from the settings, where an earlier installation kept it, and not yet moved to protected storage.
    bool fromSettings = false;
};

Cipher& cipher() {
    return Runtime::Get<Cipher>();
}

const unsigned char* Bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

unsigned char* Buffer(std::string& text) {
    return reinterpret_cast<unsigned char*>(text.data());
}

std::string ToBase64(std::string_view bytes) {
    // Base64 turns each started group of 3 bytes into 4 characters, and EVP_EncodeBlock adds a
    // terminating zero. For 16 bytes that is 18 / 3 * 4 + 1 = 25, cut to 24 by the resize.
    std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
    text.resize(EVP_EncodeBlock(Buffer(text), Bytes(bytes), static_cast<int>(bytes.size())));
    return text;
}

std::string FromBase64(std::string_view spaced) {
    std::string text(spaced);
    std::erase_if(text, [](unsigned char c) { return std::isspace(c); });
    // EVP_DecodeBlock counts padding as zero bytes, so they are cut off afterwards: "QUI=" decodes
    // to 3 bytes, less 1, which leaves "AB".
    const std::size_t padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;

    std::string bytes(text.size(), '\0');
    const int size = EVP_DecodeBlock(Buffer(bytes), Bytes(text), static_cast<int>(text.size()));
    // The decoder returns -1 on bad input; comparing as int keeps that from turning into a huge
    // size.
    if (size < static_cast<int>(padding) || text.size() % 4 != 0) throw std::runtime_error("the text is not Base64");
    bytes.resize(size - padding);
    return bytes;
}

/// Null for a key of no usable length.
const EVP_CIPHER* AesFor(const std::string& key) {
    switch (key.size()) {
        case 16: return EVP_aes_128_ecb();
        case 24: return EVP_aes_192_ecb();
        case 32: return EVP_aes_256_ecb();
        default: return nullptr;
    }
}

std::string RunAes(std::string_view input, bool encrypting) {
    const std::string& key = cipher().keyArray;
    const std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // Padding can add up to a whole block, so 16 bytes of input become 32 when encrypting. The
    // spare block gives room for that, and the resize at the end cuts the string to what was
    // written.
    std::string output(input.size() + blockSize, '\0');
    int body = 0;
    int tail = 0;
    const EVP_CIPHER* aes = AesFor(key);
    if (!aes) throw std::runtime_error("the key is not 16, 24 or 32 bytes long");
    if (!EVP_CipherInit_ex(context.get(), aes, nullptr, Bytes(key), nullptr, encrypting) ||
        !EVP_CIPHER_CTX_set_padding(context.get(), encrypting) ||
        !EVP_CipherUpdate(context.get(), Buffer(output), &body, Bytes(input), static_cast<int>(input.size())) ||
        !EVP_CipherFinal_ex(context.get(), Buffer(output) + body, &tail)) {
        throw std::runtime_error("the data is not a whole number of blocks");
    }
    output.resize(body + tail);
    return output;
}

/// Once protected storage holds the key, a copy in the open serves nobody.
void ForgetKeyInSettings() {
    // Returns early so that the settings are not saved when there is nothing to delete.
    if (!StoredSettings::HasKey(keyEntry)) return;
    StoredSettings::DeleteKey(keyEntry);
    StoredSettings::Save();
}

std::optional<std::string> StoredKey() {
    std::optional<std::string> key = ProtectedStorage::Get(keyEntry);
    if (key) ForgetKeyInSettings();
    // Protected storage wins if it has a key; with none in either place the result is empty, and
    // Initialize makes one.
    if (key || !StoredSettings::HasKey(keyEntry)) return key;

    // An earlier installation left it in the open. It goes from there only once it is safe elsewhere.
    key = StoredSettings::GetString(keyEntry);
    if (ProtectedStorage::Set(keyEntry, *key)) {
        ForgetKeyInSettings();
    } else {
        // The key is still used in this run, and the flag lets KeyKept try the move again.
        cipher().fromSettings = true;
    }
    return key;
}

}  // namespace

void Initialize() {
    // Cleared before StoredKey, which may set it.
    cipher().fromSettings = false;
    std::optional<std::string> key = StoredKey();
    if (key && !AesFor(*key)) {
        // Nothing can have been encrypted with it, so a new one loses nothing, where keeping it would lose every save.
        Log::Warning("The stored save key cannot serve; a new one is made");
        key.reset();
        // Otherwise KeyKept would take the new key for one that came from the settings.
        cipher().fromSettings = false;
    }
    if (key) {
        cipher().keyArray = *key;
    } else {
        EncryptKeyArray(keyEntry);
    }
    // Read after the reset above, so a rejected key counts as none.
    cipher().encrypted = key.has_value();
}

// Makes a key of 32 letters and digits, stores it under the given entry and puts it into use. A
// random byte modulo 64 is even, as 256 is 4 times 64, but the alphabet has 62 characters: 65
// gives index 1, "B", while 190 gives 62 and is drawn again.
void EncryptKeyArray(std::string_view entry) {
    std::string key;
    while (key.size() < keyLength) {
        unsigned char byte = 0;
        if (RAND_priv_bytes(&byte, 1) != 1) throw std::runtime_error("there is no randomness to make a key from");
        // Drawing again, rather than wrapping round, keeps every character equally likely.
        if (const std::size_t index = byte % 64; index < keyAlphabet.size()) key += keyAlphabet[index];
    }
    ProtectedStorage::Set(entry, key);
    cipher().keyArray = std::move(key);
}

bool Encrypted() {
    return cipher().encrypted;
}

bool KeyKept() {
    Cipher& state = cipher();
    // Every start has the build's key.
    if (state.keyArray == defaultKey) return true;
    if (state.fromSettings) {
        // If the move fails again, the copy in the settings still counts as kept, provided it
        // equals the key in use.
        if (!ProtectedStorage::Set(keyEntry, state.keyArray))
            return StoredSettings::GetString(keyEntry) == state.keyArray;
        state.fromSettings = false;
        // The settings copy goes only after protected storage has accepted the key, so one stored
        // copy exists throughout.
        ForgetKeyInSettings();
        return true;
    }
    return ProtectedStorage::Keep(keyEntry);
}

// Even empty text gives 24 characters, one padded block of 16 bytes in Base64.
std::string Encrypt(std::string_view text) {
    return ToBase64(RunAes(text, true));
}

// Text that is not Base64, or does not decode to whole blocks, is logged and returned as it came:
// "plain" has 5 characters, no multiple of 4, and comes back as "plain". Callers therefore get no
// exception for such input.
std::string Decrypt(std::string_view text) {
    try {
        std::string plain = RunAes(FromBase64(text), false);
        plain.erase(plain.find_last_not_of('\0') + 1);
        return plain;
    } catch (const std::runtime_error& error) {
        Log::Error("Error Decrypt {}", error.what());
        return std::string(text);
    }
}

std::string EncryptString(std::string_view value) {
    return Encrypt(value);
}

std::string DecryptString(std::string_view value, std::string fallback) {
    // Encrypt never returns an empty string, so an empty value means that nothing was stored, and
    // the fallback applies.
    return value.empty() ? fallback : Decrypt(value);
}

}  // namespace Zavrolen::Data::Encrypt::CriptoSaveLoad
