#pragma once

namespace testing_support {

// Keeps every shared library loaded now in memory for the life of the process, so that the leak
// checker can name the GL's libraries in its report after the video is shut down, and its
// suppressions apply.
void KeepLibrariesLoaded();

}  // namespace testing_support
