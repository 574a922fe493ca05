#pragma once

#include <string>
#include <string_view>

namespace Zavrolen::Utils {

namespace Encrypting {

/// Of the text as ASCII, any other character counting as "?": sixteen upper-case pairs joined by "-".
std::string MD5(std::string_view text);
/// Of the bytes as they are: 32 lower-case digits.
std::string MD5Hex(std::string_view bytes);

}  // namespace Encrypting

/// The device's identifier as the services know it: 32 upper-case hexadecimal digits.
namespace Identifier {

void Initialize();
const std::string& unique();

}  // namespace Identifier
}  // namespace Zavrolen::Utils
