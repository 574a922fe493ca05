/*
 * Ties the command's arguments to the fields of an Options, so that parsing fills it in place. The
 * command keeps references to that object, which therefore has to outlive the parse.
 */
#pragma once

#include <CLI/CLI.hpp>

#include "app/options.h"

namespace App {

inline void DeclareOptions(CLI::App& command, Options& options) {
    command.add_option("--data-dir", options.runtime.dataDir, "Where settings and saves are kept")->type_name("DIR");
    command.add_option("--seed", options.runtime.seed, "Repeats a run's chance")->type_name("N");
    command.add_flag("--touch", options.touch, "The phone's controls, with the mouse as a finger");
    command.add_option("--services", options.runtime.servicesFile, "Settings of the outside services")
        ->check(CLI::ExistingFile.description(""))
        ->type_name("FILE");
    command.add_option("--link", options.link, "The address that started the game")->type_name("URL");

    const auto readSize = [&options](const std::string& text) {
        constexpr int smallest = 160, largest = 8192;
        Engine::IVec2& size = options.size;
        char rest = 0;
        // The %c catches leftovers: 1280x720 reads two values and passes, 1280x720p reads three
        // and is refused. Clamping changes a size with either side outside 160 to 8192, so 100x720
        // becomes 160x720, differs and is refused too.
        if (std::sscanf(text.c_str(), "%5dx%5d%c", &size.x, &size.y, &rest) != 2 ||
            size != glm::clamp(size, smallest, largest)) {
            throw CLI::ValidationError("--size", "expected a size such as 1280x720");
        }
    };
    command.add_option_function<std::string>("--size", readSize, "The window's size in pixels")->type_name("WxH");
}

}  // namespace App
