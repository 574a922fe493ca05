#include "framework/utils/identifier.h"

#include <openssl/evp.h>

#include <array>

#include <fmt/format.h>

#include "engine/core/runtime.h"
#include "engine/device/device.h"

namespace Zavrolen::Utils {
namespace {

std::array<unsigned char, 16> Digest(std::string_view bytes) {
    std::array<unsigned char, 16> digest{};
    if (!EVP_Digest(bytes.data(), bytes.size(), digest.data(), nullptr, EVP_md5(), nullptr)) {
        throw std::runtime_error("MD5 is not available");
    }
    return digest;
}

struct DeviceIdentifier : Engine::Object {
    std::string cached;
};

}  // namespace

std::string Encrypting::MD5(std::string_view text) {
    std::string ascii;
    for (const char c : text) {
        const bool continuesCharacter = (c & 0xC0) == 0x80;
        if (!continuesCharacter) ascii += (c & 0x80) ? '?' : c;
    }
    return fmt::format("{:02X}", fmt::join(Digest(ascii), "-"));
}

std::string Encrypting::MD5Hex(std::string_view bytes) {
    return fmt::format("{:02x}", fmt::join(Digest(bytes), ""));
}

void Identifier::Initialize() {
    std::string digits = Encrypting::MD5(Engine::Device::UniqueIdentifier());
    std::erase(digits, '-');
    Engine::Runtime::Get<DeviceIdentifier>().cached = std::move(digits);
}

const std::string& Identifier::unique() {
    const std::string& cached = Engine::Runtime::Get<DeviceIdentifier>().cached;
    if (cached.empty()) Initialize();
    return cached;
}

}  // namespace Zavrolen::Utils
