/*
 * Declares constant strings that the whole program shares.
 */
#pragma once

namespace Engine::BuildInfo {

extern const char* const version;
extern const char* const sourceDir;
extern const char* const bakedDir;

}  // namespace Engine::BuildInfo
