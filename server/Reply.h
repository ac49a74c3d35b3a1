#pragma once

#include <string>

namespace server {

// One HTTP answer, built without any socket so it can be tested and written to a file.
struct Reply {
    int status = 200;
    std::string contentType;
    std::string body;
};

}  // namespace server
