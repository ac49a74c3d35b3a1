#pragma once

#include <string>
#include <string_view>

namespace engine {

// Where the game's assets (fonts, pictures, sounds, word lists) are read from. The build copies
// nothing: the folder is found at run time, in this order:
//  1. the directory named by the environment variable TIRVANDEL_ASSETS, if set;
//  2. an `assets` folder beside the executable or in one of its ancestors (an installed game,
//     or a build folder inside the source tree);
//  3. the source tree the program was built from.
class Assets {
public:
    // The assets folder, without a trailing slash.
    static std::string Directory();
    // `relative` (like "fonts/Vazirmatn-Regular.ttf") inside the assets folder.
    static std::string Path(std::string_view relative);
};

}  // namespace engine
