#include "engine/ui/Graphic.h"

#include "engine/core/Redraw.h"

namespace engine {

void Graphic::SetColor(Color color) {
    if (color == color_) {
        return;
    }
    color_ = color;
    Redraw::Request();
}

}  // namespace engine
